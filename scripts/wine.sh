# Sourced by a script's part that runs where Windows programs run (ZT_INSIDE=1: in the Wine root
# here, or in the emulated machine), after scripts/setup.sh: the display and Wine's lifecycle. It
# sets no shell option: each script sets its own.

# What the workstations started here hold: their prefixes, and the Xvfb and wineserver processes.
ZT_WINE_PREFIXES=()
ZT_WINE_PIDS=()

# Starts Xvfb on a free display, a persistent wineserver and wineboot with the prefix given (or the
# build's own), and exports WINEPREFIX and DISPLAY for it; none of them keeps a descriptor of ours, so
# a test runner reading our output is never held open by them.
zt_start_wine() {
    export WINEPREFIX=${WINEPREFIX:-${ZT_PREFIX_DIR:-$BUILD}/wineprefix}
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    zt_start_workstation "$WINEPREFIX"
    export DISPLAY=$ZT_STARTED_DISPLAY
}

# A second Wine workstation beside the first (a prefix of its own, its own display and server), for
# test programs whose cases are split in two halves that run at the same time: the second half finds
# it in ZT_WORKSTATION_2_PREFIX and ZT_WORKSTATION_2_DISPLAY (tests/ctest/run-cases.sh).
zt_start_second_workstation() {
    export ZT_WORKSTATION_2_PREFIX=$1
    zt_start_workstation "$ZT_WORKSTATION_2_PREFIX"
    export ZT_WORKSTATION_2_DISPLAY=$ZT_STARTED_DISPLAY
}

# One workstation: Xvfb, the prefix's persistent server, wineboot; its display in ZT_STARTED_DISPLAY.
zt_start_workstation() {
    local prefix=$1 wineserver=/usr/lib/x86_64-linux-gnu/wine/wineserver fifo display
    mkdir -p "$(dirname "$prefix")"
    # A server left over from an interrupted run of this prefix would hold its stale windows.
    WINEPREFIX=$prefix "$wineserver" -k </dev/null >/dev/null 2>&1 || true
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    /usr/bin/Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
    ZT_WINE_PIDS+=($!)
    read -r display <"$fifo"
    rm -f "$fifo"
    ZT_STARTED_DISPLAY=":$display"
    WINEPREFIX=$prefix "$wineserver" -f -p </dev/null >/dev/null 2>&1 &
    ZT_WINE_PIDS+=($!)
    ZT_WINE_PREFIXES+=("$prefix")
    trap zt_stop_wine EXIT
    # wineboot returns before a new prefix is complete; the server's wait covers the rest.
    WINEPREFIX=$prefix DISPLAY=$ZT_STARTED_DISPLAY /usr/bin/wineboot -i </dev/null >/dev/null 2>&1 || true
    # A program that crashes under a test ends there: Wine's debugger prints its backtrace to the
    # test's output instead of holding it in the crash dialog until the test's timeout.
    WINEPREFIX=$prefix DISPLAY=$ZT_STARTED_DISPLAY /usr/bin/wine reg add 'HKCU\Software\Wine\WineDbg' \
        /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1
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
    local prefix pid
    for prefix in "${ZT_WINE_PREFIXES[@]}"; do
        WINEPREFIX=$prefix /usr/lib/x86_64-linux-gnu/wine/wineserver -k </dev/null >/dev/null 2>&1 || true
    done
    for pid in "${ZT_WINE_PIDS[@]}"; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    ZT_WINE_PREFIXES=()
    ZT_WINE_PIDS=()
}
