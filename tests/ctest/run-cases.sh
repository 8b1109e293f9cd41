#!/usr/bin/env bash
# Runs a whole test program once, every case in one process, for the CTest tests that report its
# cases one by one (case-result.sh). Usage: run-cases.sh LOG [--shard I/2] -- EMULATOR PROGRAM [ARGS...]
#
# The program's output goes to the terminal and to LOG; its exit status to LOG.status. This test
# passes whenever the program could be started, so that CTest goes on to every case's own test: a
# failed case fails there, and a program that ended abnormally (a crash, or a status that is neither
# "all passed" nor "some failed") fails the program's own ".exit" test. ZT_GTEST_FILTER, when set,
# runs only the cases it names (GoogleTest's filter syntax); the others then report themselves
# skipped.
#
# --shard I/2 runs half I of the cases (GoogleTest's sharding); half 1 runs on the second Wine
# workstation that scripts/test starts (ZT_WORKSTATION_2_PREFIX and ZT_WORKSTATION_2_DISPLAY).
set -uo pipefail
log=$1
shift
if [ "$1" = --shard ]; then
    shard=$2
    shift 2
    export GTEST_SHARD_INDEX=${shard%/*} GTEST_TOTAL_SHARDS=${shard#*/}
    if [ "$GTEST_SHARD_INDEX" = 1 ]; then
        if [ -z "${ZT_WORKSTATION_2_PREFIX:-}" ] || [ -z "${ZT_WORKSTATION_2_DISPLAY:-}" ]; then
            echo "run-cases: half 1 runs on the second Wine workstation, which scripts/test starts: none here" >&2
            exit 1
        fi
        export WINEPREFIX=$ZT_WORKSTATION_2_PREFIX DISPLAY=$ZT_WORKSTATION_2_DISPLAY
    fi
fi
shift
rm -f "$log" "$log.status"
filter=()
[ -z "${ZT_GTEST_FILTER:-}" ] || filter=("--gtest_filter=$ZT_GTEST_FILTER")
"$@" "${filter[@]}" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
echo "$status" >"$log.status"
exit 0
