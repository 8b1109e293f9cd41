#!/usr/bin/env bash
# Screenshots of both windows at 96 and 144 dpi, during the whole job on the sample catalogue: the
# main window as discovery leaves it and the progress dialog during the run. The utility runs under
# Xvfb inside Wine's virtual desktop, which draws the title bar, driven by `ZtDriver import`, which
# pauses at each sight. Writes docs/screenshots/{main,progress}-{96,144}dpi.png.
# ZT_NO_BUILD=1 uses the build as it is. The shipped 32-bit build runs under Wine 10, here or in the
# emulated machine (scripts/setup.sh).
set -euo pipefail
source "$(dirname "$0")/../../scripts/setup.sh"
if [ "${ZT_INSIDE:-0}" != 1 ]; then
    zt_need_packages
    zt_need_root
    zt_choose_way
    [ "${ZT_NO_BUILD:-0}" = 1 ] || zt_build "${ZT_RUN_TARGETS[@]}"
    zt_run_inside "$ROOT/tools/screenshots/windows.sh"
    exit
fi

source "$ROOT/scripts/wine.sh"
export WINEPREFIX=${ZT_PREFIX_DIR:-$BUILD}/shots-prefix

OUT=$ROOT/docs/screenshots
mkdir -p "$OUT"
KEY='HKCU\Control Panel\Desktop'

shoot() {
    local dpi=$1 status=0 previous
    zt_start_wine
    zt_virtual_desktop 1024x768
    previous=$(/usr/bin/wine reg query "$KEY" /v LogPixels 2>/dev/null | tr -d '\r' | awk '/LogPixels/ {print $3}' || true)
    /usr/bin/wine reg add "$KEY" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1

    # A workstation: the output folder, and the utility with its error module, the stand-in engine and
    # the sample catalogue in a folder of its own.
    local drive_c=$WINEPREFIX/drive_c app shots log
    mkdir -p "$drive_c/zentor/version"
    app=$drive_c/ZtShots
    rm -rf "$app"
    mkdir -p "$app"
    cp "$BUILD/bin/ZtGnImcon.exe" "$BUILD/bin/ZtError.dll" "$BUILD/bin/engine/IDAPI32.DLL" \
        "$BUILD/bin/ZtDriver.exe" "$ROOT/samples/aliases.cfg" "$app/"
    shots=$(mktemp -d)
    log=$shots/driver.log
    (
        cd "$app"
        /usr/bin/wine ZtDriver.exe import 'C:\ZtShots\ZtGnImcon.exe' 'C:\ZtShots' \
            "$(/usr/bin/winepath -w "$shots")" </dev/null >"$log" 2>&1
    ) &
    local driver=$! waited=0
    # The file opened at the end keeps the virtual desktop alive: the driver's last line ends the wait.
    while kill -0 "$driver" 2>/dev/null && ! grep -q '^exit code' "$log" 2>/dev/null; do
        for ready in "$shots"/*.ready; do
            [ -e "$ready" ] || continue
            local name
            name=$(basename "$ready" .ready)
            case $name in
            main-window) /usr/bin/import -window root -crop 1024x768+0+0 +repage "$OUT/main-${dpi}dpi.png" ;;
            progress-dialog) /usr/bin/import -window root -crop 1024x768+0+0 +repage "$OUT/progress-${dpi}dpi.png" ;;
            esac
            rm -f "$ready"
            touch "$shots/$name.done"
        done
        if [ $waited -ge 1800 ]; then
            echo "the run did not end within 3 minutes at $dpi dpi" >&2
            status=1
            break
        fi
        sleep 0.1
        waited=$((waited + 1))
    done
    grep -q '^exit code 0' "$log" || { cat "$log" >&2; status=1; }
    if [ -n "$previous" ]; then
        /usr/bin/wine reg add "$KEY" /v LogPixels /t REG_DWORD /d "$((previous))" /f >/dev/null 2>&1 || true
    else
        /usr/bin/wine reg delete "$KEY" /v LogPixels /f >/dev/null 2>&1 || true
    fi
    zt_stop_wine # ends the editor that the run opened, and the desktop with it
    wait "$driver" 2>/dev/null || true
    rm -rf "$shots" "$app"
    [ $status -eq 0 ] && echo "wrote $OUT/main-${dpi}dpi.png and $OUT/progress-${dpi}dpi.png"
    return $status
}

status=0
shoot 96 || status=1
shoot 144 || status=1
exit $status
