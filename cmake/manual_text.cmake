# Renders a manual page as plain text for the Windows zip:
#   cmake -DGROFF=groff -DPAGE=docs/brimvex.1 -DTEXT=out.txt -P manual_text.cmake
# UTF-8 without terminal escapes, 80 columns, lines ending in CR LF as
# Windows text files do.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LANG=C.UTF-8 LC_ALL=C.UTF-8
                        ${GROFF} -man -t -Tutf8 -P-cbou ${PAGE}
                OUTPUT_VARIABLE text RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0 OR errors)
  message(FATAL_ERROR "groff failed on ${PAGE}: ${errors}")
endif()
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE ${TEXT} "${text}")
