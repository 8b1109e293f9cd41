#!/usr/bin/env bash
# The end of a test program that ran whole (run-cases.sh): it must have ended as GoogleTest ends,
# 0 when every case passed or 1 when some failed (those fail in their own tests). Anything else, a
# crash among them, fails here with the last lines the program wrote. Usage: program-exit.sh LOG
log=$1
if [ ! -f "$log.status" ]; then
    echo "program-exit: the program's run left no status ($log.status)"
    exit 1
fi
status=$(cat "$log.status")
case $status in
0 | 1) exit 0 ;;
esac
echo "program-exit: the program ended with status $status, not as a test program ends; its last lines:"
tail -n 30 "$log"
exit 1
