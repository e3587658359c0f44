#!/usr/bin/python3
"""Tests of the programs as installed: the command line without a display, the login
entry, the menu entry and the AppStream metainfo as their validators read them, the
uninstall, and the Debian package unpacked into a throw-away root.

Usage: install_test.py CASE --build BUILD --source SOURCE
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile

# Neither display nor session bus: what --help and --version must do without.
NO_DISPLAY = {k: v for k, v in os.environ.items()
              if k not in ("DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS")}
WEIRD = 'a folder with "quotes", $dollars, `ticks`, a back\\slash and 100%'


def run(argv, env=None, **kw):
    return subprocess.run(argv, env=env or NO_DISPLAY, capture_output=True, text=True, timeout=120, **kw)


def exec_path(value):
    """The program an Exec value runs: the string escapes read, then the quoting."""
    text = re.sub(r"\\(.)", lambda m: {"s": " ", "n": "\n", "t": "\t", "r": "\r"}.get(m.group(1), m.group(1)),
                  value).replace("%%", "%")
    assert text.startswith('"') and text.endswith('"'), text
    return re.sub(r'\\([`"$\\])', r"\1", text[1:-1])


def entry(path):
    return dict(line.split("=", 1) for line in open(path).read().splitlines() if "=" in line)


def validate_desktop(path):
    done = run(["desktop-file-validate", path])
    assert done.returncode == 0 and not done.stdout.strip(), f"{path}:\n{done.stdout}{done.stderr}"


def cmake_exec(source, path):
    """The Exec value that the build's CMake function writes for path."""
    with tempfile.NamedTemporaryFile("w", suffix=".cmake", delete=False) as script:
        script.write(f'include("{source}/cmake/DesktopEntry.cmake")\n'
                     f'bh_desktop_exec(value [==[{path}]==])\nmessage("${{value}}")\n')
    try:
        done = run(["cmake", "-P", script.name])
        assert done.returncode == 0, done.stderr
        return done.stderr.rstrip("\n")
    finally:
        os.unlink(script.name)


def command_line(args):
    programs = {"brownhorn": f"{args.build}/app/desktop/brownhorn",
                "brownhorn-check": f"{args.build}/app/check/brownhorn-check"}
    for name, exe in programs.items():
        for option, expect in (("--help", "usage: " + name), ("-h", "usage: " + name), ("--version", name + " 1.0")):
            done = run([exe, option])
            assert done.returncode == 0, f"{name} {option}: status {done.returncode}\n{done.stderr}"
            assert done.stdout.startswith(expect), f"{name} {option}: {done.stdout!r}"
    # With a display and without one: the toolkit must not abort before the usage error.
    for env in (dict(NO_DISPLAY, QT_QPA_PLATFORM="offscreen"), NO_DISPLAY):
        done = run([programs["brownhorn"], "--no-such-option"], env=env)
        assert done.returncode == 2 and "--no-such-option" in done.stderr, (done.returncode, done.stderr)
    # The ways to run without a window go one at a time, before any folder is touched.
    for argv, why in ((["--headless", "--show-settings"], "go alone"),
                      (["--show-settings", "--configure", "http://x", "K12"], "go alone"),
                      (["--no-time"], "goes with --headless")):
        done = run([programs["brownhorn"], *argv])
        assert done.returncode == 2 and why in done.stderr, (argv, done.returncode, done.stderr)


def autostart(args):
    """--autostart on writes a valid entry that starts this very copy, also from a folder
    whose name a shell would read; off removes it. The menu entry's CMake quoting agrees."""
    with tempfile.TemporaryDirectory() as work:
        folder = os.path.join(work, WEIRD)
        os.makedirs(folder)
        exe = os.path.join(folder, "brownhorn")
        shutil.copy2(f"{args.build}/app/desktop/brownhorn", exe)
        env = dict(NO_DISPLAY, XDG_CONFIG_HOME=os.path.join(work, "config"))
        done = run([exe, "--autostart", "on"], env=env)
        assert done.returncode == 0, done.stderr
        autostart_dir = os.path.join(work, "config", "autostart")
        entries = os.listdir(autostart_dir)
        assert len(entries) == 1, entries
        path = os.path.join(autostart_dir, entries[0])
        validate_desktop(path)
        fields = entry(path)
        assert exec_path(fields["Exec"]) == exe, fields["Exec"]
        assert fields["Exec"] == cmake_exec(args.source, exe), (fields["Exec"], cmake_exec(args.source, exe))
        # Again: the same entry, not a second one.
        assert run([exe, "--autostart=on"], env=env).returncode == 0
        assert os.listdir(autostart_dir) == entries
        done = run([exe, "--autostart", "off"], env=env)
        assert done.returncode == 0 and os.listdir(autostart_dir) == [], (done.stderr, os.listdir(autostart_dir))
        done = run([exe, "--autostart", "maybe"], env=env)
        assert done.returncode == 2, done.returncode


