#!/usr/bin/env python3
"""Every language's catalogue holds exactly the texts the sources pass to Tr or mark with
ForTranslation: none missing, none left over, none empty, none twice.

Usage: check-catalogues.py SOURCE_DIR [--list]   (--list prints the texts, one a line)
"""
import os
import re
import sys

LITERAL = r'u"(?:[^"\\]|\\.)*"'
CALL = re.compile(r'\b(?:Tr|ForTranslation)\(\s*((?:' + LITERAL + r'\s*)+)\)')
ENTRY = re.compile(r'\{\s*((?:' + LITERAL + r'\s*)+),\s*((?:' + LITERAL + r'\s*)+)\}')
PIECE = re.compile(LITERAL)
FOLDERS = ("monitor", "persist", "shell", "platform", "app")
CATALOGUES = os.path.join("platform", "catalogues")


def joined(literals):
    """The literal's text as written in the source, adjacent pieces joined."""
    return "".join(p[2:-1] for p in PIECE.findall(literals))


def source_texts(src):
    texts = {}
    for folder in FOLDERS:
        for root, _, files in os.walk(os.path.join(src, folder)):
            if os.path.relpath(root, src).startswith(CATALOGUES):
                continue
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8") as f:
                    for m in CALL.finditer(f.read()):
                        texts.setdefault(joined(m.group(1)), os.path.relpath(path, src))
    return texts


def catalogue(path):
    with open(path, encoding="utf-8") as f:
        return [(joined(a), joined(b)) for a, b in ENTRY.findall(f.read())]


def main():
    src = sys.argv[1]
    texts = source_texts(src)
    if "--list" in sys.argv:
        for text in sorted(texts):
            print(text)
        return 0
    status = 0
    folder = os.path.join(src, CATALOGUES)
    names = sorted(n for n in os.listdir(folder) if n.endswith(".cpp"))
    if not names:
        print("no catalogue found")
        return 1
    for name in names:
        entries = catalogue(os.path.join(folder, name))
        seen = set()
        for english, translated in entries:
            if english in seen:
                print(f"{name}: {english!r} twice")
                status = 1
            seen.add(english)
            if not translated.strip():
                print(f"{name}: {english!r} has an empty translation")
                status = 1
            if english not in texts:
                print(f"{name}: {english!r} is no text of the program's")
                status = 1
        for english, where in sorted(texts.items()):
            if english not in seen:
                print(f"{name}: misses {english!r} ({where})")
                status = 1
    if status == 0:
        print(f"{len(names)} catalogues, each with all {len(texts)} texts")
    return status


if __name__ == "__main__":
    sys.exit(main())
