# Makes the release archive as scripts/package does (unsigned): the shipped files installed into an
# empty folder, archived with SHA256SUMS by scripts/release/archive.py; checks its name and runs the
# release check on it (tests/release/check_release.py), unpacks it into an empty folder and runs
# package_tests on that folder.
# -DBUILD_DIR=<build> -DWORK_DIR=<scratch> -DVERSION=<version> -DARCHIVE_SCRIPT=<archive.py>
# -DRELEASE_CHECK=<check_release.py> -DEMULATOR=<wine> -DTEST_EXE=<package_tests.exe>
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/archive ${WORK_DIR}/unpacked)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${WORK_DIR}/stage
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()
file(READ ${BUILD_DIR}/package/archive-name name)
# Any time will do: the entries' time is the release test's concern (tests/release).
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0
        /usr/bin/python3 ${ARCHIVE_SCRIPT} ${WORK_DIR}/stage ${WORK_DIR}/archive/${name}.zip
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "archive.py failed:\n${output}")
endif()
file(GLOB archives RELATIVE ${WORK_DIR}/archive ${WORK_DIR}/archive/*.zip)
if(NOT archives STREQUAL "ZtGnImcon-${VERSION}.zip")
    message(FATAL_ERROR "expected the one archive ZtGnImcon-${VERSION}.zip, found: ${archives}")
endif()
execute_process(COMMAND /usr/bin/python3 ${RELEASE_CHECK} --archive ${WORK_DIR}/archive/${archives}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the release check of the archive failed:\n${output}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${WORK_DIR}/archive/${archives}
    WORKING_DIRECTORY ${WORK_DIR}/unpacked RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "the archive could not be unpacked")
endif()
# Wine shows the root of this machine's file system as drive Z:.
string(REPLACE "/" "\\" unpacked "Z:${WORK_DIR}/unpacked")
execute_process(COMMAND ${CMAKE_COMMAND} -E env ZT_UNPACKED_FOLDER=${unpacked} ${EMULATOR} ${TEST_EXE}
    WORKING_DIRECTORY ${BUILD_DIR}/bin RESULT_VARIABLE status)
file(REMOVE_RECURSE ${WORK_DIR})
if(NOT status EQUAL 0)
    message(FATAL_ERROR "package_tests failed (${status})")
endif()
