#!/usr/bin/python3
"""Makes an import library that loads DLL at the first call into it instead of at start,
with every function of the system's import library: loaded after the program has told
the loader to look in System32 only, a same-named DLL beside it is never taken, on a
Windows without dependent load flags or under wine too.

Usage: delay-import-lib.py DLL SYSTEM_IMPORT_LIB NM DLLTOOL OUT
"""
import os
import subprocess
import sys


def main():
    dll, system_lib, nm, dlltool, out = sys.argv[1:6]
    listing = subprocess.run([nm, system_lib], capture_output=True, text=True, check=True).stdout
    names = sorted({line.split()[-1][len("__imp_"):] for line in listing.splitlines()
                    if line.split()[-1:] and line.split()[-1].startswith("__imp_")})
    if not names:
        sys.exit(f"{system_lib}: no functions")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    definition = out + ".def"
    with open(definition, "w") as f:
        f.write(f"LIBRARY {dll}\nEXPORTS\n" + "".join(f"  {n}\n" for n in names))
    subprocess.run([dlltool, "--input-def", definition, "--dllname", dll, "--output-delaylib", out], check=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
