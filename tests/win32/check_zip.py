"""The portable zip: both programs in a folder of their own beside a README that Notepad
shows in lines (CR LF). Usage: check_zip.py ZIP"""
import re
import sys
import zipfile


def main():
    z = zipfile.ZipFile(sys.argv[1])
    names = sorted(z.namelist())
    want = ["Brownhorn/README.txt", "Brownhorn/brownhorn-check.exe", "Brownhorn/brownhorn.exe"]
    readme = z.read("Brownhorn/README.txt") if "Brownhorn/README.txt" in names else b""
    problems = ([f"holds {names}, not {want}"] if names != want else []) + \
               (["README.txt has a line end other than CR LF"] if re.search(rb"(?<!\r)\n|\r(?!\n)", readme) else [])
    print("zip: " + ("; ".join(problems) if problems else "both programs and a CR LF README.txt"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
