# Installs the build into an empty prefix and checks what a desktop needs to list the program:
# the program, a desktop entry that desktop-file-validate accepts and that names the app id as
# its icon and X11 class, and that icon in the hicolor theme; and the helper that draws SVG
# documents, where the program looks for it.
#   cmake -DBUILD=<build dir> -DAPP_ID=<id> -DVALIDATE=<desktop-file-validate> -DPREFIX=<dir>
#   -DHELPER=<helper, relative to the prefix> -P
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "install failed: ${out}")
endif()
set(entry ${PREFIX}/share/applications/${APP_ID}.desktop)
foreach(f ${PREFIX}/bin/${APP_ID} ${PREFIX}/${HELPER} ${entry} ${PREFIX}/share/icons/hicolor/scalable/apps/${APP_ID}.svg)
  if(NOT EXISTS ${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
execute_process(COMMAND ${VALIDATE} ${entry} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate: ${out}")
endif()
file(STRINGS ${entry} lines)
foreach(want "Exec=${APP_ID}" "Icon=${APP_ID}" "StartupWMClass=${APP_ID}")
  list(FIND lines "${want}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${entry} has no line ${want}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
message(STATUS "installed and valid: ${entry}")
