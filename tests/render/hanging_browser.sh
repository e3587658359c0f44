#!/bin/sh
# A browser that never answers on its pipe, and leaves a child of its own behind.
sleep 600 &
sleep 600
