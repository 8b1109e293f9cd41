#!/usr/bin/env python3
"""Writes the release archive of a folder: first SHA256SUMS into the folder (the SHA-256 of each
other file, in the format that `sha256sum -c` reads, with CR LF line ends for Notepad), then a ZIP
archive of every file of the folder that depends on nothing but their names and bytes: entries in the
order of their names, each with the time of SOURCE_DATE_EPOCH, and no owner, permissions or other
extra fields of the machine that made it.

Usage: SOURCE_DATE_EPOCH=<seconds> archive.py FOLDER ARCHIVE
"""
import hashlib
import os
import sys
import time
import zipfile
from pathlib import Path

SUMS = "SHA256SUMS"
# ZIP times start in 1980 and count in local time without a zone; the archive states UTC.
EARLIEST_ZIP_TIME = (1980, 1, 1, 0, 0, 0)
MS_DOS = 0  # the system that made the entries: no Unix owner or permissions
ARCHIVE_ATTRIBUTE = 0x20  # the MS-DOS attributes of a plain file, as Windows writes them


def entry_time(epoch):
    return max(time.gmtime(epoch)[:6], EARLIEST_ZIP_TIME)


def write_sums(folder, names):
    lines = (f"{hashlib.sha256((folder / name).read_bytes()).hexdigest()}  {name}\r\n" for name in names)
    (folder / SUMS).write_bytes("".join(lines).encode("ascii"))


def write_archive(folder, names, archive, epoch):
    partial = archive.with_name(archive.name + ".part")
    with zipfile.ZipFile(partial, "w") as output:
        for name in names:
            entry = zipfile.ZipInfo(name, entry_time(epoch))
            entry.create_system = MS_DOS
            entry.external_attr = ARCHIVE_ATTRIBUTE
            entry.compress_type = zipfile.ZIP_DEFLATED
            output.writestr(entry, (folder / name).read_bytes(), compresslevel=9)
    os.replace(partial, archive)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    epoch = os.environ.get("SOURCE_DATE_EPOCH", "")
    if not epoch.isdigit():
        print("archive.py: SOURCE_DATE_EPOCH must hold the time of the archive's entries, in seconds",
              file=sys.stderr)
        return 2
    folder, archive = Path(sys.argv[1]), Path(sys.argv[2])
    if any(not path.is_file() for path in folder.iterdir()):
        print(f"archive.py: {folder} holds more than files", file=sys.stderr)
        return 1
    names = sorted(path.name for path in folder.iterdir() if path.name != SUMS)
    write_sums(folder, names)
    write_archive(folder, sorted(names + [SUMS]), archive, int(epoch))
    return 0


if __name__ == "__main__":
    sys.exit(main())
