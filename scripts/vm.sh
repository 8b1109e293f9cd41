# The emulated machine, for kernels that run no 32-bit code (sourced by scripts/setup.sh when needed).
#
# qemu-system-x86_64 under software emulation (no KVM: such a kernel is itself a guest) boots
# Debian unstable's own kernel, whose IA-32 emulation is on, with a disk image of the Wine root as
# its root file system, and sees the work tree at the same path over 9p. Its first process runs one
# command of the tree and powers the machine off; the command's output comes out on the serial
# console, its exit status in a file of the build.
#
# Kept beside the root and made again only when the root changed: the kernel package, installed in
# the root (so the machine finds its modules there), and the image. The machine's Wine prefix lives
# on the image's own disk (a prefix on 9p starts about three times slower).

ZT_VM=$ZT_CACHE/vm
ZT_VM_IMAGE=$ZT_VM/root.img
ZT_VM_PREFIXES=/var/lib/zt

# The emulated machine's first process: the basic file systems, the work tree over 9p, then the
# command that the host left in the build, its status written back beside it.
zt_vm_guest_init() {
    cat <<'EOF'
#!/bin/bash
mountpoint -q /proc || mount -t proc proc /proc
mountpoint -q /sys || mount -t sysfs sys /sys
mountpoint -q /dev || mount -t devtmpfs dev /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /tmp
mount -t tmpfs tmpfs /run
mount -o remount,rw /
for arg in $(cat /proc/cmdline); do
    case $arg in zt.tree=*) tree=${arg#zt.tree=} ;; zt.run=*) run=${arg#zt.run=} ;; esac
done
modprobe 9pnet_virtio && modprobe 9p
mkdir -p "$tree"
if mount -t 9p -o trans=virtio,version=9p2000.L,msize=1048576,cache=loose zttree "$tree"; then
    ( cd "$tree" && exec /bin/bash "$run" ) </dev/null >/dev/console 2>&1
    echo $? >"$run.status"
else
    echo "the emulated machine could not mount the work tree" >/dev/console
fi
sync
echo o >/proc/sysrq-trigger
sleep 60
EOF
}

# Installs the kernel in the root and makes the image, when they are missing or older than the root.
zt_vm_need() {
    zt_need_packages qemu-system-x86 e2fsprogs
    mkdir -p "$ZT_VM"
    exec 8>"$ZT_CACHE/.lock"
    flock 8
    if ! ls "$ZT_WINE_ROOT"/boot/vmlinuz-* >/dev/null 2>&1; then
        echo "Installing Debian's kernel in the Wine root, for the emulated machine..."
        zt_in_root_apt update -qq
        zt_in_root_apt install -y -qq --no-install-recommends linux-image-amd64 initramfs-tools kmod
    fi
    local init=$ZT_WINE_ROOT/usr/local/sbin/zt-guest-init
    if ! cmp -s <(zt_vm_guest_init) "$init"; then
        zt_vm_guest_init >"$init"
        chmod 755 "$init"
    fi
    # The image is the root as it is now; a change of package or of the first process makes it anew
    # (and with it the machine's prefix, which takes about a minute to make again).
    if [ ! -f "$ZT_VM_IMAGE" ] || [ "$ZT_WINE_ROOT/var/lib/dpkg/status" -nt "$ZT_VM_IMAGE" ] ||
        [ "$init" -nt "$ZT_VM_IMAGE" ] || [ "$ZT_WINE_ROOT/.zt-made" -nt "$ZT_VM_IMAGE" ]; then
        echo "Making the emulated machine's disk from the Wine root..."
        local size_mb
        size_mb=$(($(du -sm "$ZT_WINE_ROOT" | cut -f1) + 4096))
        rm -f "$ZT_VM_IMAGE.new"
        mke2fs -q -t ext4 -L zt-root -d "$ZT_WINE_ROOT" "$ZT_VM_IMAGE.new" "${size_mb}M"
        mv "$ZT_VM_IMAGE.new" "$ZT_VM_IMAGE"
    fi
    flock -u 8
    exec 8>&-
}

# Runs a command of the tree in the emulated machine and returns its status.
zt_vm_run() {
    case $BUILD in "$ROOT"/*) ;; *)
        echo "the emulated machine sees only the work tree: ZT_BUILD_DIR must lie inside $ROOT" >&2
        return 1
        ;;
    esac
    zt_vm_need
    local kernel initrd run=$BUILD/vm/run.sh
    kernel=$(ls "$ZT_WINE_ROOT"/boot/vmlinuz-* | sort -V | tail -n 1)
    initrd=$(ls "$ZT_WINE_ROOT"/boot/initrd.img-* | sort -V | tail -n 1)
    mkdir -p "$BUILD/vm"
    rm -f "$run.status"
    {
        echo "export LANG=C.UTF-8 PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root"
        echo "export ZT_INSIDE=1 ZT_WAY=emulated ZT_PREFIX_DIR=$ZT_VM_PREFIXES ZT_WAIT_SCALE=${ZT_WAIT_SCALE:-3}"
        local name
        for name in ZT_BUILD_DIR CI ZT_GTEST_FILTER; do
            [ -z "${!name:-}" ] || printf 'export %s=%q\n' "$name" "${!name}"
        done
        printf 'cd %q && exec' "$PWD"
        printf ' %q' "$@"
        echo
    } >"$run"
    # One machine at a time boots from the image: a second run waits for the first.
    exec 9>"$ZT_VM/.running"
    flock 9
    echo "Booting the emulated machine (software x86-64, Debian's kernel $(basename "$kernel" | sed 's/vmlinuz-//'))..."
    # The default CPU model: with -cpu max the kernel kills every Wine process (an oops at iretq).
    # Each of the two processors emulated on a thread of its own: CTest runs two tests at a time in
    # there, and the two halves of the end-to-end tests at the same time.
    timeout --foreground "${ZT_VM_TIMEOUT:-4800}" qemu-system-x86_64 \
        -accel tcg,thread=multi -smp 2 -m 6144 -no-reboot \
        -display none -monitor none -serial stdio \
        -kernel "$kernel" -initrd "$initrd" \
        -append "console=ttyS0 root=/dev/vda rootfstype=ext4 rw quiet loglevel=3 panic=-1 init=/usr/local/sbin/zt-guest-init zt.tree=$ROOT zt.run=$run" \
        -drive file="$ZT_VM_IMAGE",if=virtio,format=raw,cache=unsafe \
        -virtfs local,path="$ROOT",mount_tag=zttree,security_model=passthrough,id=zttree \
        -nic none </dev/null || true
    flock -u 9
    exec 9>&-
    if [ ! -f "$run.status" ]; then
        echo "the emulated machine ended without the command's status" >&2
        return 1
    fi
    return "$(cat "$run.status")"
}
