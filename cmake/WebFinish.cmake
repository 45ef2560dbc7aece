cmake_minimum_required(VERSION 3.25)
# cmake -DSITE=DIR -DGZIP=gzip -P WebFinish.cmake, after each link of the browser build:
# - build.json: the build's id (from the content of its files, so two builds with the same
#   files share it) and the size of each file the page downloads, for its progress bar;
# - FILE.gz beside every compressible file (gzip -9), for hosts that serve them as they are.
set(downloads parcel-city.wasm parcel-city.data)
set(files_json "")
set(id_source "")
foreach(name IN LISTS downloads ITEMS parcel-city.js)
  file(SIZE "${SITE}/${name}" bytes)
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND id_source "${hash}")
  if(name IN_LIST downloads)
    if(files_json)
      string(APPEND files_json ", ")
    endif()
    string(APPEND files_json "\"${name}\": ${bytes}")
  endif()
endforeach()
string(SHA256 id "${id_source}")
string(SUBSTRING "${id}" 0 12 id)
file(WRITE "${SITE}/build.json" "{\"id\": \"${id}\", \"files\": {${files_json}}}\n")

file(GLOB files "${SITE}/*.html" "${SITE}/*.js" "${SITE}/*.wasm" "${SITE}/*.data" "${SITE}/*.json"
     "${SITE}/*.css" "${SITE}/*.webmanifest" "${SITE}/Pages/*.html")
foreach(f IN LISTS files)
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${f}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${f}")
  endif()
endforeach()
