cmake_minimum_required(VERSION 3.25)
# cmake -DSITE=DIR -DGZIP=gzip -DWORKER=sw.js -P WebFinish.cmake, after each build of the site:
# - build.json: the build's id (from the content of every file, so two builds with the same
#   files share it) and the size of each file the page downloads, for its progress bar;
# - sw.js: the service worker, from its template, with the id and the list of files it keeps;
# - FILE.gz beside every compressible file (gzip -9), for hosts that serve them as they are.
file(GLOB_RECURSE site_files RELATIVE "${SITE}" "${SITE}/*")
list(FILTER site_files EXCLUDE REGEX "(\\.gz|^build\\.json|^sw\\.js)$")
list(SORT site_files)

set(id_source "")
set(files_json "")
foreach(name IN LISTS site_files)
  file(SHA256 "${SITE}/${name}" hash)
  string(APPEND id_source "${name} ${hash}\n")
  string(APPEND files_json ", \"${name}\"")
endforeach()
string(SHA256 id "${id_source}")
string(SUBSTRING "${id}" 0 12 id)

file(SIZE "${SITE}/parcel-city.wasm" wasm_bytes)
file(SIZE "${SITE}/parcel-city.data" data_bytes)
file(WRITE "${SITE}/build.json"
     "{\"id\": \"${id}\", \"files\": {\"parcel-city.wasm\": ${wasm_bytes}, \"parcel-city.data\": ${data_bytes}}}\n")

file(READ "${WORKER}" worker)
string(REPLACE "@BUILD_ID@" "${id}" worker "${worker}")
string(REPLACE "@BUILD_FILES@" "[\"./\", \"build.json\"${files_json}]" worker "${worker}")
file(WRITE "${SITE}/sw.js" "${worker}")

file(GLOB_RECURSE compressible "${SITE}/*.html" "${SITE}/*.js" "${SITE}/*.wasm" "${SITE}/*.data"
     "${SITE}/*.json" "${SITE}/*.css" "${SITE}/*.webmanifest")
foreach(f IN LISTS compressible)
  execute_process(COMMAND "${GZIP}" -9 -n -k -f "${f}" RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gzip failed on ${f}")
  endif()
endforeach()