def menu_entry_and_metainfo(args):
    """Installed with --prefix into a folder with a space in its name: the menu entry runs
    the program there; the metainfo validates."""
    with tempfile.TemporaryDirectory() as work:
        prefix = os.path.join(work, "a prefix")
        # By component, so that the user's own install_manifest.txt is left alone.
        done = run(["cmake", "--install", args.build, "--prefix", prefix, "--component", "Unspecified"])
        assert done.returncode == 0, done.stdout + done.stderr
        desktop = os.path.join(prefix, "share/applications/brownhorn.desktop")
        validate_desktop(desktop)
        fields = entry(desktop)
        assert fields["Icon"] == "brownhorn" and fields["X-GNOME-UsesNotifications"] == "true", fields
        program = os.path.join(prefix, "lib/brownhorn/brownhorn")
        assert exec_path(fields["Exec"]) == program, fields["Exec"]
        assert fields["Path"] == os.path.dirname(program), fields["Path"]
        assert os.access(program, os.X_OK), program
        metainfo = os.listdir(os.path.join(prefix, "share/metainfo"))
        assert len(metainfo) == 1, metainfo
        path = os.path.join(prefix, "share/metainfo", metainfo[0])
        done = run(["appstreamcli", "validate", "--no-net", path])
        assert done.returncode == 0, done.stdout + done.stderr
        text = open(path).read()
        assert "<launchable type=\"desktop-id\">brownhorn.desktop</launchable>" in text


def systemd_unit(args):
    """The user unit runs the installed program without a display and restarts it after a
    fault only; systemd's own reader finds nothing to say about it."""
    with tempfile.TemporaryDirectory() as work:
        prefix = os.path.join(work, "a prefix")
        done = run(["cmake", "--install", args.build, "--prefix", prefix, "--component", "Unspecified"])
        assert done.returncode == 0, done.stdout + done.stderr
        text = open(os.path.join(prefix, "share/systemd/user/brownhorn.service")).read()
    fields = dict(line.split("=", 1) for line in text.splitlines() if "=" in line and not line.startswith("#"))
    program = fields["ExecStart"].split('" ', 1)[0].strip('"')
    assert program == os.path.join(prefix, "lib/brownhorn/brownhorn"), fields["ExecStart"]
    assert fields["ExecStart"].endswith(" --headless --no-time"), fields["ExecStart"]
    assert fields["Restart"] == "on-failure" and fields["RestartPreventExitStatus"] == "2", fields
    assert fields["WantedBy"] == "default.target", fields
    analyze = shutil.which("systemd-analyze")
    if analyze is None:
        print("skip systemd_unit: no systemd-analyze (apt-get install systemd)")
        return
    with tempfile.TemporaryDirectory() as work:
        # The program it names is not installed here: the build's stands in, in a folder
        # whose name a unit file must quote.
        folder = os.path.join(work, "a folder with 100% in it")
        os.makedirs(folder)
        shutil.copy2(f"{args.build}/app/desktop/brownhorn", os.path.join(folder, "brownhorn"))
        quoted = '"' + os.path.join(folder, "brownhorn").replace("\\", "\\\\").replace('"', '\\"') \
            .replace("%", "%%") + '"'
        copy = os.path.join(work, "brownhorn.service")
        with open(copy, "w") as f:
            f.write(text.replace(f'"{program}"', quoted))
        runtime = os.path.join(work, "runtime")
        os.makedirs(runtime, mode=0o700)
        done = run([analyze, "verify", "--user", copy], env=dict(NO_DISPLAY, XDG_RUNTIME_DIR=runtime))
        assert done.returncode == 0 and not (done.stdout + done.stderr).strip(), done.stdout + done.stderr


def files_under(root):
    return sorted(os.path.relpath(os.path.join(d, f), root) for d, _, fs in os.walk(root) for f in fs)


def uninstall(args):
    """Everything installed goes again; the settings files stay, and it says so."""
    with tempfile.TemporaryDirectory() as root:
        env = dict(NO_DISPLAY, DESTDIR=root)
        # By component, so that the user's own install_manifest.txt is left alone.
        done = run(["cmake", "--install", args.build, "--component", "Unspecified"], env=env)
        assert done.returncode == 0, done.stdout + done.stderr
        installed = files_under(root)
        folder = [f for f in installed if f.endswith("/lib/brownhorn/brownhorn")]
        assert len(folder) == 1, installed
        folder = os.path.join(root, os.path.dirname(folder[0]))
        for want in ("share/applications/brownhorn.desktop", "bin/brownhorn", "bin/brownhorn-check",
                     "lib/brownhorn/brownhorn-check", "share/icons/hicolor/scalable/apps/brownhorn.svg",
                     *(f"share/icons/hicolor/{s}x{s}/apps/brownhorn.png" for s in (16, 32, 48, 64, 128, 256))):
            assert any(f.endswith(want) for f in installed), f"{want} not installed: {installed}"
        assert os.path.realpath(os.path.join(os.path.dirname(folder), "..", "bin", "brownhorn")) == \
            os.path.join(folder, "brownhorn")
        for name in ("Settings.ini", "NetSend.ini", "Options.ini"):
            with open(os.path.join(folder, name), "w") as f:
                f.write("kept\n")
        done = run(["cmake", f"-DMANIFEST={args.build}/install_manifest_Unspecified.txt",
                    "-DPROGRAM_DIR=lib/brownhorn", "-P", f"{args.source}/cmake/Uninstall.cmake"], env=env)
        assert done.returncode == 0, done.stdout + done.stderr
        left = files_under(root)
        assert [os.path.basename(f) for f in left] == ["NetSend.ini", "Options.ini", "Settings.ini"], left
        # No empty folder of ours stays: only the prefix's own, which others share.
        prefix = os.path.dirname(os.path.dirname(folder))
        standard = {"bin", "lib", "share", "share/applications", "share/metainfo", "share/icons",
                    "share/icons/hicolor"}
        empty = [os.path.relpath(d, prefix) for d, subdirs, names in os.walk(prefix)
                 if not subdirs and not names and d != prefix]
        assert not [d for d in empty if d not in standard], empty
        for name in ("Settings.ini", "NetSend.ini", "Options.ini"):
            assert os.path.join(folder, name) in done.stdout, done.stdout


