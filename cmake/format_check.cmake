# cmake -DFORMATTER=<clang-format> -DROOT=<folder> [-DEXCLUDE=<regex;...>] -P format_check.cmake
#
# Fails, naming each file and line, when a C or C++ file under ROOT's src/, apps/ and bench/
# differs from what the formatter makes of it with the tree's .clang-format. Files whose path
# matches one of EXCLUDE (vendored third-party sources) are left alone.
if(NOT FORMATTER OR NOT ROOT)
  message(FATAL_ERROR "format check: FORMATTER and ROOT are required")
endif()
set(files "")
foreach(top IN ITEMS src apps bench)
  file(GLOB_RECURSE found LIST_DIRECTORIES false
       ${ROOT}/${top}/*.cpp ${ROOT}/${top}/*.hpp ${ROOT}/${top}/*.h ${ROOT}/${top}/*.c)
  list(APPEND files ${found})
endforeach()
foreach(pattern IN LISTS EXCLUDE)
  list(FILTER files EXCLUDE REGEX "${pattern}")
endforeach()
list(SORT files)
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "format check: no files under ${ROOT}")
endif()
# In batches, so the command line stays short.
set(bad 0)
set(batch "")
list(APPEND files "")
foreach(f IN LISTS files)
  if(f)
    list(APPEND batch ${f})
  endif()
  list(LENGTH batch n)
  if(n GREATER_EQUAL 200 OR (NOT f AND n GREATER 0))
    execute_process(COMMAND ${FORMATTER} --dry-run -Werror --style=file ${batch}
                    WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE rc ERROR_VARIABLE out)
    if(NOT rc EQUAL 0)
      set(bad 1)
      message("${out}")
    endif()
    set(batch "")
  endif()
endforeach()
if(bad)
  message(FATAL_ERROR "format check: files above differ from .clang-format "
                      "(clang-format -i <file> fixes one)")
endif()
message(STATUS "format check: ${count} files as .clang-format has them")
