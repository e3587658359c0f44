#!/usr/bin/env bash
# Builds the Windows programs and runs the Qt-free suite under wine: every test program,
# every scenario file (compared with the Linux build's output when build/ has the Linux
# driver) and the import check of the .exe files.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BROWNHORN_WINDOWS_BUILD:-$root/build-windows}
linux_driver=${BROWNHORN_LINUX_DRIVER:-$root/build/app/scenario/brownhorn-scenario}
BROWNHORN_WINDOWS_BUILD=$build scripts/build-windows.sh

export WINEPREFIX=$build/wineprefix WINEDEBUG=-all
# No prompts to install the .NET and HTML runtimes into the prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$WINEPREFIX"
results=$build/test-results
rm -rf "$results"
mkdir -p "$results/scenarios"

# wine's services keep the standard handles of the first wine process open; started
# here, with a persistent server, they hold no pipe that a test reads to its end.
# The message box tests show real boxes: a display of their own, for every wine process
# of this prefix.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$results/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$results/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$results/display")"
wineserver -p
trap 'wineserver -k || true; kill $xvfb 2>/dev/null || true' EXIT
wine cmd /c exit </dev/null >"$results/wine-start.log" 2>&1

scripts/check-windows-imports.sh --only KERNEL32.dll,msvcrt.dll "$build/app/scenario/brownhorn-scenario.exe"

# Counted from the report, so a run that never started the tests cannot pass.
counted() {  # report name exit-status
  python3 - "$1" "$2" "$3" <<'PY'
import sys, xml.etree.ElementTree as ET
path, name, code = sys.argv[1], sys.argv[2], int(sys.argv[3])
try:
    suites = ET.parse(path).getroot()
except (OSError, ET.ParseError) as e:
    sys.exit(f"{name}: no test report ({e}), exit status {code}")
tests, failures, errors = (int(suites.get(k, 0)) for k in ("tests", "failures", "errors"))
print(f"{name}: {tests} tests, {failures} failed, {errors} errors, exit status {code}")
sys.exit(0 if tests > 0 and failures == 0 and errors == 0 and code == 0 else 1)
PY
}

