#!/usr/bin/python3
"""Runs one command inside a private desktop session and returns its exit
status; everything the session started is stopped afterwards, the command
ending well or not, and on SIGTERM, SIGINT or SIGHUP (a test runner's
timeout). scripts/x11-session.sh runs it:

    session.py [--no-wm | --wm NAME] [--dpi N] [--server xvnc] -- command args...

--wm NAME       a desktop of sessions.json (openbox by default)
--no-wm         an X server alone
--dpi N         the X server's resolution (96 by default; X11 sessions). Qt 6
                keeps a logical 96 dpi on X11 whatever it is; scale a Qt
                program with QT_SCALE_FACTOR.
--server xvnc   TigerVNC's X server (Xvnc, headless) in place of Xvfb (X11
                sessions): its screen shrinks and its monitors come and go
                through RandR, as a VNC server's do when its viewer's window
                changes

An X11 session is a fresh X server and the desktop's window manager; a
Wayland one is the desktop's headless compositor, which starts XWayland and
runs the command. The command starts once a window manager runs (it owns the
WM_S0 selection, ICCCM, or redirects the root's children) and manages a new
window, and, on a desktop that composites, once _NET_WM_CM_S0 has an owner
(EWMH).

Exits 77 when a package the desktop needs is missing (a test runner counts
that as skipped), 2 on a usage error or when the sessions' own tools are
missing, 1 when the session cannot start.

The command sees DISPLAY and XAUTHORITY (the private X server; nothing of the
caller's display session is passed on), WAYLAND_DISPLAY (Wayland sessions),
DBUS_SESSION_BUS_ADDRESS (desktops with a bus), and ZENTARO_TEST_SESSION, a
JSON file of the session's facts (tests/x11/session_facts.h reads it): the
desktop's name ("none" with --no-wm), its X server (xvfb or xvnc), what it
honours (its pixels, pointer, maximises), the window manager's pid, the file
that holds the current window manager's pid (a test that restarts the window
manager writes the new pid there, so that it is stopped too) and the
XDG_CONFIG_HOME a restarted window manager reads.
"""

import ctypes
import json
import os
import re
import secrets
import select
import shlex
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from typing import List, Optional

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sessions  # noqa: E402

DESKTOPS = os.path.dirname(os.path.abspath(__file__))
SCREEN = (1920, 1200, 24)  # the X11 sessions' screen: pixels and depth
WAYLAND_OUTPUT = (1600, 1000)  # the Wayland compositors' output (pixels)
# A bound on each start: KWin and Mutter load their GL stack (llvmpipe) first.
# It grows by ZENTARO_TEST_TIMEOUT_SCALE, as the tests' own bounds do under
# emulation (Mutter 48 took over 40 s to take the screen there).
def _timeout_scale() -> float:
    try:
        return max(1.0, float(os.environ.get("ZENTARO_TEST_TIMEOUT_SCALE", "1")))
    except ValueError:
        return 1.0


START_TIMEOUT = 40.0 * _timeout_scale()
STOP_TIMEOUT = 5.0
# How long the window manager may take to manage a new window once it shows:
# the first probe waits a little, each next one twice as long, up to the most.
FIRST_MANAGE_TIMEOUT = 0.2
MANAGE_TIMEOUT = 2.0
SKIP = 77
POLL = 0.05

# Nothing of the caller's display session reaches the command.
CALLERS_SESSION = (
    "DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE XDG_CURRENT_DESKTOP "
    "XDG_SESSION_DESKTOP DESKTOP_SESSION SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS "
    "GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR "
    "QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR QT_ENABLE_HIGHDPI_SCALING "
    "QT_FONT_DPI GDK_SCALE GDK_DPI_SCALE XAUTHORITY ZENTARO_TEST_SESSION").split()

_PR_SET_CHILD_SUBREAPER = 36


class SessionError(Exception):
    """The session cannot start; `status` is the exit status to end with."""

    def __init__(self, message, status=1):
        super().__init__(message)
        self.status = status


def say(message):
    print(f"{sys.argv[0]}: {message}", file=sys.stderr, flush=True)


