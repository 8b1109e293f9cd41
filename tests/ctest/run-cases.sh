#!/usr/bin/env bash
# Runs a whole test program once, every case in one process, for the CTest tests that report its
# cases one by one (case-result.sh). Usage: run-cases.sh LOG -- EMULATOR PROGRAM [ARGS...]
#
# The program's output goes to the terminal and to LOG; its exit status to LOG.status. This test
# passes whenever the program could be started, so that CTest goes on to every case's own test: a
# failed case fails there, and a program that ended abnormally (a crash, or a status that is neither
# "all passed" nor "some failed") fails the program's own ".exit" test. ZT_GTEST_FILTER, when set,
# runs only the cases it names (GoogleTest's filter syntax); the others then report themselves
# skipped.
set -uo pipefail
log=$1
shift 2
rm -f "$log" "$log.status"
filter=()
[ -z "${ZT_GTEST_FILTER:-}" ] || filter=("--gtest_filter=$ZT_GTEST_FILTER")
"$@" "${filter[@]}" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
echo "$status" >"$log.status"
exit 0
