# Run after Qt's moc-file extraction has written LIST, a library's list of moc JSON files. When the
# list reads as it did last time and none of the files it names has changed since, give it back its
# old time stamp, so nothing that reads it is rebuilt. LIST.last holds the list as last changed,
# with the time stamp of that change.
cmake_minimum_required(VERSION 3.25)

set(last "${LIST}.last")
set(unchanged FALSE)
if(EXISTS "${last}")
  file(READ "${LIST}" now)
  file(READ "${last}" before)
  if(now STREQUAL before)
    set(unchanged TRUE)
    string(REPLACE "\n" ";" json_files "${now}")
    foreach(json IN LISTS json_files)
      # IS_NEWER_THAN is also true for equal times, so a tie counts as a change.
      if(json AND (NOT EXISTS "${json}" OR "${json}" IS_NEWER_THAN "${last}"))
        set(unchanged FALSE)
        break()
      endif()
    endforeach()
  endif()
endif()

if(unchanged)
  set(from "${last}")
  set(to "${LIST}")
else()
  file(COPY_FILE "${LIST}" "${last}")
  set(from "${LIST}")
  set(to "${last}")
endif()
# CMake cannot set a file's time to another's to the nanosecond; touch can.
execute_process(COMMAND touch -r "${from}" "${to}" RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "Could not set the time stamp of ${to}")
endif()