def usage():
    names = " ".join(s.name for s in sessions.load())
    print("usage: scripts/x11-session.sh [--no-wm | --wm NAME] [--dpi N] [--server xvnc]"
          f" -- command args...\n  NAME: {names}", file=sys.stderr)
    sys.exit(2)


# ---- Processes -----------------------------------------------------------------------

def is_running(pid):
    """Whether `pid` runs; an ended process nobody has reaped counts as gone."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def reap():
    """Reaps every ended child: the session's own, and the orphans its
    programs left, which come to it as their subreaper."""
    while True:
        try:
            pid, _ = os.waitpid(-1, os.WNOHANG)
        except ChildProcessError:
            return
        if pid == 0:
            return


def wait_until(condition, timeout, step=POLL):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() >= deadline:
            return False
        time.sleep(step)
    return True


def stop(pid):
    """SIGTERM, up to STOP_TIMEOUT for it to go, then SIGKILL. Polled, not
    waited for: a program that ignores SIGTERM would hold the wait."""
    if not pid or not is_running(pid):
        return
    try:
        os.kill(pid, signal.SIGTERM)
    except OSError:
        return
    if not wait_until(lambda: (reap(), not is_running(pid))[1], STOP_TIMEOUT):
        say(f"{pid} still ran {STOP_TIMEOUT:g}s after SIGTERM: killed")
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass
    reap()


def left_behind(marker):
    """The processes the session left: those whose parent is this one
    (orphans included, which this process adopts as its subreaper), and
    those whose environment holds `marker`, this session's own variable,
    which every program it started inherits: where no subreaper can be had
    (qemu-user 7.2 refuses PR_SET_CHILD_SUBREAPER), orphans go to the
    namespace's init instead, and only that finds them."""
    me = str(os.getpid())
    needle = marker.encode() + b"\0"
    found = []
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or entry == me:
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if fields[0] == "Z":
            continue
        if fields[1] == me:
            found.append(int(entry))
            continue
        try:
            with open(f"/proc/{entry}/environ", "rb") as f:
                environment = b"\0" + f.read()
        except OSError:
            continue
        if b"\0" + needle in environment or environment.endswith(b"\0" + marker.encode()):
            found.append(int(entry))
    return found


# ---- The X server's state --------------------------------------------------------------

class Screen:
    """A connection to the session's X server for the start's checks."""

    def __init__(self):
        from Xlib import X, display
        self.X = X
        self.display = display.Display()
        self.root = self.display.screen().root

    def close(self):
        self.display.close()

    def selection_owned(self, name):
        owner = self.display.get_selection_owner(self.display.intern_atom(name))
        return owner not in (self.X.NONE, 0)

    def window_manager_runs(self):
        """It owns WM_S0 (ICCCM), or redirects the root's children without
        owning it (fluxbox 1.3 takes no selection)."""
        if self.selection_owned("WM_S0"):
            return True
        mask = self.root.get_attributes().all_event_masks
        return bool(mask & self.X.SubstructureRedirectMask)

    def client_list(self):
        prop = self.root.get_full_property(
            self.display.intern_atom("_NET_CLIENT_LIST"), self.X.AnyPropertyType)
        return tuple(prop.value) if prop is not None else ()

    def manages_a_new_window(self, timeout):
        """Maps a throwaway window and checks that the window manager takes it
        over, then removes it again: a window manager may own its selection
        before it manages windows (openbox), and a window mapped in that
        moment can stay unmanaged; once a new window is managed, later ones
        are too. Windows the desktop lists of its own (a panel) stay."""
        before = self.client_list()
        # Painted: a compositor maps an XWayland window once it has content.
        probe = self.root.create_window(0, 0, 100, 40, 0, self.X.CopyFromParent,
                                        background_pixel=self.display.screen().white_pixel)
        probe.set_wm_name("zentaro-wm-probe")
        probe.set_wm_class("zentaro-wm-probe", "ZentaroWmProbe")
        probe.map()
        self.display.sync()
        managed = wait_until(lambda: self.client_list() != before, timeout, 0.02)
        probe.destroy()
        self.display.sync()
        gone = wait_until(lambda: self.client_list() == before, MANAGE_TIMEOUT, 0.02)
        return managed and gone


