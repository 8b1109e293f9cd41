#!/usr/bin/env python3
"""Checks the built programs as files: that every program and library of the build (tests,
doubles and tools included) is built for the machine given, the subsystems of the executable (GUI)
and of its console companion ZtGnImcon.com (console), that the shipped files import none but the
system's known libraries (listed, each file's imports; a library that is not a known one is looked for
beside the program first, where anyone who can write that folder plants one), declare what
administrators' tools look for (terminal-server aware, ASLR, DEP, subsystem version 6.0), carry the
stack protector's guard (its failure routine linked in and called; with the symbols beside a program,
called from its code), and, for the two programs, that they set heap termination on corruption and
take the current folder out of the library search (they import HeapSetInformation and
SetDllDirectoryW), the exact export tables of the error module and of both engines
of the tests, the stand-in and the published-interface double (the engine's ten published entry
points, undecorated), and, on i386, that each of those entry points is stdcall: it returns with
`ret N`, N the bytes of its published parameters, as a caller that pushed them expects.

With --archive, checks a release archive (scripts/package): exactly the shipped files and
SHA256SUMS, in the order of their names, all with one time; SHA256SUMS holding the SHA-256 of each
other file as `sha256sum -c` reads it; the programs in it checked as above, signed exactly when the
archive's name says so (-firmado).

Usage: check_release.py BIN_DIR MACHINE [OBJDUMP]   (MACHINE: i386 or amd64; OBJDUMP: the
                                                      toolchain's objdump, for the i386 check)
       check_release.py --archive ZIP
Prints one line per finding and exits non-zero if any check fails.
"""
import hashlib
import re
import subprocess
import sys
import tempfile
import zipfile
from pathlib import Path

import pefile

ENGINE_EXPORTS = {
    "DbiInitFn", "DbiGetCurrSession", "DbiSetProp", "DbiOpenDatabaseList", "DbiGetNextRecord",
    "DbiCloseCursor", "DbiGetDatabaseDesc", "DbiOpenCfgInfoList", "DbiGetErrorString",
    "DbiGetErrorEntry",
}
ERROR_MODULE_EXPORTS = {"PGnMostrarError"}
# Bytes of parameters that each entry point takes off the stack (stdcall), from the published
# parameter lists: every parameter, words and enumerations included, occupies 4 bytes.
ENGINE_STACK_BYTES = {
    "DbiInitFn": 8, "DbiGetCurrSession": 4, "DbiSetProp": 12, "DbiOpenDatabaseList": 4,
    "DbiGetNextRecord": 16, "DbiCloseCursor": 4, "DbiGetDatabaseDesc": 8, "DbiOpenCfgInfoList": 20,
    "DbiGetErrorString": 8, "DbiGetErrorEntry": 12,
}
ERROR_MODULE_STACK_BYTES = {"PGnMostrarError": 20}
# How far to read an entry point's code for its return, and how many jumps to follow.
CODE_WINDOW = 4096
MAX_JUMPS = 4
SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "shell32.dll", "advapi32.dll",
    "version.dll", "ole32.dll", "oleaut32.dll", "oleacc.dll", "msvcrt.dll", "comdlg32.dll",
    "shlwapi.dll", "uxtheme.dll", "psapi.dll", "msimg32.dll",
}
# What the shipped programs may import: the system's known libraries (the KnownDLLs of every Windows
# that they start on), which are always mapped from the system's own folder. Any other library in the
# import table (version, msimg32, oleacc, comctl32...) is looked for beside the program first.
KNOWN_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "shell32.dll", "ole32.dll",
    "oleaut32.dll", "msvcrt.dll",
}
# The subsystem version of the oldest Windows that the programs start on.
SUBSYSTEM_VERSION = (6, 0)
# What each shipped program (not the DLL, which the program's own settings cover) calls first of all,
# from KERNEL32.
PROGRAM_START_CALLS = {"HeapSetInformation", "SetDllDirectoryW"}
# The stack protector's failure routine (libssp, linked statically) says this when a guard is broken;
# it is linked in only when code that checks a guard calls it.
STACK_PROTECTOR_TEXT = b"stack smashing detected"
STACK_PROTECTOR_FAIL = "___stack_chk_fail"
MACHINES = {"i386": 0x14C, "amd64": 0x8664}
GUI_SUBSYSTEM = 2
CONSOLE_SUBSYSTEM = 3
SUBSYSTEM_NAMES = {GUI_SUBSYSTEM: "a GUI program", CONSOLE_SUBSYSTEM: "a console program"}
# The subsystem of each shipped program.
SHIPPED_SUBSYSTEMS = {"ZtGnImcon.exe": GUI_SUBSYSTEM, "ZtGnImcon.com": CONSOLE_SUBSYSTEM}
# The header flags (DllCharacteristics) that the shipped programs declare.
SHIPPED_FLAGS = {"terminal-server aware": 0x8000, "ASLR (dynamic base)": 0x0040, "DEP (NX compatible)": 0x0100}
ARCHIVE_PROGRAMS = ("ZtError.dll", "ZtGnImcon.com", "ZtGnImcon.exe")
ARCHIVE_FILES = sorted(("LEAME.txt", "SHA256SUMS") + ARCHIVE_PROGRAMS)
SIGNED_SUFFIX = "-firmado.zip"
SUMS_LINE = re.compile(r"^([0-9a-f]{64})  (\S+)\r$")  # every line ends in CR LF


