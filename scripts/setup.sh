# Sourced by the scripts of this tree: set-up on a fresh machine (this machine's packages, the Wine
# root), the build, and which way Windows programs run here. It sets no shell option: each script
# sets its own.
#
# There is one Windows build, the 32-bit one that ships (BUILD). Its programs run under Wine 10
# from Debian unstable, in a root made by debootstrap and kept outside the work tree (ZT_CACHE).
# Whether this machine's kernel runs 32-bit code is asked each time (zt_kernel_runs_32bit): where it
# does, a script's Windows part runs in that root here (chroot in a private mount namespace); where
# it does not, or with ZT_EMULATED=1, it runs in an emulated x86-64 machine that boots Debian's own
# kernel over a disk image of the same root (scripts/vm.sh). Either way the work tree is seen at the
# same path, so that paths printed on one side are right on the other. Inside, scripts/wine.sh starts
# and stops the display and Wine.

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${ZT_BUILD_DIR:-$ROOT/build-i686}
ZT_CACHE=${ZT_CACHE:-/var/cache/ztgnimcon}
ZT_WINE_ROOT=$ZT_CACHE/sid-root
# What the root holds besides Debian's minimal base: Wine and its fonts, the display, the test
# runner and what the tests call (pefile, the cross objdump of the release check).
ZT_ROOT_PACKAGES=(wine wine64 fonts-wine xvfb xauth cmake python3 python3-pefile binutils-mingw-w64-i686
    imagemagick procps util-linux)

# What this machine needs to build and to run the tests that run here (the native tests, the
# release's tests): the cross toolchain, clang with its fuzzer and sanitiser runtime, ImageMagick
# (the PNG decoder's reference), zlib, python3 with pefile, debootstrap for the Wine root.
ZT_HOST_PACKAGES=(cmake ninja-build g++-mingw-w64-i686-posix mingw-w64-i686-dev libz-mingw-w64-dev clang
    python3 python3-pefile zlib1g-dev imagemagick unzip debootstrap
    # The packages that ship the pictures of other programs that the native PNG tests decode
    # (tests/native/ReferenceDecodingTests.cpp); none named after a version of what it ships.
    git vim-common adwaita-icon-theme python3-dev default-jre libpng-dev nodejs gnupg)

zt_install_missing() {
    local missing=() pkg
    for pkg in "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        export DEBIAN_FRONTEND=noninteractive
        apt-get update -qq
        apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
    fi
}

zt_need_packages() {
    zt_install_missing "${ZT_HOST_PACKAGES[@]}" "$@"
    # The fuzzer and sanitiser runtime of the clang that is installed, whichever version that is.
    local clang_major
    clang_major=$(clang -dumpversion | cut -d. -f1)
    zt_install_missing "libclang-rt-$clang_major-dev"
    [ -d /usr/src/googletest ] || zt_install_missing googletest
    zt_check_tools
}

# A tool that the tests call is checked for what it is, not only for its name: a machine may have
# another program under that name ahead of it on PATH.
zt_check_tools() {
    local im
    im=$(zt_imagemagick) ||
        { echo "set-up: no ImageMagick convert found (a 'convert' that is not ImageMagick does not count): install the package imagemagick" >&2 && exit 1; }
    echo "ImageMagick: $im"
}

# The first ImageMagick convert on PATH, by the names that Debian gives it, passing over programs
# that only share its name; the same rule as the native tests' CMake (tests/native/CMakeLists.txt).
zt_imagemagick() {
    local name path
    for name in convert-im6.q16 convert-im6 magick convert; do
        while read -r path; do
            [ -n "$path" ] && "$path" -version 2>/dev/null | grep -q ImageMagick && { echo "$path" && return 0; }
        done < <(type -ap "$name")
    done
    return 1
}

