#!/usr/bin/env bash
# Screenshots of the progress dialog during a run, folded, and finished, under Wine's virtual desktop
# (which draws the title bar): docs/screenshots/progress-{running,folded,finished}.png. The 32-bit
# build (build-i686, or ZT_BUILD_DIR) runs under Wine 10, here or in the emulated machine
# (scripts/setup.sh); progress_shots is built there first.
set -euo pipefail
source "$(dirname "$0")/../../scripts/setup.sh"
if [ "${ZT_INSIDE:-0}" != 1 ]; then
    zt_need_packages
    zt_need_root
    zt_choose_way
    zt_build progress_shots
    zt_run_inside "$ROOT/tools/screenshots/progress-dialog.sh"
    exit
fi

source "$ROOT/scripts/wine.sh"
zt_start_wine
out="$ROOT/docs/screenshots"
mkdir -p "$out"
markers=$(mktemp -d)
/usr/bin/wine explorer /desktop=shot,800x600 "$BUILD/bin/progress_shots.exe" "$(/usr/bin/winepath -w "$markers")" \
    </dev/null >/dev/null 2>&1 &
program=$!

wait_for() { # file, what
    local i
    for ((i = 0; i < 600; i++)); do
        [ -e "$1" ] && return 0
        kill -0 "$program" 2>/dev/null || { echo "the program ended before $2" >&2; return 1; }
        sleep 0.1
    done
    echo "timed out waiting for $2" >&2
    return 1
}

status=0
for stage in running folded finished; do
    wait_for "$markers/$stage.ready" "the $stage stage" || { status=1; break; }
    /usr/bin/import -window root -display "$DISPLAY" -crop 800x600+0+0 +repage "$out/progress-$stage.png"
    echo "wrote $out/progress-$stage.png"
    touch "$markers/$stage.go"
done
wait "$program" || true
rm -rf "$markers"
exit "$status"
