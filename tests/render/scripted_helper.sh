#!/bin/sh
# A render helper that gives, as its one result line, the result it is told to give.
printf '%s\n' "$BROWNHORN_SCRIPTED_RESULT"