def import_table(pe):
    """Each imported DLL, as the file names it, with the names of the functions taken from it."""
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_IMPORT"]])
    return {entry.dll.decode(): {symbol.name.decode() for symbol in entry.imports if symbol.name}
            for entry in getattr(pe, "DIRECTORY_ENTRY_IMPORT", [])}


def imports(pe):
    return {dll.lower() for dll in import_table(pe)}


def export_addresses(pe):
    """Each named export and its virtual address."""
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_EXPORT"]])
    table = getattr(pe, "DIRECTORY_ENTRY_EXPORT", None)
    if not table:
        return {}
    base = pe.OPTIONAL_HEADER.ImageBase
    return {symbol.name.decode(): base + symbol.address for symbol in table.symbols if symbol.name}


INSTRUCTION = re.compile(r"^\s*([0-9a-f]+):\s+(?:[0-9a-f]{2} )+\s*(\S+)\s*(.*)$")


def stack_bytes_taken(path, address, objdump):
    """The bytes that the function at address takes off the stack when it returns (0 for a plain
    `ret`), read from its code up to its first return, following unconditional jumps that leave
    the code read so far (a tail call or a jump to a shared epilogue). None when no return is found.
    """
    for _ in range(MAX_JUMPS + 1):
        listing = subprocess.run(
            [objdump, "-d", "-w", f"--start-address={address:#x}",
             f"--stop-address={address + CODE_WINDOW:#x}", str(path)],
            check=True, capture_output=True, text=True).stdout
        jumped = False
        for line in listing.splitlines():
            found = INSTRUCTION.match(line)
            if not found:
                continue
            mnemonic, operands = found.group(2), found.group(3)
            if mnemonic.startswith("ret"):
                immediate = re.match(r"\$(0x[0-9a-f]+)", operands)
                return int(immediate.group(1), 16) if immediate else 0
            if mnemonic == "jmp":
                target = re.match(r"([0-9a-f]+)\b", operands)
                if target and not address <= int(target.group(1), 16) < int(found.group(1), 16):
                    address = int(target.group(1), 16)
                    jumped = True
                    break
        if not jumped:
            return None
    return None


def check_stack_bytes(path, pe, expected, objdump):
    """The entry points of path that do not take their published parameters off the stack."""
    failures = []
    addresses = export_addresses(pe)
    for name, size in sorted(expected.items()):
        if name not in addresses:
            continue  # the export table check reports it
        taken = stack_bytes_taken(path, addresses[name], objdump)
        if taken != size:
            shown = "no return found" if taken is None else f"ret {taken}"
            failures.append(f"{'/'.join(path.parts[-2:])}: {name} is not stdcall with {size} bytes of parameters ({shown})")
    return failures


def check_shipped_flags(path, pe):
    """The header flags that a shipped program lacks, and its subsystem version."""
    failures = []
    missing = [name for name, bit in SHIPPED_FLAGS.items() if not pe.OPTIONAL_HEADER.DllCharacteristics & bit]
    if missing:
        failures.append(f"{path.name}: not declared {', '.join(missing)}")
    version = (pe.OPTIONAL_HEADER.MajorSubsystemVersion, pe.OPTIONAL_HEADER.MinorSubsystemVersion)
    if version != SUBSYSTEM_VERSION:
        failures.append(f"{path.name}: subsystem version {version[0]}.{version[1]}, "
                        f"not {SUBSYSTEM_VERSION[0]}.{SUBSYSTEM_VERSION[1]}")
    return failures


