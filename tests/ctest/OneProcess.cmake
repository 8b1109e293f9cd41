# zt_gtest_cases(<program> [TWO_WORKSTATIONS] [PROPERTIES <CTest properties of the run>...])
#
# Runs a GoogleTest program under Wine once, every case in one process, and still gives CTest one
# test per case. Under emulation the start of a Wine process costs seconds; a process per case was
# most of the time of the Windows tests there. At test time (ListCases.cmake) the program's cases
# are listed once per build of it, and three kinds of test are added:
#   <program>.run   runs it whole (run-cases.sh), the fixture that the others need;
#   <Suite.Case>    one per case, judged from the run's output (case-result.sh);
#   <program>.exit  fails when the program ended otherwise than a test program ends (a crash).
# PROPERTIES: those of the run, such as the desktop's RESOURCE_LOCK (tests/CMakeLists.txt).
# TWO_WORKSTATIONS (with the desktop's lock): the cases are split in two halves (GoogleTest's
# sharding) that run at the same time, "<program>.run" on the first Wine workstation (prefix,
# display, server) and "<program>.run-2" on a second one that scripts/test starts beside it, each
# holding its own desktop.
set(ZT_CASES_DIR ${CMAKE_CURRENT_LIST_DIR})

add_library(zt_gtest_main STATIC ${ZT_CASES_DIR}/CaseNet.cpp)
target_link_libraries(zt_gtest_main PUBLIC GTest::gtest)
target_compile_definitions(zt_gtest_main PRIVATE ZT_CASE_NET_SECONDS=${ZT_TEST_TIMEOUT})

function(zt_gtest_cases program)
    cmake_parse_arguments(C "TWO_WORKSTATIONS" "" "PROPERTIES" ${ARGN})
    set(properties "${C_PROPERTIES}")
    set(shards 1)
    if(C_TWO_WORKSTATIONS)
        set(shards 2)
    endif()
    set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${program}-cases.cmake)
    file(GENERATE OUTPUT ${include_file} CONTENT "\
set(ZT_PROGRAM \"$<TARGET_FILE:${program}>\")
set(ZT_NAME \"${program}\")
set(ZT_EMULATOR \"${CMAKE_CROSSCOMPILING_EMULATOR}\")
set(ZT_WORKDIR \"${CMAKE_RUNTIME_OUTPUT_DIRECTORY}\")
set(ZT_RESULTS \"${CMAKE_CURRENT_BINARY_DIR}\")
set(ZT_CASE_NET ${ZT_TEST_TIMEOUT})
set(ZT_RUN_PROPERTIES \"${properties}\")
set(ZT_SHARDS ${shards})
set(ZT_CASES_DIR \"${ZT_CASES_DIR}\")
include(\"${ZT_CASES_DIR}/ListCases.cmake\")
")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()
