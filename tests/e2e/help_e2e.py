#!/usr/bin/python3
"""brownhorn --help and its refusals of a command line in each language: no sentence left
in English, the options as they are, and English when the locale names no language of ours.

Usage: help_e2e.py --program BROWNHORN
"""
import argparse
import os
import subprocess
import sys

COLUMN = 23  # where an option's help starts


def run(program, lang, *args):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_") and k != "LANG"}
    env.update({"LANG": lang, "QT_QPA_PLATFORM": "offscreen"})
    env.pop("DISPLAY", None)
    return subprocess.run([program, *args], env=env, capture_output=True, timeout=60)


def help_text(program, lang):
    done = run(program, lang, "--help")
    assert done.returncode == 0, (lang, done.returncode, done.stderr)
    return done.stdout.decode("utf-8")


# Refused before any window or folder is touched.
REFUSED = (["--no-time"], ["--headless", "--show-settings"], ["--autostart"])


def refusal(program, lang, args):
    done = run(program, lang, *args)
    assert done.returncode == 2, (lang, args, done.returncode, done.stderr)
    return done.stderr.decode("utf-8")


def prose(line):
    """The words of a line: an option's help, or the whole of any other line."""
    if line.startswith("  -"):
        # A long option stands alone, its help on the next line.
        return line[COLUMN:].strip() if line[COLUMN - 2 : COLUMN] == "  " else ""
    return line.strip()


def options(text):
    return [line.split()[0] for line in text.splitlines() if line.startswith("  -")]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    program = parser.parse_args().program
    english = help_text(program, "C.UTF-8")
    assert english.startswith("usage: brownhorn"), english
    assert help_text(program, "fr_FR.UTF-8") == english
    failures = []
    for lang in ("uk_UA.UTF-8", "es_ES.UTF-8"):
        shown = help_text(program, lang)
        if options(shown) != options(english):
            failures.append(f"{lang}: options {options(shown)} != {options(english)}")
        for line in english.splitlines():
            words = prose(line)
            if words and words in shown:
                failures.append(f"{lang}: still English: {words!r}")
        for args in REFUSED:
            said = refusal(program, lang, args)
            for line in refusal(program, "C.UTF-8", args).splitlines():
                words = line.removeprefix("brownhorn: ")
                if words in said:
                    failures.append(f"{lang}: {' '.join(args)}: still English: {words!r}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