def check_shipped_imports(path, pe):
    """Lists the imports of a shipped file; the libraries among them that are not known ones, and for a
    program the start-up calls that it does not import."""
    table = import_table(pe)
    print(f"{path.name} imports: {', '.join(sorted(table, key=str.lower))}")
    failures = []
    unknown = sorted(dll for dll in table if dll.lower() not in KNOWN_DLLS)
    if unknown:
        failures.append(f"{path.name}: imports libraries that are not known system libraries, looked for "
                        f"beside the program first: {', '.join(unknown)}")
    if path.suffix.lower() in (".exe", ".com"):
        kernel = next((names for dll, names in table.items() if dll.lower() == "kernel32.dll"), set())
        missing = sorted(PROGRAM_START_CALLS - kernel)
        if missing:
            failures.append(f"{path.name}: does not call {', '.join(missing)} (not imported)")
    return failures


def stack_protector_calls(path, objdump):
    """How many calls the program's code makes to the stack protector's failure routine, found by the
    symbols of its .debug file beside it; None when there is no such file."""
    debug = path.with_name(path.name + ".debug")
    if not debug.is_file():
        return None
    symbols = subprocess.run([objdump, "-t", str(debug)], check=True, capture_output=True, text=True).stdout
    found = re.search(r"\(sec\s+(\d+)\).*\s0x([0-9a-f]+) " + re.escape(STACK_PROTECTOR_FAIL) + r"$", symbols,
                      re.MULTILINE)
    if not found:
        return 0
    pe = pefile.PE(str(path), fast_load=True)
    section = pe.sections[int(found.group(1)) - 1]
    address = pe.OPTIONAL_HEADER.ImageBase + section.VirtualAddress + int(found.group(2), 16)
    listing = subprocess.run([objdump, "-d", "-w", str(path)], check=True, capture_output=True, text=True).stdout
    return len(re.findall(rf"\scall\s+(?:0x)?{address:x}\b", listing))


def check_stack_protector(path, objdump):
    """Whether a shipped program carries the stack protector: its failure routine is linked in, and, when
    the program's symbols lie beside it, its code calls that routine."""
    if STACK_PROTECTOR_TEXT not in path.read_bytes():
        return [f"{path.name}: no stack protector (its failure routine is not linked in)"]
    calls = stack_protector_calls(path, objdump) if objdump else None
    if calls == 0:
        return [f"{path.name}: no stack protector (no code calls {STACK_PROTECTOR_FAIL})"]
    if calls is not None:
        print(f"{path.name}: its code calls {STACK_PROTECTOR_FAIL} from {calls} places")
    return []


