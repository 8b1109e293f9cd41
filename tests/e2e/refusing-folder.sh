#!/usr/bin/env bash
# A folder that refuses new files, for real: an empty folder mounted read-only as the test prefix's
# C:\zentor\version while the one end-to-end test that needs it runs under Wine. Needs the right to
# mount (root); skips otherwise.
#   refusing-folder.sh <emulator> <e2e_tests.exe> <scratch folder>
set -euo pipefail
emulator=$1 program=$2 dir=$3
target=$WINEPREFIX/drive_c/zentor/version
mkdir -p "$dir" "$target"
if ! mount --bind "$dir" "$target" 2>/dev/null; then
    echo "skipped: cannot mount here"
    exit 77
fi
# Lazily: a process of Wine that still holds the folder does not keep it read-only for the next tests.
trap 'umount -l "$target"' EXIT
if ! mount -o remount,bind,ro "$target" 2>/dev/null; then
    echo "skipped: cannot make the mount read-only here"
    exit 77
fi
"$emulator" "$program" --gtest_filter=UnattendedTest.AFolderThatRefusesNewFilesEndsTheDryRunAsTheImportWith5 \
    </dev/null | tee "$dir.out"
# The test skips itself when the folder takes new files: here that is a failure.
! grep -q "SKIPPED" "$dir.out"
