#!/usr/bin/env python3
"""Pads a PE file with zero bytes to a multiple of 8 bytes and writes its header checksum again.

Authenticode pads a program to 8 bytes before it appends the signature, and removing the signature
keeps that padding: a program that is already padded comes back byte for byte.

Usage: pad_image.py FILE
"""
import struct
import sys

ALIGNMENT = 8
PE_HEADER_OFFSET = 0x3C  # where the DOS header keeps the offset of the PE signature
CHECKSUM_IN_OPTIONAL_HEADER = 64  # the same for PE32 and PE32+
SIGNATURE_AND_FILE_HEADER = 4 + 20


def checksum(image, checksum_offset):
    """The PE header checksum: the file's 16-bit words summed with carries folded in, the checksum
    field itself counted as zero, plus the file's length."""
    words = bytearray(image)
    words[checksum_offset:checksum_offset + 4] = bytes(4)
    if len(words) % 2:
        words.append(0)
    total = 0
    for (word,) in struct.iter_unpack("<H", words):
        total += word
        total = (total & 0xFFFF) + (total >> 16)
    return (total + len(image)) & 0xFFFFFFFF


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    path = sys.argv[1]
    with open(path, "rb") as file:
        image = bytearray(file.read())
    if image[:2] != b"MZ":
        print(f"{path}: not a PE file", file=sys.stderr)
        return 1
    (pe_offset,) = struct.unpack_from("<I", image, PE_HEADER_OFFSET)
    if image[pe_offset:pe_offset + 4] != b"PE\0\0":
        print(f"{path}: not a PE file", file=sys.stderr)
        return 1
    image += bytes(-len(image) % ALIGNMENT)
    checksum_offset = pe_offset + SIGNATURE_AND_FILE_HEADER + CHECKSUM_IN_OPTIONAL_HEADER
    struct.pack_into("<I", image, checksum_offset, checksum(image, checksum_offset))
    with open(path, "wb") as file:
        file.write(image)
    return 0


if __name__ == "__main__":
    sys.exit(main())
