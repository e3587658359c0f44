"""Passes when COMMAND fails and says REASON: for a check that must reject what it is shown.
Usage: expect_rejected.py REASON COMMAND..."""
import subprocess
import sys


def main():
    reason, command = sys.argv[1], sys.argv[2:]
    run = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = run.stdout.decode(errors="replace")
    print(output, end="")
    if run.returncode == 0:
        print(f"expect_rejected: the command passed; expected it to fail with \"{reason}\"")
        return 1
    if reason not in output:
        print(f"expect_rejected: the command failed, but without \"{reason}\"")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