def debian_package(args):
    """The package built with CPack, unpacked into an empty root: its dependencies are
    named, and brownhorn-check runs from there."""
    with tempfile.TemporaryDirectory() as work:
        done = run(["cpack", "-G", "DEB", "--config", f"{args.build}/CPackConfig.cmake", "-B", work])
        assert done.returncode == 0, done.stdout + done.stderr
        debs = [f for f in os.listdir(work) if f.endswith(".deb")]
        assert len(debs) == 1, os.listdir(work)
        deb = os.path.join(work, debs[0])
        depends = run(["dpkg-deb", "--field", deb, "Depends"]).stdout
        for package in ("qt6-wayland", "xdg-utils", "libqt6widgets6", "libcanberra0"):
            assert package in depends, f"{package} not in Depends: {depends}"
        root = os.path.join(work, "root")
        assert run(["dpkg-deb", "-x", deb, root]).returncode == 0
        contents = files_under(root)
        # The mark that keeps every user's settings, root's too, out of the shared folder.
        for want in ("share/applications/brownhorn.desktop", "share/metainfo/",
                     "share/systemd/user/brownhorn.service", "lib/brownhorn/settings-per-user"):
            assert any(want in f for f in contents), f"{want} not in the package: {contents}"
        checks = [f for f in contents if f.endswith("bin/brownhorn-check")]
        assert len(checks) == 1, contents
        menu = [f for f in contents if f.endswith("share/applications/brownhorn.desktop")][0]
        program = "/" + os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(menu))),
                                     "lib/brownhorn/brownhorn")
        assert exec_path(entry(os.path.join(root, menu))["Exec"]) == program, (menu, program)
        done = run([os.path.join(root, checks[0]), "--help"])
        assert done.returncode == 0 and done.stdout.startswith("usage: brownhorn-check"), \
            (done.returncode, done.stdout, done.stderr)
        done = run([os.path.join(root, os.path.dirname(checks[0]), "brownhorn"), "--version"])
        assert done.returncode == 0 and done.stdout.startswith("brownhorn 1.0"), (done.returncode, done.stderr)
        purge_leaves_nothing_of_ours(deb, work, root, contents)


def purge_leaves_nothing_of_ours(deb, work, root, contents):
    """The package's postrm on purge: the settings a run wrote beside the program go
    (run against the unpacked root through DPKG_ROOT), a user's own folder stays."""
    control = os.path.join(work, "control")
    assert run(["dpkg-deb", "-e", deb, control]).returncode == 0
    postrm = os.path.join(control, "postrm")
    assert os.access(postrm, os.X_OK), os.listdir(control)
    program = os.path.dirname([f for f in contents if f.endswith("/brownhorn")
                               and "/lib/" in f][0])
    folder = os.path.join(root, program)
    left_by_runs = ["Settings.ini", "NetSend.ini", "Options.ini", "Options.ini.bad",
                    "Settings.ini.tmp4242-1"]
    for name in left_by_runs:
        with open(os.path.join(folder, name), "w") as f:
            f.write("x\n")
    user = os.path.join(root, "home", "user", ".config", "brownhorn")
    os.makedirs(user)
    with open(os.path.join(user, "Settings.ini"), "w") as f:
        f.write("mine\n")
    done = run(["sh", postrm, "purge"], env={**os.environ, "DPKG_ROOT": root})
    assert done.returncode == 0, done.stdout + done.stderr
    left = set(os.listdir(folder))
    assert not left & set(left_by_runs), left
    assert "brownhorn" in left, "the purge took a file of the package itself"
    assert os.listdir(user) == ["Settings.ini"]


CASES = {f.__name__: f for f in (command_line, autostart, menu_entry_and_metainfo, systemd_unit, uninstall,
                                 debian_package)}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--build", required=True)
    parser.add_argument("--source", required=True)
    args = parser.parse_args()
    try:
        CASES[args.case](args)
    except AssertionError as e:
        print(f"FAIL {args.case}: {e}")
        return 1
    print(f"ok   {args.case}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