def wait_for_desktop(what, composites, program=None, log=None):
    """Waits until a window manager runs and manages a new window and, with
    `composites`, a compositor owns _NET_WM_CM_S0; `program` should bring
    them (its end is a failure), `log` is shown when they do not come."""
    deadline = time.monotonic() + START_TIMEOUT
    screen = None
    manage_timeout = FIRST_MANAGE_TIMEOUT
    try:
        while True:
            try:
                screen = screen or Screen()
                if not screen.window_manager_runs():
                    pass
                elif not screen.manages_a_new_window(manage_timeout):
                    manage_timeout = min(2 * manage_timeout, MANAGE_TIMEOUT)
                elif (
                        not composites or screen.selection_owned("_NET_WM_CM_S0")):
                    return
            except Exception:  # noqa: BLE001 the server or its window manager not yet up
                if screen is not None:
                    try:
                        screen.close()
                    except Exception:  # noqa: BLE001
                        pass
                screen = None
            if (program is not None and program.poll() is not None) or \
                    time.monotonic() >= deadline:
                say(f"{what} did not take the screen within {START_TIMEOUT:g}s")
                if log and os.path.exists(log):
                    print_tail(log, 40)
                raise SessionError(f"{what} did not start")
            time.sleep(POLL)
    finally:
        if screen is not None:
            screen.close()


def print_tail(path, lines, title=None):
    try:
        with open(path, errors="replace") as f:
            text = f.readlines()[-lines:]
    except OSError:
        return
    if title and text:
        print(title, file=sys.stderr)
    sys.stderr.write("".join(text))
    sys.stderr.flush()


# ---- The session -------------------------------------------------------------------------

