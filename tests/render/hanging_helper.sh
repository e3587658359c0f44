#!/bin/sh
# A render helper that never answers, and leaves a child of its own behind.
sleep 600 &
sleep 600
