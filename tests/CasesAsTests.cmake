cmake_minimum_required(VERSION 3.21)
# Writes a file for ctest that registers each case of a QtTest program (a function, or a row of its data) as a
# test of its own, so that ctest can run the cases of a long program side by side. Runs after the program is
# built, when its cases can be asked of it:
#   cmake -DPROGRAM=<test program> -DNAME=<test name> -DOUT=<file for ctest> -DPROPERTIES=<a;list> -P CasesAsTests.cmake
# PROPERTIES is what set_tests_properties takes after PROPERTIES, for every case.
execute_process(COMMAND ${PROGRAM} -datatags RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE error)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -datatags failed (${status}): ${error}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(text "")
set(count 0)
foreach(line ${lines})
    # "<class> <function>" or "<class> <function> <row's tag>"; a tag may hold blanks, never a line break.
    if(NOT line MATCHES "^[^ ]+ ([^ ]+)( (.*))?$")
        continue()
    endif()
    set(function ${CMAKE_MATCH_1})
    set(tag "${CMAKE_MATCH_3}")
    set(case ${function})
    if(NOT tag STREQUAL "")
        set(case "${function}:${tag}")
    endif()
    math(EXPR count "${count} + 1")
    string(APPEND text "add_test([==[${NAME}/${case}]==] [==[${PROGRAM}]==] [==[${case}]==])\n")
    string(APPEND text "set_tests_properties([==[${NAME}/${case}]==] PROPERTIES ${PROPERTIES})\n")
endforeach()
if(count EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} -datatags listed no case")
endif()
file(WRITE ${OUT} "${text}")
