#!/usr/bin/env bash
# The end of a test program that ran whole (run-cases.sh): it must have ended as GoogleTest ends,
# 0 when every case passed or 1 when some failed (those fail in their own tests). Anything else, a
# crash among them, fails here with the last lines the program wrote. Usage: program-exit.sh LOG...
# (one log for each half of a program split between two workstations).
failed=0
for log in "$@"; do
    if [ ! -f "$log.status" ]; then
        echo "program-exit: the program's run left no status ($log.status)"
        failed=1
        continue
    fi
    status=$(cat "$log.status")
    case $status in
    0 | 1) continue ;;
    esac
    echo "program-exit: the program ($log) ended with status $status, not as a test program ends; its last lines:"
    tail -n 30 "$log"
    failed=1
done
exit "$failed"