# Runs a command inside the Wine root, on this machine, in the current folder. The root sees this
# machine's /proc, /sys, /dev and /tmp, and the work tree (and the build, if apart) at their paths;
# the mounts live in a namespace of the command's own and end with it.
zt_in_root() {
    local binds=("$ROOT")
    case $BUILD in "$ROOT"/*) ;; *) binds+=("$BUILD") ;; esac
    unshare --mount --propagation private /bin/bash -c '
        set -e
        root=$1 dir=$2 binds=$3
        shift 3
        for d in proc sys dev tmp; do mount --rbind "/$d" "$root/$d"; done
        IFS=: read -ra list <<<"$binds"
        for d in "${list[@]}"; do mkdir -p "$root$d"; mount --rbind "$d" "$root$d"; done
        exec chroot "$root" /bin/bash -c "cd \"\$0\" && exec \"\$@\"" "$dir" "$@"' \
        zt-root "$ZT_WINE_ROOT" "$PWD" "$(IFS=:; echo "${binds[*]}")" "$@"
}

# Makes the root once (about three minutes), then keeps it: later runs only add packages that this
# list gained. Unstable moves, so a root made on another day may hold another Wine: the set-up says
# which it has, and stops when it lacks Wine's 32-bit modules.
zt_need_root() {
    mkdir -p "$ZT_CACHE"
    exec 8>"$ZT_CACHE/.lock"
    flock 8
    if [ ! -f "$ZT_WINE_ROOT/.zt-made" ]; then
        echo "Making the Wine root in $ZT_WINE_ROOT (Debian unstable, a few minutes)..."
        rm -rf "$ZT_WINE_ROOT.new"
        debootstrap --variant=minbase --include="$(IFS=,; echo "${ZT_ROOT_PACKAGES[*]}")" sid \
            "$ZT_WINE_ROOT.new" http://deb.debian.org/debian >"$ZT_CACHE/debootstrap.log" 2>&1 ||
            { tail -n 20 "$ZT_CACHE/debootstrap.log" >&2; echo "debootstrap failed" >&2; exit 1; }
        rm -rf "$ZT_WINE_ROOT"
        mv "$ZT_WINE_ROOT.new" "$ZT_WINE_ROOT"
        date -u +%FT%TZ >"$ZT_WINE_ROOT/.zt-made"
    fi
    local missing=() pkg
    for pkg in "${ZT_ROOT_PACKAGES[@]}"; do
        chroot "$ZT_WINE_ROOT" dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' ||
            missing+=("$pkg")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Adding to the Wine root: ${missing[*]}"
        zt_in_root_apt install -y -qq --no-install-recommends "${missing[@]}"
    fi
    # The test files that this machine's CMake writes include its own modules by path: the root's
    # CTest reads them there.
    local modules
    modules=$(zt_cmake_root)
    if [ -n "$modules" ] && [ ! -f "$ZT_WINE_ROOT$modules/.zt-copied" ]; then
        mkdir -p "$ZT_WINE_ROOT$modules"
        cp -a "$modules/." "$ZT_WINE_ROOT$modules/"
        touch "$ZT_WINE_ROOT$modules/.zt-copied"
    fi
    flock -u 8
    exec 8>&-
    if [ ! -f "$ZT_WINE_ROOT/usr/lib/x86_64-linux-gnu/wine/i386-windows/kernel32.dll" ]; then
        echo "The Wine of $ZT_WINE_ROOT lacks its 32-bit modules (wine/i386-windows/): it cannot run" \
            "the 32-bit programs that ship. Remove that folder to have it made anew." >&2
        exit 1
    fi
    ZT_WINE_VERSION=$(cd / && zt_in_root /usr/bin/wine --version 2>/dev/null || echo unknown)
    case $ZT_WINE_VERSION in
    wine-10.*) ;;
    *) echo "warning: the Wine root holds $ZT_WINE_VERSION, not Wine 10" >&2 ;;
    esac
}

# This machine's CMake module folder, asked of CMake in script mode, which needs no compiler or
# make program (a fresh machine may have neither).
zt_cmake_root() {
    local script
    script=$(mktemp --suffix=.cmake)
    echo 'message("${CMAKE_ROOT}")' >"$script"
    cmake -P "$script" 2>&1
    rm -f "$script"
}

# apt-get inside the root (for packages that the list gained, and the emulated machine's kernel). The
# mirror may serve an archive whose Release file is past its validity date: it is still the archive
# that debootstrap made the root from.
zt_in_root_apt() {
    (cd / && DEBIAN_FRONTEND=noninteractive zt_in_root /usr/bin/apt-get -o Dpkg::Use-Pty=0 \
        -o Acquire::Check-Valid-Until=false "$@") \
        >"$ZT_CACHE/apt.log" 2>&1 || { tail -n 20 "$ZT_CACHE/apt.log" >&2; return 1; }
}

# Asks the kernel, without risk of a hang, whether it runs 32-bit code: a 64-bit process makes the
# 32-bit system call `int $0x80` (getpid). Kernels with IA-32 emulation off kill it.
zt_kernel_runs_32bit() {
    local probe=$ZT_CACHE/int80-probe
    if [ ! -x "$probe" ]; then
        mkdir -p "$ZT_CACHE"
        # Built with the clang of the set-up: a fresh machine may have no gcc. A probe that cannot be
        # built says nothing of the kernel, so the set-up stops rather than guess.
        printf '%s\n' 'int main(void) { long r; __asm__ volatile("int $0x80" : "=a"(r) : "a"(20L)); return r > 0 ? 0 : 1; }' |
            clang -x c -o "$probe.new" - && mv "$probe.new" "$probe" ||
            { echo "set-up: the kernel probe could not be built with clang" >&2 && exit 1; }
    fi
    timeout 10 "$probe" >/dev/null 2>&1
}

# Configures (once) and builds the tree: every target, or the targets named.
zt_build() {
    local toolchain="$ROOT/cmake/mingw-w64-i686.cmake"
    # A tree configured for another toolchain (an older layout had a 64-bit one) starts over.
    if [ -f "$BUILD/CMakeCache.txt" ] && ! grep -q "^CMAKE_TOOLCHAIN_FILE:.*=$toolchain\$" "$BUILD/CMakeCache.txt"; then
        rm -rf "$BUILD/CMakeCache.txt" "$BUILD/CMakeFiles" "$BUILD/build.ninja"
    fi
    if [ ! -f "$BUILD/build.ninja" ]; then
        cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
    fi
    local targets=()
    [ $# -eq 0 ] || targets=(--target "$@")
    cmake --build "$BUILD" -j "$(nproc)" "${targets[@]}"
}

# What a run of the whole job needs: the utility, the error module, the stand-in engine, the driver.
ZT_RUN_TARGETS=(ZtGnImcon zt_error_display zt_engine ZtDriver)

# Which way Windows programs run on this machine: "native" or "emulated" (ZT_EMULATED=1 forces it).
zt_choose_way() {
    if [ "${ZT_EMULATED:-0}" = 1 ]; then
        ZT_WAY=emulated
    elif zt_kernel_runs_32bit; then
        ZT_WAY=native
    else
        ZT_WAY=emulated
    fi
}

# Runs a command (a script of this tree, with its arguments) where Windows programs run: in the
# root here, or in the emulated machine. ZT_INSIDE=1 tells the script that it is there.
zt_run_inside() {
    case $ZT_WAY in
    native)
        zt_in_root /usr/bin/env PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 ZT_INSIDE=1 ZT_WAY=native \
            ZT_WAIT_SCALE="${ZT_WAIT_SCALE:-1}" "$@"
        ;;
    emulated)
        source "$ROOT/scripts/vm.sh"
        zt_vm_run "$@"
        ;;
    esac
}

zt_seconds_since() { echo $(($(date +%s) - $1)); }

# What the release needs besides the build (scripts/package and its tests): signing and verifying.
ZT_RELEASE_PACKAGES=(osslsigncode openssl ca-certificates git)
