# The browser site: build/web/site/ holds everything a static web host serves. The game's data
# is staged first in the form a phone downloads cheaply (music as Ogg Vorbis, fonts cut to the
# characters the game shows, art in 256 colours where it keeps its look), then packed by the
# link into parcel-city.data.
#
# Expects PARCEL_CONTENT_DIR, PARCEL_ART_DIR and PARCEL_ART_OUTPUTS (cmake/ContentArt.cmake).

find_program(PARCEL_OGGENC oggenc REQUIRED)          # vorbis-tools
find_program(PARCEL_FONT_SUBSET pyftsubset REQUIRED)  # fonttools
find_program(PARCEL_GZIP gzip REQUIRED)
find_program(PARCEL_PNGQUANT pngquant REQUIRED)

set(PARCEL_WEB_STAGE "${CMAKE_BINARY_DIR}/web-stage")
set(PARCEL_WEB_SITE "${CMAKE_BINARY_DIR}/site")
set(PARCEL_WEB_PAGE_DIR "${CMAKE_SOURCE_DIR}/app/Web/site")
set(PARCEL_WEB_FONT_DIR "/usr/share/fonts/truetype/dejavu")
# Sounds longer than this travel as Ogg Vorbis; short effects stay WAV, which is smaller than
# a compressed stream's headers and starts without decoding.
set(PARCEL_WEB_OGG_ABOVE_BYTES 200000)
# Every text the game shows is ASCII today; Latin-1 leaves room for names and punctuation.
set(PARCEL_WEB_FONT_UNICODES "U+0020-007E,U+00A0-00FF,U+2013-2014,U+2018-201D,U+2022,U+2026,U+20AC")

set(PARCEL_WEB_STAGED "")
function(parcel_web_stage output)
  # parcel_web_stage(OUTPUT DEPENDS... COMMAND...) with the output's folder made first.
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "DEPENDS;COMMAND")
  get_filename_component(dir "${output}" DIRECTORY)
  add_custom_command(OUTPUT "${output}" COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
                     COMMAND ${arg_COMMAND} DEPENDS ${arg_DEPENDS} VERBATIM)
  set(PARCEL_WEB_STAGED ${PARCEL_WEB_STAGED} "${output}" PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE web_json CONFIGURE_DEPENDS "${PARCEL_CONTENT_DIR}/*.json")
