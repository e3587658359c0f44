"""Runs a gtest program (under wine, or beside a server) with its XML report asked for, and
passes only when the report shows tests that ran, none failed, none in error, and the
command exited 0: wine can exit 0 for a program that never started (a DLL missing), and
a filter that matches nothing passes too.
Usage: with_report.py REPORT.xml COMMAND... (the report option goes after the last argument)"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ET


def verdict(report, status):
    try:
        suites = ET.parse(report).getroot()
    except (OSError, ET.ParseError) as e:
        return f"no test report ({e}), exit status {status}", False
    tests, failures, errors = (int(suites.get(k, 0)) for k in ("tests", "failures", "errors"))
    ok = tests > 0 and failures == 0 and errors == 0 and status == 0
    return f"{tests} tests, {failures} failed, {errors} errors, exit status {status}", ok


def main():
    report, command = os.path.abspath(sys.argv[1]), sys.argv[2:]
    if os.path.exists(report):
        os.remove(report)
    # wine maps the Unix root to drive Z:.
    status = subprocess.call(command + ["--gtest_output=xml:Z:" + report.replace("/", "\\")])
    line, ok = verdict(report, status)
    print(f"with_report: {os.path.basename(report)}: {line}")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
