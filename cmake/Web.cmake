# The browser build (emscripten). SDL and its libraries come prebuilt from the folder that
# scripts/web/deps.sh fills (PARCEL_WEB_DEPS); the game's content, art, fonts and sound are
# staged into the shapes a phone downloads cheaply and packed into one data file that is
# mounted at the paths the game reads on desktop too.

set(PARCEL_WEB_DEPS "" CACHE PATH "Prefix with the browser build's SDL libraries (scripts/web/deps.sh)")
if(NOT EXISTS "${PARCEL_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "PARCEL_WEB_DEPS (${PARCEL_WEB_DEPS}) holds no lib/libSDL2.a: run scripts/web/deps.sh")
endif()

# Where the packed data is mounted inside the browser's file system.
set(PARCEL_CONTENT_RUNTIME_DIR "/content")
set(PARCEL_ART_RUNTIME_DIR "/art")

# Symmetric transfer between routines is a tail call; without the feature the compiler
# refuses it. Exceptions are the browser's own (smaller and faster than emulated ones).
set(PARCEL_WEB_CODE_FLAGS -mtail-call -fwasm-exceptions)
add_compile_options(${PARCEL_WEB_CODE_FLAGS} -Wno-deprecated-experimental-coroutine)
add_link_options(${PARCEL_WEB_CODE_FLAGS})

# nlohmann-json is header-only; a copy of just its headers keeps the host's /usr/include (and
# its C library) out of the browser build's search path.
set(PARCEL_WEB_JSON_INCLUDE "${CMAKE_BINARY_DIR}/web-include")
file(COPY /usr/include/nlohmann DESTINATION "${PARCEL_WEB_JSON_INCLUDE}")
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${PARCEL_WEB_JSON_INCLUDE}")

# SDL and friends, named by path: asking for -lSDL2 would make emcc fetch its own port.
add_library(parcel_web_sdl INTERFACE)
target_include_directories(parcel_web_sdl SYSTEM INTERFACE "${PARCEL_WEB_DEPS}/include/SDL2"
                                                           "${PARCEL_WEB_DEPS}/include")
foreach(lib SDL2_mixer SDL2_image SDL2_ttf SDL2 freetype png16 z)
  target_link_libraries(parcel_web_sdl INTERFACE "${PARCEL_WEB_DEPS}/lib/lib${lib}.a")
endforeach()
