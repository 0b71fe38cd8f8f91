# Qt 6.4's moc-file extraction (cmake_automoc_parser) rewrites a library's list of moc JSON files on
# every build, changed or not. With the Makefile generator that fresh time stamp ripples down: the
# metatypes are collected again, the QML type registrations regenerated and every QML cache file
# recompiled, so a build that changes nothing took most of a minute. This gives the list back its
# old time stamp when nothing in it changed. Call it in the folder that extracted the metatypes.
function(kelvane_keep_metatype_lists)
  foreach(target IN LISTS ARGN)
    # With Ninja the extraction is a command with real outputs, which only runs after a change.
    if(NOT TARGET ${target}_automoc_json_extraction)
      continue()
    endif()
    get_target_property(dir ${target} BINARY_DIR)
    add_custom_command(TARGET ${target}_automoc_json_extraction POST_BUILD
      COMMAND ${CMAKE_COMMAND} -DLIST=${dir}/meta_types/${target}_json_file_list.txt
        -P ${PROJECT_SOURCE_DIR}/cmake/keep_metatype_list_time.cmake
      VERBATIM)
  endforeach()
endfunction()
