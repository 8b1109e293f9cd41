#!/usr/bin/env bash
# The emulator through which CTest runs every Windows test program: Wine 10, where the tests run
# (scripts/test). Wine's own process sometimes dies of SIGSEGV as a process ends: a thread that Wine
# tells to stop takes the signal while another thread is already closing the process's descriptors
# (seen in about one run in twenty of a short test program, after its last line). That is a race of
# Wine's exit, not of the program under test, whose own faults end it with an exception code (an
# access violation gives exit status 5), never with a signal of the Wine process. Such a run, and
# only such a run, is made again, at most twice, and says so.
for attempt in 1 2 3; do
    /usr/bin/wine "$@"
    status=$?
    [ "$status" -eq 139 ] && [ "$attempt" -lt 3 ] || break
    echo "run-under-wine: Wine's process died of SIGSEGV (a race of Wine's exit): running again" >&2
done
exit "$status"
