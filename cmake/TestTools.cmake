# SPDX-License-Identifier: GPL-3.0-or-later
# Copyright (C) 2026 l'équipe Tavello
# Tests that need a tool the machine lacks: one configure message names the tool, and each such test
# is listed and reported as skipped. Under TAVELLO_REQUIRE_TEST_TOOLS the configure fails instead.
#   tavello_skip_tests("TOOL (package P)[;...]" TEST...)
function(tavello_skip_tests missing)
    list(JOIN missing ", " missing_text)
    list(JOIN ARGN ", " tests_text)
    if(TAVELLO_REQUIRE_TEST_TOOLS)
        message(FATAL_ERROR "${tests_text} need: ${missing_text}")
    endif()
    message(WARNING "${tests_text} skipped; missing: ${missing_text}")
    foreach(test IN LISTS ARGN)
        add_test(NAME ${test} COMMAND ${CMAKE_COMMAND} -E echo "${test} skipped, missing: ${missing_text}")
        set_tests_properties(${test} PROPERTIES SKIP_REGULAR_EXPRESSION "${test} skipped")
    endforeach()
endfunction()

# Sets the list OUT to the descriptions of the tools whose variable is false, from pairs
# VARIABLE "TOOL (package P)".
function(tavello_missing_tools out)
    set(missing)
    while(ARGN)
        list(POP_FRONT ARGN variable description)
        if(NOT ${variable})
            list(APPEND missing "${description}")
        endif()
    endwhile()
    set(${out} "${missing}" PARENT_SCOPE)
endfunction()

# From Qt 6.8 on, the QTRY_ macros narrow their std::chrono timeout to int inside the test's own
# code, one -Wconversion warning per use: the test programs that use them are spared it, the
# program is not.
#   tavello_quiet_qtry(TARGET...)
function(tavello_quiet_qtry)
    if(Qt6_VERSION VERSION_GREATER_EQUAL 6.8)
        foreach(target IN LISTS ARGN)
            target_compile_options(${target} PRIVATE -Wno-conversion)
        endforeach()
    endif()
endfunction()
