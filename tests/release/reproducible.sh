#!/usr/bin/env bash
# The release archive is the commit's: two clean clones of the commit checked out here, in folders of
# different names and depths, each packaged by its own scripts/package with SOURCE_DATE_EPOCH unset,
# give the same bytes: the archive, and the programs and their symbol files (.debug) in each build.
# The first clone's programs are built first as scripts/test builds them, and packaged after: a tree
# built by the tests gives the same archive. The archive's entries carry the commit's time; it passes
# the release check.
#
# Usage: reproducible.sh WORK_DIR
# Leaves the clones, built and packaged, in WORK_DIR/first and WORK_DIR/second (signed.sh uses them).
# Needs no network. Exits non-zero on any difference.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
[ $# -eq 1 ] || { echo "usage: reproducible.sh WORK_DIR" >&2 && exit 2; }
work=$1
commit=$(git -C "$ROOT" rev-parse HEAD)
epoch=$(git -C "$ROOT" log -1 --format=%ct)
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

rm -rf "$work"
mkdir -p "$work"
declare -A clone=([first]="$work/uno/ZtGnImcon" [second]="$work/segunda/copia en otra carpeta/zt")
for which in first second; do
    git clone -q --no-checkout "$ROOT" "${clone[$which]}"
    git -C "${clone[$which]}" checkout -q --detach "$commit"
    ln -s "${clone[$which]}" "$work/$which"
    if [ "$which" = first ]; then
        (cd "${clone[$which]}" && env -u SOURCE_DATE_EPOCH -u ZT_BUILD_DIR \
            bash -c 'set -euo pipefail && source scripts/setup.sh && zt_build ZtGnImcon ZtGnImcon_com zt_error_display') >"$work/built-first.log" 2>&1 ||
            { tail -n 30 "$work/built-first.log" && echo "FAILED: the build of the first clone" && exit 1; }
    fi
    echo "packaging $commit in ${clone[$which]}"
    (cd "${clone[$which]}" && env -u SOURCE_DATE_EPOCH -u ZT_BUILD_DIR scripts/package) \
        >"$work/$which.log" 2>&1 || { tail -n 30 "$work/$which.log" && echo "FAILED: scripts/package" && exit 1; }
done

archives=()
for which in first second; do
    found=("$work/$which"/build-i686/package/*.zip)
    [ ${#found[@]} -eq 1 ] || fail "$which: not one archive: ${found[*]}"
    archives+=("${found[0]}")
done
cmp "${archives[0]}" "${archives[1]}" || fail "the two archives differ"
for file in ZtGnImcon.exe ZtGnImcon.exe.debug ZtGnImcon.com ZtGnImcon.com.debug ZtError.dll ZtError.dll.debug; do
    cmp "$work/first/build-i686/bin/$file" "$work/second/build-i686/bin/$file" || fail "$file differs"
done
for which in first second; do
    ! grep -l -a -F "${clone[$which]}" "$work/$which/build-i686/bin/"ZtE* "$work/$which/build-i686/bin/"ZtG* ||
        fail "$which: a program holds the path of its sources"
done

# Each entry's time is the commit's (ZIP counts in two-second steps).
/usr/bin/python3 - "${archives[0]}" "$epoch" <<'PYTHON' || fail "the archive's entries do not carry the commit's time"
import sys, time, zipfile
expected = time.gmtime(int(sys.argv[2]) // 2 * 2)[:6]
found = {entry.date_time for entry in zipfile.ZipFile(sys.argv[1]).infolist()}
print("entry times:", sorted(found), "commit:", expected)
sys.exit(0 if found == {expected} else 1)
PYTHON
/usr/bin/python3 "$ROOT/tests/release/check_release.py" --archive "${archives[0]}" || fail "release check of the archive"

echo "$(sha256sum "${archives[0]}" | cut -d' ' -f1)  $(basename "${archives[0]}") (commit $commit)"
[ "$failures" -eq 0 ] || { echo "$failures failed" && exit 1; }
echo "the same bytes from both clones"