def is_signed(pe):
    """Whether the file carries an Authenticode signature (a certificate table)."""
    security = pe.OPTIONAL_HEADER.DATA_DIRECTORY[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_SECURITY"]]
    return security.VirtualAddress != 0 and security.Size != 0


def check(path, machine, exported=None, subsystem=None, stack_bytes=None, objdump=None, shipped=False,
          signed=None):
    """The failures found in one file. subsystem: the one it must have (None: any); shipped: a file of
    the release, with its header flags; signed: whether it must carry a signature (None: either)."""
    if not path.is_file():
        return [f"{path}: missing"]
    failures = []
    pe = pefile.PE(str(path), fast_load=True)
    if pe.FILE_HEADER.Machine != MACHINES[machine]:
        failures.append(f"{path.name}: machine 0x{pe.FILE_HEADER.Machine:04X}, not {machine}")
    if subsystem is not None and pe.OPTIONAL_HEADER.Subsystem != subsystem:
        failures.append(f"{path.name}: subsystem {pe.OPTIONAL_HEADER.Subsystem}, not {SUBSYSTEM_NAMES[subsystem]}")
    foreign = sorted(imports(pe) - SYSTEM_DLLS)
    if foreign:
        failures.append(f"{path.name}: imports more than system DLLs: {', '.join(foreign)}")
    if exported is not None:
        names = set(export_addresses(pe))
        if names != exported:
            failures.append(f"{path.name}: exports {sorted(names)}, expected exactly {sorted(exported)}")
    if stack_bytes is not None and machine == "i386" and objdump:
        failures += check_stack_bytes(path, pe, stack_bytes, objdump)
    if shipped:
        failures += check_shipped_flags(path, pe)
        failures += check_shipped_imports(path, pe)
        failures += check_stack_protector(path, objdump)
    if signed is not None and is_signed(pe) != signed:
        failures.append(f"{path.name}: {'not ' if signed else ''}signed")
    return failures


def check_machine(bin_dir, machine):
    """Every program and library built (tests, doubles, probes, tools) is for machine."""
    failures = []
    for path in sorted(p for p in bin_dir.rglob("*") if p.suffix.lower() in (".exe", ".com", ".dll") and p.is_file()):
        found = pefile.PE(str(path), fast_load=True).FILE_HEADER.Machine
        if found != MACHINES[machine]:
            failures.append(f"{path.relative_to(bin_dir)}: machine 0x{found:04X}, not {machine}")
    return failures


def check_sums(contents):
    """The failures of SHA256SUMS against the other files of the archive (name -> bytes)."""
    failures = []
    listed = {}
    for line in contents["SHA256SUMS"].decode("ascii", "replace").split("\n")[:-1]:
        found = SUMS_LINE.match(line)
        if not found or found.group(2) in listed:
            failures.append(f"SHA256SUMS: line {line!r} is not one new 'hash  name' ending in CR LF")
            continue
        listed[found.group(2)] = found.group(1)
    others = {name: data for name, data in contents.items() if name != "SHA256SUMS"}
    if set(listed) != set(others):
        failures.append(f"SHA256SUMS: lists {sorted(listed)}, the archive holds {sorted(others)}")
    for name, digest in sorted(listed.items()):
        if name in others and hashlib.sha256(others[name]).hexdigest() != digest:
            failures.append(f"SHA256SUMS: {name} has another SHA-256")
    return failures


def check_archive(archive):
    """The failures found in a release archive and the programs in it."""
    failures = []
    with zipfile.ZipFile(archive) as opened:
        entries = opened.infolist()
        names = [entry.filename for entry in entries]
        if names != ARCHIVE_FILES:
            failures.append(f"{archive.name}: holds {names}, expected exactly {ARCHIVE_FILES} in this order")
        if len({entry.date_time for entry in entries}) > 1:
            failures.append(f"{archive.name}: the entries' times differ")
        contents = {name: opened.read(name) for name in names}
    if "SHA256SUMS" in contents:
        failures += check_sums(contents)
    signed = archive.name.endswith(SIGNED_SUFFIX)
    with tempfile.TemporaryDirectory() as unpacked:
        for name in ARCHIVE_PROGRAMS:
            if name in contents:
                path = Path(unpacked) / name
                path.write_bytes(contents[name])
                exported = ERROR_MODULE_EXPORTS if name == "ZtError.dll" else None
                failures += check(path, "i386", exported=exported, subsystem=SHIPPED_SUBSYSTEMS.get(name),
                                  shipped=True, signed=signed)
    return failures


def main_archive(archive):
    failures = check_archive(Path(archive))
    for failure in failures:
        print("FAILED:", failure)
    print(f"{archive}: {'failed' if failures else 'passed'}")
    return 1 if failures else 0


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--archive":
        return main_archive(sys.argv[2])
    if len(sys.argv) not in (3, 4) or sys.argv[2] not in MACHINES:
        print(__doc__)
        return 2
    bin_dir, machine = Path(sys.argv[1]), sys.argv[2]
    objdump = sys.argv[3] if len(sys.argv) == 4 else None
    engine = {"exported": ENGINE_EXPORTS, "stack_bytes": ENGINE_STACK_BYTES, "objdump": objdump}
    files = [
        check(bin_dir / "ZtGnImcon.exe", machine, subsystem=GUI_SUBSYSTEM, objdump=objdump, shipped=True),
        check(bin_dir / "ZtGnImcon.com", machine, subsystem=CONSOLE_SUBSYSTEM, objdump=objdump, shipped=True),
        check(bin_dir / "ZtError.dll", machine, exported=ERROR_MODULE_EXPORTS,
              stack_bytes=ERROR_MODULE_STACK_BYTES, objdump=objdump, shipped=True),
        check(bin_dir / "engine" / "IDAPI32.DLL", machine, **engine),
        check(bin_dir / "published-engine" / "IDAPI32.DLL", machine, **engine),
    ]
    files.append(check_machine(bin_dir, machine))
    for failure in (failure for found in files for failure in found):
        print("FAILED:", failure)
    failed = sum(1 for found in files if found)
    print(f"{len(files) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
