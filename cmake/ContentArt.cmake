# Art is authored as SVG under content/ (text a designer can edit and diff) and rasterised to
# PNG while building, into the same relative path under <build>/content/. One custom command
# per file: Ninja re-runs only the files that changed, and a broken SVG fails the build with
# its own name instead of showing up as a missing sprite at run time.
#
# Sets PARCEL_ART_DIR (where the PNGs land) and the target `content_art`, which every program
# that draws depends on.

find_program(PARCEL_RSVG_CONVERT rsvg-convert)
if(NOT PARCEL_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert not found: the art build needs it (apt-get install librsvg2-bin)")
endif()

set(PARCEL_ART_DIR "${CMAKE_BINARY_DIR}/content")
if(NOT DEFINED PARCEL_ART_RUNTIME_DIR)
  set(PARCEL_ART_RUNTIME_DIR "${PARCEL_ART_DIR}")
endif()
# Every target made after this point (engine, game, programs, tests) knows where the PNGs are.
add_compile_definitions(PARCEL_ART_DIR="${PARCEL_ART_RUNTIME_DIR}")

file(GLOB_RECURSE PARCEL_SVG_SOURCES CONFIGURE_DEPENDS "${PARCEL_CONTENT_DIR}/*.svg")
set(PARCEL_ART_OUTPUTS "")
foreach(svg IN LISTS PARCEL_SVG_SOURCES)
  file(RELATIVE_PATH rel "${PARCEL_CONTENT_DIR}" "${svg}")
  string(REGEX REPLACE "\\.svg$" ".png" rel_png "${rel}")
  set(png "${PARCEL_ART_DIR}/${rel_png}")
  get_filename_component(png_dir "${png}" DIRECTORY)
  # Written beside the target and renamed, so an interrupted or failed conversion never
  # leaves a half-written PNG that looks up to date.
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${png_dir}"
    COMMAND "${PARCEL_RSVG_CONVERT}" --format png --output "${png}.part" "${svg}"
    COMMAND "${CMAKE_COMMAND}" -E rename "${png}.part" "${png}"
    DEPENDS "${svg}"
    COMMENT "Rasterising ${rel}"
    VERBATIM)
  list(APPEND PARCEL_ART_OUTPUTS "${png}")
endforeach()

add_custom_target(content_art ALL DEPENDS ${PARCEL_ART_OUTPUTS})
