# Compile settings shared by every Kelvane target, on one interface target.
add_library(kelvane_compile_settings INTERFACE)
target_compile_options(kelvane_compile_settings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wcast-align -Woverloaded-virtual
  -Wno-missing-field-initializers)
target_compile_definitions(kelvane_compile_settings INTERFACE
  QT_NO_CAST_FROM_ASCII
  QT_NO_CAST_TO_ASCII
  QT_NO_CAST_FROM_BYTEARRAY
  QT_NO_URL_CAST_FROM_STRING
  QT_NO_NARROWING_CONVERSIONS_IN_CONNECT
  QT_NO_FOREACH)

# In a Debug build (the one `make test` builds) a warning is an error, so none is let in unseen.
# Other builds (Release for the bench and packages, the fuzz build with clang) only warn: another
# compiler or optimisation level finds other things, and a package should still build.
option(KELVANE_WERROR "Make compiler warnings errors in Debug builds" ON)
if(KELVANE_WERROR)
  target_compile_options(kelvane_compile_settings INTERFACE $<$<CONFIG:Debug>:-Werror>)
endif()

if(KELVANE_FUZZ)
  target_compile_options(kelvane_compile_settings INTERFACE
    -fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(kelvane_compile_settings INTERFACE -fsanitize=address,undefined)
endif()

# Code that Qt generates into a target from other files (the C++ compiled from each QML file, the
# QML type registrations) gets the target's warnings too. Some of it shadows its own parameters,
# and none of it is ours to mend: its sources get -Wno-shadow and keep any other warning from being
# an error. A source's own options come after every option of its target, so these win. Call it
# with the folder that defines the targets, after that folder has been read.
function(kelvane_relax_generated_code directory)
  get_directory_property(targets DIRECTORY ${directory} BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(binary_dir ${target} BINARY_DIR)
    get_target_property(sources ${target} SOURCES)
    set(generated)
    foreach(source IN LISTS sources)
      cmake_path(IS_PREFIX binary_dir "${source}" NORMALIZE in_build_folder)
      if(in_build_folder AND source MATCHES "\\.cpp$")
        list(APPEND generated "${source}")
      endif()
    endforeach()
    if(generated)
      set_source_files_properties(${generated} TARGET_DIRECTORY ${target}
        PROPERTIES COMPILE_OPTIONS "-Wno-shadow;-Wno-error")
    endif()
  endforeach()
endfunction()
