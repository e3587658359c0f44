#!/bin/sh
# Stands in for systemd-run on machines without a manager: records its arguments beside
# itself, then runs the command after the first "--" as a scope would.
printf '%s\n' "$@" > "$0.args"
while [ $# -gt 0 ] && [ "$1" != "--" ]; do shift; done
shift
exec "$@"
