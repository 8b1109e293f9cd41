# Read by CTest when it starts (TEST_INCLUDE_FILES, written by OneProcess.cmake): lists a program's
# cases, once per build of it, and adds its tests.
set(log "${ZT_RESULTS}/${ZT_NAME}.log")
set(list_file "${ZT_RESULTS}/${ZT_NAME}.cases")

if(NOT EXISTS "${ZT_PROGRAM}")
    if(ZT_LIST_ONLY)
        message(FATAL_ERROR "${ZT_PROGRAM} is not built")
    endif()
    # A test that fails, naming what is missing.
    add_test("${ZT_NAME}.NOT_BUILT" "${ZT_NAME}.NOT_BUILT")
    return()
endif()

if(NOT EXISTS "${list_file}" OR "${ZT_PROGRAM}" IS_NEWER_THAN "${list_file}")
    execute_process(COMMAND "${ZT_EMULATOR}" "${ZT_PROGRAM}" --gtest_list_tests
        WORKING_DIRECTORY "${ZT_WORKDIR}" TIMEOUT 120
        OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "Listing the cases of ${ZT_PROGRAM} failed (${status}):\n${listing}\n${errors}")
    endif()
    # Names hold none of these; the comments after them ("# GetParam() = ...") may, and they would
    # break CMake's lists.
    string(REGEX REPLACE "[][;\r]" "" listing "${listing}")
    file(WRITE "${list_file}.new" "${listing}")
    file(RENAME "${list_file}.new" "${list_file}")
endif()

# scripts/test lists every program this way first, several at a time (-DZT_LIST_ONLY=1 -P).
if(ZT_LIST_ONLY)
    return()
endif()

file(READ "${list_file}" listing)
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

# One run per half when the program is split between two workstations; each writes a log of its own,
# and a case is judged from the log that holds it.
set(logs "${log}")
if(ZT_SHARDS EQUAL 2)
    set(logs "${log}" "${ZT_RESULTS}/${ZT_NAME}-2.log")
    add_test("${ZT_NAME}.run" "${ZT_CASES_DIR}/run-cases.sh" "${log}" --shard 0/2 -- "${ZT_EMULATOR}" "${ZT_PROGRAM}")
    add_test("${ZT_NAME}.run-2" "${ZT_CASES_DIR}/run-cases.sh" "${ZT_RESULTS}/${ZT_NAME}-2.log" --shard 1/2 --
        "${ZT_EMULATOR}" "${ZT_PROGRAM}")
else()
    add_test("${ZT_NAME}.run" "${ZT_CASES_DIR}/run-cases.sh" "${log}" -- "${ZT_EMULATOR}" "${ZT_PROGRAM}")
endif()
set(cases 0)
set(suite "")
foreach(line IN LISTS lines)
    if(line MATCHES "^  ([^ ]+)")
        set(name "${suite}.${CMAKE_MATCH_1}")
        add_test("${name}" "${ZT_CASES_DIR}/case-result.sh" "${name}" ${logs})
        set_tests_properties("${name}" PROPERTIES FIXTURES_REQUIRED "${ZT_NAME}" SKIP_RETURN_CODE 77)
        if(name MATCHES "(^|\\.|/)DISABLED_")
            set_tests_properties("${name}" PROPERTIES DISABLED TRUE)
        endif()
        math(EXPR cases "${cases} + 1")
    elseif(line MATCHES "^([^ ]+)\\.$")
        set(suite "${CMAKE_MATCH_1}")
    endif()
endforeach()
add_test("${ZT_NAME}.exit" "${ZT_CASES_DIR}/program-exit.sh" ${logs})
set_tests_properties("${ZT_NAME}.exit" PROPERTIES FIXTURES_REQUIRED "${ZT_NAME}")

# Each case keeps its own net inside the program (CaseNet.cpp); this one is only behind it, for a
# program that hangs between cases.
math(EXPR timeout "${ZT_CASE_NET} * (${cases} + 1)")
set_tests_properties("${ZT_NAME}.run" PROPERTIES FIXTURES_SETUP "${ZT_NAME}" WORKING_DIRECTORY "${ZT_WORKDIR}"
    TIMEOUT ${timeout} ${ZT_RUN_PROPERTIES})
if(ZT_SHARDS EQUAL 2)
    # The second workstation's own desktop: the two halves run at the same time.
    string(REPLACE "RESOURCE_LOCK;desktop" "RESOURCE_LOCK;desktop-2" second "${ZT_RUN_PROPERTIES}")
    set_tests_properties("${ZT_NAME}.run-2" PROPERTIES FIXTURES_SETUP "${ZT_NAME}" WORKING_DIRECTORY "${ZT_WORKDIR}"
        TIMEOUT ${timeout} ${second})
endif()
