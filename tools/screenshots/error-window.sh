#!/usr/bin/env bash
# Takes docs/screenshots/error-window.png: the real ZtError.dll showing one report over an owner
# window, inside a Wine virtual desktop so that the title bars are drawn. The 32-bit build runs
# under Wine 10, here or in the emulated machine (scripts/setup.sh).
# Usage: tools/screenshots/error-window.sh (ZT_BUILD_DIR names another build folder)
set -euo pipefail
source "$(dirname "$0")/../../scripts/setup.sh"
if [ "${ZT_INSIDE:-0}" != 1 ]; then
    zt_need_packages
    zt_need_root
    zt_choose_way
    zt_build zt_error_window_shot zt_error_display
    zt_run_inside "$ROOT/tools/screenshots/error-window.sh"
    exit
fi

source "$ROOT/scripts/wine.sh"
OUT=$ROOT/docs/screenshots/error-window.png
SHOT_DIR=$BUILD/bin/errorshot
PROGRAM=$SHOT_DIR/zt_error_window_shot.exe

mkdir -p "$(dirname "$OUT")"
rm -f "$SHOT_DIR"/errorshot.{ready,done,result}

zt_start_wine

# Polls for a condition, at most $1 tenths of a second; says what it waited for when it gives up.
wait_for() {
    local limit=$1 what=$2
    shift 2
    local tries=0
    until "$@"; do
        tries=$((tries + 1))
        if [ "$tries" -ge "$limit" ]; then
            echo "gave up waiting for $what" >&2
            return 1
        fi
        sleep 0.1
    done
}

/usr/bin/wine explorer /desktop=shot,800x600 "$PROGRAM" </dev/null >/dev/null 2>&1 &
PROGRAM_PID=$!

wait_for 600 "the report window to be shown" test -f "$SHOT_DIR/errorshot.ready"

# The desktop's own window when xwininfo is there to find it; otherwise the part of the screen that
# the desktop takes.
desktop_window() {
    command -v xwininfo >/dev/null || return 0
    xwininfo -root -tree -display "$DISPLAY" | awk '/"shot - Wine desktop"/ { print $1; exit }'
}
DESKTOP=$(desktop_window)
if [ -n "$DESKTOP" ]; then
    /usr/bin/import -window "$DESKTOP" -display "$DISPLAY" "$OUT"
else
    /usr/bin/import -window root -display "$DISPLAY" -crop 800x600+0+0 +repage "$OUT"
fi

# The program presses the report's OK button itself once it sees this.
touch "$SHOT_DIR/errorshot.done"
program_running() { kill -0 "$PROGRAM_PID" 2>/dev/null; }
program_ended() { ! program_running; }
wait_for 300 "the program to end after its report was closed" program_ended
wait "$PROGRAM_PID" || { echo "the program failed: exit code $?" >&2; exit 1; }
rm -f "$SHOT_DIR"/errorshot.{ready,done,result}
echo "wrote $OUT"
