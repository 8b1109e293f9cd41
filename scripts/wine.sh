# Sourced by a script's part that runs where Windows programs run (ZT_INSIDE=1: in the Wine root
# here, or in the emulated machine), after scripts/setup.sh: the display and Wine's lifecycle. It
# sets no shell option: each script sets its own.

ZT_XVFB_PID=""
ZT_WINESERVER_PID=""

# Starts Xvfb on a free display, a persistent wineserver and wineboot with the prefix given (or the
# build's own); none of them keeps a descriptor of ours, so a test runner reading our output is never
# held open by them.
zt_start_wine() {
    export WINEPREFIX=${WINEPREFIX:-${ZT_PREFIX_DIR:-$BUILD}/wineprefix}
    mkdir -p "$(dirname "$WINEPREFIX")"
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    local wineserver=/usr/lib/x86_64-linux-gnu/wine/wineserver
    # A server left over from an interrupted run of this prefix would hold its stale windows.
    "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    local fifo display
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    /usr/bin/Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
    ZT_XVFB_PID=$!
    read -r display <"$fifo"
    rm -f "$fifo"
    export DISPLAY=":$display"
    "$wineserver" -f -p </dev/null >/dev/null 2>&1 &
    ZT_WINESERVER_PID=$!
    trap zt_stop_wine EXIT
    # wineboot returns before a new prefix is complete; the server's wait covers the rest.
    /usr/bin/wineboot -i </dev/null >/dev/null 2>&1 || true
    # A program that crashes under a test ends there: Wine's debugger prints its backtrace to the
    # test's output instead of holding it in the crash dialog until the test's timeout.
    /usr/bin/wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        </dev/null >/dev/null 2>&1
}

# Every window of the prefix's programs inside one virtual desktop of the size given, which draws
# their title bars (there is no window manager). A program started by `explorer /desktop=` gets a
# console window of its own for its output; started directly, its output goes where ours goes. The
# desktop is made when Wine starts: Wine starts again to take the setting.
zt_virtual_desktop() {
    /usr/bin/wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f </dev/null >/dev/null 2>&1
    /usr/bin/wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$1" /f </dev/null >/dev/null 2>&1
    zt_stop_wine
    zt_start_wine
}

# Wine's data folder (its own fonts among them) as a copy of this run's own, on a tmpfs of this
# run's mount namespace: the test that hides the layouts' faces changes it, and nothing of that can
# reach the root or another run.
zt_private_wine_data() {
    local data=/usr/share/wine copy
    copy=$(mktemp -d)
    cp -a "$data/." "$copy/"
    mount -t tmpfs -o size=256m zt-wine-data "$data"
    cp -a "$copy/." "$data/"
    rm -rf "$copy"
    export ZT_WINE_FONTS=$data/fonts
}

zt_stop_wine() {
    if [ -n "$ZT_WINESERVER_PID" ]; then
        /usr/lib/x86_64-linux-gnu/wine/wineserver -k </dev/null >/dev/null 2>&1 || true
        kill "$ZT_WINESERVER_PID" 2>/dev/null || true
        wait "$ZT_WINESERVER_PID" 2>/dev/null || true
        ZT_WINESERVER_PID=""
    fi
    if [ -n "$ZT_XVFB_PID" ]; then
        kill "$ZT_XVFB_PID" 2>/dev/null || true
        wait "$ZT_XVFB_PID" 2>/dev/null || true
        ZT_XVFB_PID=""
    fi
}
