# cmake -DFORMATTER=<clang-format> -DCHECK=<format_check.cmake> -DSTYLE=<.clang-format>
#       -DWORK=<scratch folder> -P format_check_selftest.cmake
#
# The format check itself: it fails on a badly formatted file, passes once the file is formatted
# and leaves an excluded folder alone.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src/a ${WORK}/src/vendored)
configure_file(${STYLE} ${WORK}/.clang-format COPYONLY)
function(run_check expect what)
  execute_process(COMMAND ${CMAKE_COMMAND} -DFORMATTER=${FORMATTER} -DROOT=${WORK}
                          "-DEXCLUDE=/src/vendored/" -P ${CHECK}
                  RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE out)
  if(expect STREQUAL "pass" AND NOT rc EQUAL 0)
    message(FATAL_ERROR "format check failed on ${what}:\n${out}")
  elseif(expect STREQUAL "fail")
    if(rc EQUAL 0)
      message(FATAL_ERROR "format check passed ${what}")
    endif()
    if(NOT out MATCHES "src/a/bad.cpp:1:")
      message(FATAL_ERROR "format check did not name the file and line of ${what}:\n${out}")
    endif()
  endif()
endfunction()
file(WRITE ${WORK}/src/vendored/third.c "int  f( ){return 1;}\n")
file(WRITE ${WORK}/src/a/bad.cpp "int  f( ){return 1;}\n")
run_check(fail "a badly formatted file")
file(WRITE ${WORK}/src/a/bad.cpp "int f() { return 1; }\n")
run_check(pass "a formatted file beside an excluded badly formatted one")
string(REPEAT "value + " 16 sum)
file(WRITE ${WORK}/src/a/bad.cpp "int f(int value) { return ${sum}value; }\n")
run_check(fail "a line over the column limit")
file(REMOVE_RECURSE ${WORK})