class Session:
    """One private desktop session; run() starts it, runs the command and
    stops everything it started."""

    def __init__(self, desktop: Optional[sessions.Session], server: str, dpi: int):
        self.desktop = desktop
        self.server = server
        self.dpi = dpi
        self.dir = tempfile.mkdtemp(prefix="zentaro-x11.", dir=os.environ.get("TMPDIR", "/tmp"))
        self.started: List[subprocess.Popen] = []
        self.logs: List[str] = []
        self.wm: Optional[subprocess.Popen] = None
        self.wm_pidfile = os.path.join(self.dir, "wm.pid")
        self.env = dict(os.environ)

    @property
    def name(self):
        return self.desktop.name if self.desktop else "none"

    def path(self, name):
        return os.path.join(self.dir, name)

    # -- starting

    def popen(self, args, log, **kwargs):
        with open(log, "w") as out:
            process = subprocess.Popen(args, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=subprocess.STDOUT, env=kwargs.pop("env", self.env),
                                       **kwargs)
        self.started.append(process)
        return process

    def start_program(self, command_line, log, session_command=""):
        """Starts a command line of the table through bash, with the desktop's
        own settings and caches in the session."""
        width, height = WAYLAND_OUTPUT
        env = dict(self.env, XDG_CONFIG_HOME=self.path("config"),
                   XDG_CACHE_HOME=self.path("cache"), XDG_DATA_HOME=self.path("data"),
                   HOME=self.path("home"), SESSION_DIR=self.dir, DESKTOPS=DESKTOPS,
                   WIDTH=str(width), HEIGHT=str(height), SESSION_COMMAND=session_command)
        self.logs.append(log)
        return self.popen(["bash", "-c", f"exec {command_line}"], log, env=env)

    def start_bus(self):
        """The session's private bus. Services it activates (KDE's shortcut
        daemon, xfconf) get the environment it starts with: on X11 DISPLAY
        must be set first."""
        socket = self.path("runtime/bus")
        bus = self.popen(["dbus-daemon", "--session", "--nofork", "--nopidfile",
                          f"--address=unix:path={socket}"], self.path("dbus.log"))
        if not wait_until(lambda: os.path.exists(socket) or bus.poll() is not None,
                          START_TIMEOUT) or not os.path.exists(socket):
            print_tail(self.path("dbus.log"), 40)
            raise SessionError(f"the session bus did not start within {START_TIMEOUT:g}s")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = f"unix:path={socket}"

    def write_facts(self):
        d = self.desktop
        facts = d.facts() if d else {"desktop": "none", "display": "x11", "composites": False,
                                     "pixels": "root", "pointer": "xtest", "maximises": True}
        facts.update(server=self.server, above_by_rule=False, wm_pid=self.wm.pid if self.wm else None,
                     wm_pidfile=self.wm_pidfile if self.wm else None,
                     wm_config_home=self.path("config") if self.wm else None)
        with open(self.path("session.json"), "w") as f:
            json.dump(facts, f, indent=1)

    def start_x_server(self):
        """Xvfb or Xvnc with a cookie of the session's own; the server picks a
        free display number and writes it to a pipe."""
        cookie = secrets.token_hex(16)
        xauthority = self.path("Xauthority")
        open(xauthority, "w").close()
        self.env["XAUTHORITY"] = xauthority
        subprocess.run(["xauth", "-q", "-f", xauthority, "add", ":0", "MIT-MAGIC-COOKIE-1",
                        cookie], check=True)
        width, height, depth = SCREEN
        read_end, write_end = os.pipe()
        if self.server == "xvnc":
            # No VNC port: nobody views this screen. TigerVNC 1.15 (Debian 13)
            # still wants somewhere for viewers to connect: a socket here.
            args = ["Xvnc", "-displayfd", str(write_end), "-geometry", f"{width}x{height}",
                    "-depth", str(depth), "-SecurityTypes", "None", "-rfbport", "-1",
                    "-rfbunixpath", self.path("vnc.socket")]
        else:
            args = ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    f"{width}x{height}x{depth}"]
        args += ["-dpi", str(self.dpi), "-nolisten", "tcp", "-auth", xauthority, "-noreset"]
        server = self.popen(args, self.path("xserver.log"), pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + START_TIMEOUT
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n") and time.monotonic() < deadline:
                if server.poll() is not None:
                    break
                if select.select([pipe], [], [], POLL)[0]:
                    chunk = pipe.read(16)
                    if not chunk:
                        break
                    number += chunk
        if not re.fullmatch(rb"[0-9]+\n", number):
            print_tail(self.path("xserver.log"), 40)
            raise SessionError(f"{self.server} did not start within {START_TIMEOUT:g}s")
        self.env["DISPLAY"] = ":" + number.decode().strip()
        subprocess.run(["xauth", "-q", "-f", xauthority, "add", self.env["DISPLAY"],
                        "MIT-MAGIC-COOKIE-1", cookie], check=True)

    def run_x11(self, command):
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.start_x_server()
        # wait_for_desktop's X connection is this process's own.
        os.environ.update(DISPLAY=self.env["DISPLAY"], XAUTHORITY=self.env["XAUTHORITY"])
        d = self.desktop
        if d and d.bus:
            self.start_bus()
        if d:
            self.wm = self.start_program(d.start, self.path("wm.log"))
            with open(self.wm_pidfile, "w") as f:
                f.write(f"{self.wm.pid}\n")
            wait_for_desktop(d.start.split()[0], d.composites and d.then is None, self.wm,
                             self.path("wm.log"))
            if d.then is not None:
                compositor = self.start_program(d.then, self.path("compositor.log"))
                wait_for_desktop(d.then.split()[0], d.composites, compositor,
                                 self.path("compositor.log"))
        self.write_facts()
        # The command keeps this process's stdin.
        program = subprocess.Popen(command, env=self.env)
        self.started.append(program)
        status = wait_for_exit(program)
        if status != 0:
            # A failed command's session may hold the cause: a window manager
            # or compositor that ended or complained on the way.
            for log in self.logs:
                if os.path.getsize(log) > 0:
                    print_tail(log, 20, f"---- {os.path.basename(log)} (last lines) ----")
            if self.wm is not None and self.wm.poll() is not None:
                print(f"---- the window manager (pid {self.wm.pid}) had ended ----",
                      file=sys.stderr)
        return status

    def run_wayland(self, command):
        # The compositors start XWayland only in a /tmp/.X11-unix of mode 1777
        # (Mutter refuses another as "not writable"); two sessions starting
        # at once would race to make it.
        if not os.path.isdir("/tmp/.X11-unix"):
            try:
                os.mkdir("/tmp/.X11-unix", 0o1777)
            except FileExistsError:
                pass
            os.chmod("/tmp/.X11-unix", 0o1777)
        self.start_bus()
        # The compositor sends its children's output to its own log: the
        # command's comes back through two pipes, which a compositor in a user
        # namespace of its own (sway as root) reaches too.
        relays = []
        for name, target in (("command.out", sys.stdout), ("command.err", sys.stderr)):
            os.mkfifo(self.path(name), 0o666)
            os.chmod(self.path(name), 0o666)
            relay = threading.Thread(target=relay_fifo, args=(self.path(name), target),
                                     daemon=True)
            relay.start()
            relays.append(relay)
        status_file = self.path("command.status")
        self.write_facts()
        # What the compositor runs once XWayland is up: this module again,
        # which waits for XWayland's window manager and runs the command.
        session_command = self.path("session-command")
        with open(session_command, "w") as f:
            f.write("#!/bin/sh\n")
            f.write(f"exec </dev/null >>{quote(self.path('command.out'))}"
                    f" 2>>{quote(self.path('command.err'))}\n")
            f.write(" ".join(quote(a) for a in [sys.executable, os.path.abspath(__file__),
                                                  "--inside-wayland-session", status_file, "--"]
                             + command) + "\n")
        os.chmod(session_command, 0o755)
        compositor = self.start_program(self.desktop.start, self.path("compositor.log"),
                                        session_command)
        compositor_status = wait_for_exit(compositor)
        # The relays end once they have passed on all the command wrote (its
        # writers are gone with the compositor), unless something the command
        # left behind holds the pipes.
        deadline = time.monotonic() + STOP_TIMEOUT
        for relay in relays:
            relay.join(max(0.0, deadline - time.monotonic()))
        try:
            with open(status_file) as f:
                return int(f.read().strip())
        except (OSError, ValueError):
            say(f"the {self.name} session ended (status {compositor_status}) before its"
                " command did")
            print_tail(self.path("compositor.log"), 40)
            return 1

    def run(self, command):
        for name in CALLERS_SESSION:
            self.env.pop(name, None)
        # Named from the start, though written once the desktop runs: every
        # program of the session inherits it, which is how what they leave
        # behind is found (left_behind).
        self.env["ZENTARO_TEST_SESSION"] = self.path("session.json")
        for folder in ("runtime", "config", "cache", "data", "home"):
            os.mkdir(self.path(folder), 0o700)
        self.env["XDG_RUNTIME_DIR"] = self.path("runtime")
        if self.desktop and self.desktop.display == "wayland":
            return self.run_wayland(command)
        return self.run_x11(command)

    # -- stopping

    def stop_all(self):
        """Stops what the session started, last first, then the window
        manager a test started in its place, then whatever the programs left
        behind (activated services, a window manager's helpers), which come
        to this process as their subreaper."""
        for process in reversed(self.started):
            stop(process.pid)
            if process is self.wm:
                try:
                    with open(self.wm_pidfile) as f:
                        stop(int(f.read().strip()))
                except (OSError, ValueError):
                    pass
        marker = "ZENTARO_TEST_SESSION=" + self.env["ZENTARO_TEST_SESSION"]
        for _ in range(3):
            left = left_behind(marker)
            if not left:
                break
            for pid in left:
                stop(pid)
        shutil.rmtree(self.dir, ignore_errors=True)


def quote(text):
    return shlex.quote(text)


def relay_fifo(path, target):
    try:
        with open(path, "rb") as fifo:
            for chunk in iter(lambda: fifo.read1(65536), b""):
                target.buffer.write(chunk)
                target.flush()
    except OSError:
        pass


def wait_for_exit(process):
    """The process's exit status as a shell gives it (128 + a signal)."""
    status = process.wait()
    return 128 - status if status < 0 else status


def missing_tools(session, server):
    """Exits as the session's tools and the desktop's packages ask."""
    if server == "xvnc" and shutil.which("Xvnc") is None:
        raise SessionError("Xvnc is missing (tigervnc-standalone-server;"
                           " scripts/install-deps.sh); skipped", SKIP)
    for tool in ("Xvfb", "xauth"):
        if shutil.which(tool) is None:
            raise SessionError(f"{tool} is missing (scripts/install-deps.sh)", 2)
    try:
        import Xlib  # noqa: F401
    except ImportError:
        raise SessionError("python3-xlib is missing (scripts/install-deps.sh)", 2)
    if session is None:
        return
    release = ""
    try:
        with open("/etc/os-release") as f:
            release = re.search(r"^VERSION_CODENAME=(.*)$", f.read(), re.M).group(1).strip('"')
    except (OSError, AttributeError):
        pass
    for package in session.packages:
        state = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package],
                               capture_output=True, text=True).stdout
        if state == "install ok installed":
            continue
        if session.name == "openbox":
            raise SessionError(f"{package} is missing (scripts/install-deps.sh)", 2)
        if release not in session.releases:
            raise SessionError(f"Debian {release or 'of this machine'} does not package the"
                               f" {session.name} session; skipped", SKIP)
        raise SessionError(f"{package} is missing: the {session.name} session cannot run"
                           " (scripts/install-deps.sh --desktops); skipped", SKIP)


