#!/usr/bin/python3
"""Packs the portable zip: the folder's files with fixed dates and modes, so that the same
build gives the same zip. Usage: windows-zip.py PACKAGE_FOLDER ZIP"""
import os
import sys
import zipfile


def main():
    root, out = sys.argv[1], sys.argv[2]
    with zipfile.ZipFile(out + ".part", "w") as z:
        for folder, _, files in sorted(os.walk(root)):
            for name in sorted(files):
                path = os.path.join(folder, name)
                info = zipfile.ZipInfo(os.path.relpath(path, root), date_time=(2026, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                info.external_attr = 0o644 << 16
                with open(path, "rb") as f:
                    z.writestr(info, f.read(), compresslevel=9)
    os.replace(out + ".part", out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
