#!/usr/bin/env bash
# The layer check must fail on each kind of include that breaks the rule, and pass the tree
# as it is. Each case adds one include to a copy of the logic and the platform.
set -euo pipefail
src=$1 check=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$src"/monitor "$src"/persist "$src"/shell "$src"/platform "$work"/
bash "$check" "$work" >/dev/null || { echo "the clean copy fails the check"; exit 1; }

cases=(
  'monitor/CheckCycle.cpp|#include "platform/posix/PosixFileSystem.h"'
  'persist/SettingsFile.cpp|#include "platform/html/Charset.h"'
  'shell/frmBrownhorn.cpp|#include "platform/sim/SimClock.h"'
  'monitor/PageVerdict.cpp|#include "platform/engines/qtnetwork/QtPageEngine.h"'
  'monitor/StatusLog.cpp|#include <QString>'
  'persist/SettingsRestore.cpp|#include <unistd.h>'
  'shell/frmAbout.h|#include "Text.h"'
  'platform/engines/PageLoad.cpp|#include <QByteArray>'
  'platform/desktop/ShellRequest.cpp|#include <windows.h>'
  'platform/Toolkit.h|#ifdef _WIN32'
  'platform/linux/ProcessLauncher.cpp|#include <QProcess>'
  'platform/engines/render/SettleRule.cpp|#include "monitor/PageVerdict.h"'
  'platform/html/Charset.cpp|#include "persist/SettingsFormat.h"'
  'platform/qt/QtToolkit.cpp|#include "shell/frmBrownhorn.h"'
)
failed=0
for c in "${cases[@]}"; do
  file=${c%%|*} line=${c#*|}
  cp "$src/$file" "$work/$file"
  printf '%s\n' "$line" >> "$work/$file"
  if bash "$check" "$work" >/dev/null; then
    echo "not caught: $line in $file"
    failed=1
  fi
  cp "$src/$file" "$work/$file"
done
exit $failed