def inside_wayland_session(status_file, command):
    """Run by the compositor as its session command: waits until XWayland's
    window manager answers, runs the command and leaves its status in a file
    for the outer session (the compositors do not pass it on)."""
    if not os.environ.get("DISPLAY"):
        say("the compositor started no XWayland (DISPLAY unset)")
        return 1
    os.environ["QT_QPA_PLATFORM"] = "xcb"
    # A start script may state a fact of its own (labwc's window rule): it
    # joins the others in the facts' file.
    if os.environ.pop("ZENTARO_TEST_ABOVE_BY_RULE", "") == "yes":
        path = os.environ["ZENTARO_TEST_SESSION"]
        with open(path) as f:
            facts = json.load(f)
        facts["above_by_rule"] = True
        with open(path, "w") as f:
            json.dump(facts, f, indent=1)
    try:
        wait_for_desktop("XWayland's window manager", False)
    except SessionError:
        return 1
    status = wait_for_exit(subprocess.Popen(command))
    with open(status_file, "w") as f:
        f.write(f"{status}\n")
    return status


def parse(argv):
    desktop, dpi, server = "openbox", 96, "xvfb"
    i = 0
    while i < len(argv):
        arg = argv[i]
        value = argv[i + 1] if i + 1 < len(argv) else None
        if arg == "--no-wm":
            desktop = None
        elif arg == "--wm" and value and re.fullmatch(r"[a-z0-9-]+", value):
            desktop, i = value, i + 1
        elif arg == "--dpi" and value and value.isdigit():
            dpi, i = int(value), i + 1
        elif arg == "--server" and value in ("xvfb", "xvnc"):
            server, i = value, i + 1
        elif arg == "--":
            break
        else:
            usage()
        i += 1
    command = argv[i + 1:]
    if not command:
        usage()
    return desktop, dpi, server, command


def main(argv):
    if argv[:1] == ["--inside-wayland-session"]:
        if len(argv) < 4 or argv[2] != "--":
            usage()
        return inside_wayland_session(argv[1], argv[3:])
    name, dpi, server, command = parse(argv)
    try:
        desktop = sessions.find(name) if name else None
    except sessions.TableError as e:
        say(f"{sessions.TABLE}: {e}")
        return 2
    if name and desktop is None:
        usage()
    try:
        missing_tools(desktop, server)
    except SessionError as e:
        say(str(e))
        return e.status
    # What the programs leave behind when they end (a bus's activated
    # services, a window manager's helpers) comes to this process, which
    # stops it, and which a test runner's timeout finds among its children.
    ctypes.CDLL(None, use_errno=True).prctl(_PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)
    session = Session(desktop, server, dpi)

    def on_signal(number, _frame):
        raise SystemExit(128 + number)

    for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(number, on_signal)
    try:
        return session.run(command)
    except SessionError as e:
        say(str(e))
        return e.status
    finally:
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            signal.signal(number, signal.SIG_IGN)
        session.stop_all()


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