foreach(file IN LISTS web_json)
  file(RELATIVE_PATH rel "${PARCEL_CONTENT_DIR}" "${file}")
  parcel_web_stage("${PARCEL_WEB_STAGE}/content/${rel}" DEPENDS "${file}"
                   COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${PARCEL_WEB_STAGE}/content/${rel}")
endforeach()

file(GLOB_RECURSE web_wav CONFIGURE_DEPENDS "${PARCEL_CONTENT_DIR}/*.wav")
foreach(file IN LISTS web_wav)
  file(RELATIVE_PATH rel "${PARCEL_CONTENT_DIR}" "${file}")
  file(SIZE "${file}" bytes)
  if(bytes GREATER PARCEL_WEB_OGG_ABOVE_BYTES)
    string(REGEX REPLACE "\\.wav$" ".ogg" rel "${rel}")
    parcel_web_stage("${PARCEL_WEB_STAGE}/content/${rel}" DEPENDS "${file}"
                     COMMAND "${PARCEL_OGGENC}" --quiet -q 1 -o "${PARCEL_WEB_STAGE}/content/${rel}" "${file}")
  else()
    parcel_web_stage("${PARCEL_WEB_STAGE}/content/${rel}" DEPENDS "${file}"
                     COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${PARCEL_WEB_STAGE}/content/${rel}")
  endif()
endforeach()

foreach(png IN LISTS PARCEL_ART_OUTPUTS)
  file(RELATIVE_PATH rel "${PARCEL_ART_DIR}" "${png}")
  parcel_web_stage("${PARCEL_WEB_STAGE}/art/${rel}" DEPENDS "${png}" "${CMAKE_SOURCE_DIR}/cmake/WebPng.cmake"
                   COMMAND "${CMAKE_COMMAND}" "-DIN=${png}" "-DOUT=${PARCEL_WEB_STAGE}/art/${rel}"
                           "-DPNGQUANT=${PARCEL_PNGQUANT}" -P "${CMAKE_SOURCE_DIR}/cmake/WebPng.cmake")
endforeach()

foreach(font DejaVuSans DejaVuSans-Bold)
  set(out "${PARCEL_WEB_STAGE}/content/fonts/${font}.ttf")
  parcel_web_stage("${out}" DEPENDS "${PARCEL_WEB_FONT_DIR}/${font}.ttf"
                   COMMAND "${PARCEL_FONT_SUBSET}" "${PARCEL_WEB_FONT_DIR}/${font}.ttf"
                           "--unicodes=${PARCEL_WEB_FONT_UNICODES}" --layout-features=kern
                           --no-hinting --desubroutinize "--output-file=${out}")
endforeach()

add_custom_target(web_stage DEPENDS ${PARCEL_WEB_STAGED})

# A content file deleted or renamed since the last build would stay in the stage and ship in the
# packed data. The content's file list is globbed with CONFIGURE_DEPENDS, so such a change runs
# this again: drop whatever no rule above makes any more.
file(GLOB_RECURSE web_stage_present "${PARCEL_WEB_STAGE}/*")
foreach(file IN LISTS web_stage_present)
  if(NOT file IN_LIST PARCEL_WEB_STAGED)
    file(REMOVE "${file}")
  endif()
endforeach()

# The page, its manifest, and the documents the consent page links to sit beside the game's files.
set(PARCEL_WEB_PAGE_OUTPUTS "")
file(GLOB web_docs CONFIGURE_DEPENDS "${PARCEL_CONTENT_DIR}/Pages/*.html" "${PARCEL_CONTENT_DIR}/Pages/*.css")
foreach(source "${PARCEL_WEB_PAGE_DIR}/index.html" "${PARCEL_WEB_PAGE_DIR}/manifest.webmanifest" ${web_docs})
  get_filename_component(name "${source}" NAME)
  set(out "${PARCEL_WEB_SITE}/${name}")
  if(source IN_LIST web_docs)
    set(out "${PARCEL_WEB_SITE}/Pages/${name}")
  endif()
  add_custom_command(OUTPUT "${out}" COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${out}"
                     DEPENDS "${source}" VERBATIM)
  list(APPEND PARCEL_WEB_PAGE_OUTPUTS "${out}")
endforeach()

# The home-screen icons, drawn from the loading screen's logo: the wrappers place it (and give
# the maskable and Apple icons their full background) beside a copy of the logo they point at.
# Each icon gets a work folder of its own: the four rules run at once, and copying the same logo
# into one shared folder from four commands races.
set(web_logo "${PARCEL_CONTENT_DIR}/Sprites/Loading/Logo.svg")
set(web_icon_src "${CMAKE_SOURCE_DIR}/app/Web/icons")
set(web_icon_work "${CMAKE_BINARY_DIR}/web-icons")
foreach(icon "icon 192 icon-192" "icon 512 icon-512" "icon-maskable 512 icon-maskable-512"
             "apple-touch-icon 180 apple-touch-icon")
  separate_arguments(icon)
  list(GET icon 0 svg)
  list(GET icon 1 px)
  list(GET icon 2 png)
  set(out "${PARCEL_WEB_SITE}/icons/${png}.png")
  set(work "${web_icon_work}/${png}")
  add_custom_command(OUTPUT "${out}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${work}" "${PARCEL_WEB_SITE}/icons"
    COMMAND "${CMAKE_COMMAND}" -E copy "${web_logo}" "${web_icon_src}/${svg}.svg" "${work}"
    COMMAND "${PARCEL_RSVG_CONVERT}" --width ${px} --height ${px} --format png --output "${out}"
            "${work}/${svg}.svg"
    DEPENDS "${web_logo}" "${web_icon_src}/${svg}.svg" VERBATIM)
  list(APPEND PARCEL_WEB_PAGE_OUTPUTS "${out}")
endforeach()

# SDL's sound needs two runtime functions the link would otherwise drop. Their names start with
# '$', which no quoting survives on its way through CMake, Ninja and the shell: emcc reads the
# list from a file instead.
set(PARCEL_WEB_RUNTIME_FUNCS "${CMAKE_BINARY_DIR}/web-runtime-funcs.json")
file(WRITE "${PARCEL_WEB_RUNTIME_FUNCS}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

# parcel_web_site(TARGET): links the game into the site and makes `web_site`, the whole folder.
function(parcel_web_site target)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME parcel-city SUFFIX ".js"
                                             RUNTIME_OUTPUT_DIRECTORY "${PARCEL_WEB_SITE}")
  add_dependencies(${target} web_stage)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PARCEL_WEB_STAGED})
  target_link_options(${target} PRIVATE
    "SHELL:--preload-file ${PARCEL_WEB_STAGE}/content@/content"
    "SHELL:--preload-file ${PARCEL_WEB_STAGE}/art@/art"
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=33554432
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    "-sEXPORTED_FUNCTIONS=['_main','_parcel_state_json','_parcel_locate_json','_parcel_set_hidden','_parcel_timings_json','_parcel_back','_parcel_keep_event_log','_parcel_recording','_parcel_recording_size','_parcel_event_log']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString','addRunDependency','removeRunDependency','HEAPU8']"
    "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${PARCEL_WEB_RUNTIME_FUNCS}")
  # build.json names the build for the page, sw.js keeps it for offline play, and every file is
  # kept gzipped beside itself, so a static host (and our own server) can send the small one.
  add_custom_target(web_site ALL
    COMMAND "${CMAKE_COMMAND}" -DSITE=${PARCEL_WEB_SITE} -DGZIP=${PARCEL_GZIP}
            -DWORKER=${PARCEL_WEB_PAGE_DIR}/sw.js -P "${CMAKE_SOURCE_DIR}/cmake/WebFinish.cmake"
    DEPENDS ${target} ${PARCEL_WEB_PAGE_OUTPUTS} "${PARCEL_WEB_PAGE_DIR}/sw.js"
    COMMENT "Finishing the site in ${PARCEL_WEB_SITE}" VERBATIM)
endfunction()
