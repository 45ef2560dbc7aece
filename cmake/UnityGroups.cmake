# Unity batches that a file added elsewhere cannot reshuffle.
#
# CMake's own batching cuts a target's sources into runs of 16 in list order, so one file added
# in one folder moves the cut in every folder after it, and two file-local helpers that never
# met before suddenly share a translation unit. Here each target's sources fall into families,
# the folders under the target's base folder down to a set depth; a family is cut into batches
# of at most 16 of its own files, and no batch ever holds files of two families. Every two
# sources of a family may meet as files come and go, so tools/check_unity_batches.py (the ctest
# test build.unity_batches) checks each family as a whole, from the list written here.

set(PARCEL_UNITY_BATCH_SIZE 16)
set_property(GLOBAL PROPERTY PARCEL_UNITY_MANIFEST "")

# parcel_unity_families(TARGET BASE DIR [DEPTH N] [BATCH_SIZE N] [MERGE FOLDER=FAMILY...]): the
# target's .cpp sources under DIR form families by their folder below DIR, cut after N levels (0:
# the whole target one family); MERGE puts small folders together into one family.
function(parcel_unity_families target)
  cmake_parse_arguments(ARG "" "BASE;DEPTH;SCOPE;BATCH_SIZE" "MERGE" ${ARGN})
  if(NOT DEFINED ARG_BATCH_SIZE)
    set(ARG_BATCH_SIZE ${PARCEL_UNITY_BATCH_SIZE})
  endif()
  if(NOT DEFINED ARG_SCOPE)
    set(ARG_SCOPE ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT DEFINED ARG_DEPTH)
    set(ARG_DEPTH 1)
  endif()
  get_target_property(sources ${target} SOURCES)
  set(families "")
  foreach(src IN LISTS sources)
    if(NOT src MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${ARG_SCOPE} NORMALIZE OUTPUT_VARIABLE abs)
    cmake_path(RELATIVE_PATH abs BASE_DIRECTORY ${ARG_BASE} OUTPUT_VARIABLE rel)
    cmake_path(GET rel PARENT_PATH folder)
    string(REPLACE "/" ";" parts "${folder}")
    list(LENGTH parts depth)
    if(depth GREATER ARG_DEPTH)
      list(SUBLIST parts 0 ${ARG_DEPTH} parts)
    endif()
    list(JOIN parts "/" family)
    if(family STREQUAL "" OR family MATCHES "^\\.\\.")
      set(family ".")  # the target's own folder, and shared sources from beside it
    endif()
    foreach(merge IN LISTS ARG_MERGE)
      string(REPLACE "=" ";" pair "${merge}")
      list(GET pair 0 from)
      list(GET pair 1 to)
      if(family STREQUAL from)
        set(family "${to}")
      endif()
    endforeach()
    string(MAKE_C_IDENTIFIER "${family}" key)
    list(APPEND families ${key})
    list(APPEND members_${key} ${abs})
    set(name_${key} "${family}")
  endforeach()
  list(REMOVE_DUPLICATES families)
  cmake_path(RELATIVE_PATH ARG_BASE BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE base_rel)
  foreach(key IN LISTS families)
    set(files ${members_${key}})
    list(SORT files)
    list(LENGTH files count)
    # As few batches as the size allows, filled evenly, so no batch is a lone straggler.
    math(EXPR batches "(${count} + ${ARG_BATCH_SIZE} - 1) / ${ARG_BATCH_SIZE}")
    set(index 0)
    foreach(file IN LISTS files)
      math(EXPR batch "${index} * ${batches} / ${count}")
      set_property(SOURCE ${file} DIRECTORY ${ARG_SCOPE} PROPERTY UNITY_GROUP "${key}_${batch}")
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR ${file} ours)
      if(ours)  # third-party sources batched along are not ours to rename
        set_property(GLOBAL APPEND PROPERTY PARCEL_UNITY_MANIFEST "${target}:${base_rel}/${name_${key}}\t${file}")
      endif()
      math(EXPR index "${index} + 1")
    endforeach()
  endforeach()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()


function(parcel_unity_collect_targets dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    parcel_unity_collect_targets(${sub} more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Gives every target that has no families yet one family of its own folder, then writes the
# list for the check: a new target is never batched the old way.
function(parcel_unity_finish manifest)
  parcel_unity_collect_targets(${CMAKE_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE|MODULE_LIBRARY)$")
      continue()
    endif()
    # Builds without batches (asan) list the same families, so the check reads alike everywhere.
    get_target_property(mode ${target} UNITY_BUILD_MODE)
    if(NOT mode STREQUAL "GROUP")
      get_target_property(dir ${target} SOURCE_DIR)
      parcel_unity_families(${target} BASE ${dir} DEPTH 0 SCOPE ${dir})
    endif()
  endforeach()
  get_property(lines GLOBAL PROPERTY PARCEL_UNITY_MANIFEST)
  list(JOIN lines "\n" text)
  file(CONFIGURE OUTPUT ${manifest} CONTENT "${text}\n" @ONLY)
endfunction()
