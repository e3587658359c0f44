#!/usr/bin/env python3
"""Runs one scenario file through brownhorn-scenario in a fresh folder and checks it.

Lines of a scenario are the driver's commands; directives ride on comment lines, which
the driver skips:
  #setup NAME "JSON text"      a file written into the folder before the run (UTF-8)
  #setuphex NAME HEX           the same, from hex bytes
  #> {JSON}                    a later output line holds this object (a subset match)
  #>> {JSON}                   the very next output line after the last match holds it
  #never {JSON}                no output line at all holds it
  #file NAME "JSON text"       after the run the file holds exactly this text (UTF-8)
  #filehex NAME HEX            ... exactly these bytes
  #exit N                      the driver's exit status (0 unless given)
  # text                       a comment: "#" alone or followed by a space
Any other word after "#" is a mistake, not a comment, and so is a file with no
expectation at all: both fail before the driver runs.

Usage: run_scenario.py [--wine[=WINE]] [--output FILE] [--same-as FILE] DRIVER SCENARIO
  --wine          DRIVER is a Windows .exe, run under wine (or WINE, a wine of one's own)
                  with the folder as a Z: path
  --output FILE   the driver's output, byte for byte, with the folder written as <DIR>
                  and the system's separator after it as <SEP>, to compare builds
  --same-as FILE  ... and that output must be FILE's, byte for byte (another build's --output)
"""
import difflib
import json
import subprocess
import sys
import tempfile
from pathlib import Path


def holds(actual, expected):
    if isinstance(expected, dict):
        return isinstance(actual, dict) and all(
            k in actual and holds(actual[k], v) for k, v in expected.items())
    if isinstance(expected, list):
        return isinstance(actual, list) and len(actual) == len(expected) and all(
            holds(a, e) for a, e in zip(actual, expected))
    return actual == expected and type(actual) == type(expected)


def folder_as_driver_sees_it(folder, wine):
    # wine maps the Unix root to drive Z:.
    return "Z:" + folder.replace("/", "\\") if wine else folder


def without_folder(output, folder, wine):
    shown = json.dumps(folder, ensure_ascii=False)[1:-1].encode("utf-8")
    # Only the system's own separator becomes <SEP>, so a wrong one still shows.
    separator = b"\\\\" if wine else b"/"
    return output.replace(shown + separator, b"<DIR><SEP>").replace(shown, b"<DIR>")


def main():
    args = sys.argv[1:]
    wine, output_file, same_as = None, None, None
    while args and args[0].startswith("--"):
        option = args.pop(0)
        if option == "--wine" or option.startswith("--wine="):
            wine = option.partition("=")[2] or "wine"
        elif option == "--output":
            output_file = Path(args.pop(0))
        elif option == "--same-as":
            same_as = Path(args.pop(0))
        else:
            sys.exit(f"unknown option {option}")
    driver, scenario = args[0], Path(args[1])
    if wine and not driver.endswith(".exe"):
        # wine runs a Unix program too, and reports success whatever it did.
        sys.exit(f"--wine runs only a .exe, not {driver}")
    text = scenario.read_text(encoding="utf-8")
    checks, never, files, setup, want_exit, exit_given = [], [], [], [], 0, False
    for number, line in enumerate(text.splitlines(), 1):
        if not line.startswith("#"):
            continue
        word, _, rest = line.partition(" ")
        if word == "#":
            continue
        if word in ("#>", "#>>"):
            checks.append((word == "#>>", json.loads(rest), number))
        elif word == "#never":
            never.append((json.loads(rest), number))
        elif word in ("#file", "#filehex", "#setup", "#setuphex"):
            name, _, value = rest.partition(" ")
            data = bytes.fromhex(value) if word.endswith("hex") else json.loads(value).encode("utf-8")
            (setup if word.startswith("#setup") else files).append((name, data, number))
        elif word == "#exit":
            want_exit, exit_given = int(rest), True
        else:
            print(f"{scenario}:{number}: unknown directive {word}", file=sys.stderr)
            return 1
    if not (checks or never or files or exit_given):
        print(f"{scenario}: no expectation", file=sys.stderr)
        return 1

    failures = []
    # A folder name beyond ASCII, so each build shows that any folder works.
    with tempfile.TemporaryDirectory(prefix="brownhorn-sc\u00e9nario-") as folder:
        for name, data, _ in setup:
            Path(folder, name).write_bytes(data)
        shown = folder_as_driver_sees_it(folder, wine)
        command = [wine, driver, shown] if wine else [driver, shown]
        run = subprocess.run(command, input=text.encode("utf-8"),
                             capture_output=True, timeout=120 if wine else 60)
        comparable = without_folder(run.stdout, shown, wine)
        if output_file:
            output_file.write_bytes(comparable)
        if same_as:
            other = same_as.read_bytes() if same_as.exists() else None
            if other is None:
                failures.append(f"no output of the other build at {same_as}")
            elif other != comparable:
                diff = difflib.unified_diff(other.decode("utf-8", "replace").splitlines(),
                                            comparable.decode("utf-8", "replace").splitlines(),
                                            str(same_as), "this run", lineterm="", n=1)
                failures.append("the output differs from the other build's:\n" + "\n".join(list(diff)[:40]))
        out = run.stdout.decode("utf-8").splitlines()
        parsed = []
        for line in out:
            try:
                parsed.append(json.loads(line))
            except json.JSONDecodeError:
                failures.append(f"output is not JSON: {line}")
        if run.returncode != want_exit:
            failures.append(f"exit status {run.returncode}, expected {want_exit}")
        at = 0
        for strict, expected, number in checks:
            if strict:
                found = at < len(parsed) and holds(parsed[at], expected)
                found_at = at if found else None
            else:
                found_at = next((i for i in range(at, len(parsed)) if holds(parsed[i], expected)), None)
            if found_at is None:
                failures.append(f"line {number}: expected {json.dumps(expected)} "
                                f"{'next' if strict else 'later'} (after output line {at})")
                break
            at = found_at + 1
        for expected, number in never:
            if any(holds(p, expected) for p in parsed):
                failures.append(f"line {number}: {json.dumps(expected)} appeared")
        for name, data, number in files:
            path = Path(folder, name)
            got = path.read_bytes() if path.exists() else None
            if got != data:
                failures.append(f"line {number}: {name} holds {got!r}, expected {data!r}")
    if failures:
        print("\n".join(out))
        print(run.stderr.decode("utf-8", "replace"), file=sys.stderr)
        print("\n".join(failures), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
