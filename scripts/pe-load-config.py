#!/usr/bin/python3
"""Points a PE's load configuration directory at its `_load_config_used` symbol, which
Debian's GNU ld (2.40) leaves unset, or prints the DependentLoadFlags an exe carries.

Usage: pe-load-config.py set EXE NM     (NM: the target's nm, to find the symbol)
       pe-load-config.py show EXE        (prints the flags as hex, or "none")
       pe-load-config.py check EXE FLAGS (fails unless the exe carries exactly FLAGS)
"""
import struct
import subprocess
import sys

LOAD_CONFIG = 10
DEPENDENT_LOAD_FLAGS = 0x4E  # in the 64-bit directory


def headers(data):
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        sys.exit("not a PE file")
    sections, optional_size = struct.unpack_from("<H", data, pe + 6)[0], struct.unpack_from("<H", data, pe + 20)[0]
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x20B:
        sys.exit("not a 64-bit PE file")
    table = optional + optional_size
    return optional, [struct.unpack_from("<8sIIII", data, table + 40 * i) for i in range(sections)]


def directory_at(optional):
    return optional + 112 + 8 * LOAD_CONFIG


def file_offset(sections, rva):
    for _, size, address, raw_size, raw in sections:
        if address <= rva < address + max(size, raw_size):
            return raw + rva - address
    return None


def main():
    command, path = sys.argv[1], sys.argv[2]
    data = bytearray(open(path, "rb").read())
    optional, sections = headers(data)
    if command in ("show", "check"):
        rva, size = struct.unpack_from("<II", data, directory_at(optional))
        offset = file_offset(sections, rva) if rva else None
        flags = ("none" if offset is None or size < DEPENDENT_LOAD_FLAGS + 2
                 else hex(struct.unpack_from("<H", data, offset + DEPENDENT_LOAD_FLAGS)[0]))
        if command == "show":
            print(flags)
            return 0
        print(f"{path}: dependent load flags {flags}, expected {sys.argv[3]}")
        return 0 if flags == sys.argv[3] else 1
    symbols = subprocess.run([sys.argv[3], path], capture_output=True, text=True, check=True).stdout
    address = next((int(line.split()[0], 16) for line in symbols.splitlines()
                    if line.split()[-1:] == ["_load_config_used"]), None)
    if address is None:
        sys.exit(f"{path}: no _load_config_used")
    rva = address - struct.unpack_from("<Q", data, optional + 24)[0]
    offset = file_offset(sections, rva)
    size = struct.unpack_from("<I", data, offset)[0]
    struct.pack_into("<II", data, directory_at(optional), rva, size)
    open(path, "wb").write(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