status=0
mapfile -t programs < <(find "$build/tests" -name '*_tests.exe' | sort)
if [ ${#programs[@]} -eq 0 ]; then
  echo "no test programs in $build/tests"
  exit 1
fi
for exe in "${programs[@]}"; do
  name=$(basename "$exe" .exe)
  set +e
  report=$results/$name.xml
  wine "$exe" --gtest_output="xml:Z:${report//\//\\}" >"$results/$name.log" 2>&1
  code=$?
  set -e
  if ! counted "$report" "$name" "$code"; then
    tail -n 60 "$results/$name.log"
    status=1
  fi
done

# The WinHTTP page engine against the engine tests' page server on 127.0.0.1.
engine=$build/tests/win32/brownhorn_winhttp_engine_test.exe
if [ -f "$engine" ]; then
  report=$results/winhttp_engine.xml
  set +e
  python3 tests/win32/with_page_server.py tests/engine/page_server.py wine "$engine" \
    --gtest_output="xml:Z:${report//\//\\}" >"$results/winhttp_engine.log" 2>&1
  code=$?
  set -e
  counted "$report" winhttp_engine "$code" || { tail -n 60 "$results/winhttp_engine.log"; status=1; }
fi

# brownhorn-check.exe as it ships, on the same server, and beside a planted WINHTTP.dll.
check=$build/tests/win32/brownhorn_check_exe_test.exe
if [ -f "$check" ]; then
  report=$results/check_exe.xml
  set +e
  WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winhttp=n,b" \
    python3 tests/win32/with_page_server.py tests/engine/page_server.py wine "$check" \
    --gtest_output="xml:Z:${report//\//\\}" >"$results/check_exe.log" 2>&1
  code=$?
  set -e
  counted "$report" check_exe "$code" || { tail -n 60 "$results/check_exe.log"; status=1; }
fi

# The render engine's browser link and engine against a Linux chromium, through the stand-in
# msedge.exe; the helper checks the report itself.
render=$build/tests/win32/brownhorn_win32_render_e2e_test.exe
if [ -f "$render" ]; then
  python3 tests/win32/with_chromium.py tests/render/fixture_server.py "$results/win32_render.xml" \
    wine "$render" >"$results/win32_render.log" 2>&1 || { tail -n 60 "$results/win32_render.log"; status=1; }
  tail -n 1 "$results/win32_render.log"
fi

# The desktop program end to end, under Xvfb with openbox and trayer.
desktop=$build/app/windows/package/Brownhorn/brownhorn.exe
if [ -f "$desktop" ]; then
  scripts/check-windows-imports.sh \
    --only ADVAPI32.dll,bcrypt.dll,COMCTL32.dll,GDI32.dll,KERNEL32.dll,msvcrt.dll,SHELL32.dll,USER32.dll,WINHTTP.dll,WINMM.dll "$desktop" ||
    status=1
  scripts/check-windows-imports.sh --only ADVAPI32.dll,bcrypt.dll,KERNEL32.dll,msvcrt.dll,USER32.dll \
    "$(dirname "$desktop")/brownhorn-check.exe" || status=1
  # The zip: both programs beside a README that Notepad shows in lines.
  python3 - "$build/brownhorn-windows.zip" <<'PY' || status=1
import re, sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
names = sorted(z.namelist())
want = ["Brownhorn/README.txt", "Brownhorn/brownhorn-check.exe", "Brownhorn/brownhorn.exe"]
readme = z.read("Brownhorn/README.txt") if "Brownhorn/README.txt" in names else b""
problems = ([f"holds {names}, not {want}"] if names != want else []) + \
           (["README.txt has a line end other than CR LF"] if re.search(rb"(?<!\r)\n|\r(?!\n)", readme) else [])
print("zip: " + ("; ".join(problems) if problems else "both programs and a CR LF README.txt"))
sys.exit(1 if problems else 0)
PY
  # The DLLs each imports come from System32 only.
  for exe in "$desktop" "$(dirname "$desktop")/brownhorn-check.exe"; do
    flags=$(python3 scripts/pe-load-config.py show "$exe")
    [ "$flags" = 0x800 ] || { echo "$(basename "$exe"): dependent load flags $flags, not 0x800"; status=1; }
  done
  /usr/bin/python3 tests/e2e/windows_e2e.py --program "$desktop" \
    --standin "$build/tests/win32/brownhorn_standin.exe" --planted-dll "$build/tests/win32/WINHTTP.dll" \
    --artifacts "$build/tests/e2e/artifacts" || status=1
fi

# The hooks' https requests against the page server's TLS port, whose authority nobody trusts.
hooks=$build/tests/hooks/brownhorn_hook_transport_tests.exe
if [ -f "$hooks" ]; then
  report=$results/hook_transport_tls.xml
  set +e
  python3 tests/win32/with_page_server.py tests/engine/page_server.py wine "$hooks" \
    --gtest_filter='*Certificate*' --gtest_output="xml:Z:${report//\//\\}" >"$results/hook_transport_tls.log" 2>&1
  code=$?
  set -e
  counted "$report" hook_transport_tls "$code" || { tail -n 60 "$results/hook_transport_tls.log"; status=1; }
fi

# brownhorn.exe --test-hooks against a hook server on 127.0.0.1 and the stand-in program.
if [ -f "$desktop" ]; then
  python3 tests/hooks/test_hooks_command.py --wine "$desktop" "$build/tests/hooks/hook_standin.exe" ||
    status=1
fi

scenarios=(tests/scenarios/*.scn)
passed=0 same=0
for scn in "${scenarios[@]}"; do
  name=$(basename "$scn" .scn)
  if python3 tests/scenarios/run_scenario.py --wine --output "$results/scenarios/$name.windows" \
       "$build/app/scenario/brownhorn-scenario.exe" "$scn"; then
    passed=$((passed + 1))
  else
    echo "scenario $name failed under wine"
    status=1
    continue
  fi
  if [ -x "$linux_driver" ]; then
    python3 tests/scenarios/run_scenario.py --output "$results/scenarios/$name.linux" "$linux_driver" "$scn" ||
      { echo "scenario $name failed on Linux"; status=1; continue; }
    if cmp -s "$results/scenarios/$name.linux" "$results/scenarios/$name.windows"; then
      same=$((same + 1))
    else
      echo "scenario $name: the Windows output differs from the Linux output"
      diff "$results/scenarios/$name.linux" "$results/scenarios/$name.windows" | head -20 || true
      status=1
    fi
  fi
done
echo "scenarios: $passed of ${#scenarios[@]} passed under wine"
if [ -x "$linux_driver" ]; then
  echo "scenarios: $same of ${#scenarios[@]} gave the Linux build's output byte for byte"
else
  echo "scenarios: no Linux driver at $linux_driver, outputs not compared"
fi
exit $status
