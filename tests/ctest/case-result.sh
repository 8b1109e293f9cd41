#!/usr/bin/env bash
# One case of a test program that ran whole (run-cases.sh), judged from the program's own output:
# passed, failed (its part of the output is printed), skipped, or never finished because the
# program ended during it or before it. Usage: case-result.sh SUITE.CASE LOG [LOG]
# (a program split between two workstations has a log for each half: the case is in one of them).
# Exit status: 0 passed, 77 skipped (CTest's SKIP_RETURN_CODE), 1 otherwise.
name=$1
shift
log=$1
for candidate in "$@"; do
    if [ ! -f "$candidate" ]; then
        echo "case-result: no output of the program ($candidate): its run did not take place"
        exit 1
    fi
    if tr -d '\r' <"$candidate" | grep -qxF "[ RUN      ] $name"; then
        log=$candidate
    fi
done
# Wine writes the program's lines with CR LF.
tr -d '\r' <"$log" | awk -v name="$name" -v filter="${ZT_GTEST_FILTER:-}" '
    # A result line names the case, then its time, or ", where GetParam() = ..." for a parameter.
    function names(tag,   rest) {
        if (index($0, tag name) != 1) return 0
        rest = substr($0, length(tag name) + 1)
        return rest == "" || substr(rest, 1, 2) == " (" || substr(rest, 1, 2) == ", "
    }
    $0 == "[ RUN      ] " name { inside = 1; started = 1 }
    inside { part = part $0 "\n" }
    inside && names("[       OK ] ") { verdict = "passed"; inside = 0 }
    inside && names("[  FAILED  ] ") { verdict = "failed"; inside = 0 }
    inside && names("[  SKIPPED ] ") { verdict = "skipped"; inside = 0 }
    END {
        if (verdict == "passed") exit 0
        if (verdict == "skipped") { printf "%s", part; exit 77 }
        if (verdict == "failed") { printf "%s", part; exit 1 }
        if (started) {
            printf "%s", part
            print "case-result: the program ended during " name ", before its result (see the program'"'"'s .exit test)"
            exit 1
        }
        if (filter != "") { print "case-result: not run: ZT_GTEST_FILTER=" filter; exit 77 }
        print "case-result: " name " did not run: the program ended before it (see the program'"'"'s .exit test)"
        exit 1
    }'
