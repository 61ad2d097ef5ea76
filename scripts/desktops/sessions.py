#!/usr/bin/python3
"""The desktop sessions' table (sessions.json beside this file), read and
checked in one place: the session (session.py), install-deps.sh and the
table's test take it from here. README.md beside it says what each field means.

    sessions.py check [TABLE]             every session as its readers expect
    sessions.py names [TABLE]             the sessions' names, one a line
    sessions.py packages SUITE RELEASE    the packages of suite "test" or "all"
                                          on Debian RELEASE (every session's
                                          where RELEASE is one it does not know)
"""

import dataclasses
import json
import os
import re
import sys
from typing import Optional

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "sessions.json")

RELEASES = ("bookworm", "trixie")
_CHOICES = {
    "display": ("x11", "wayland"),
    "pixels": ("root", "grim", "none"),
    "pointer": ("xtest", "mutter", "wlr", "none"),
    "suite": ("test", "desktops"),
}
# A start that names a script beside the table: "$DESKTOPS/NAME".
_SCRIPT = re.compile(r'"\$DESKTOPS/([a-z0-9-]+)"')


class TableError(Exception):
    """The table is not as its readers expect; the message says where."""


@dataclasses.dataclass(frozen=True)
class Session:
    """One desktop session: how it starts and what it honours."""

    name: str
    display: str  # x11: Xvfb and a window manager; wayland: a compositor
    bus: bool  # a private D-Bus session bus first
    composites: bool  # wait until _NET_WM_CM_S0 has an owner
    pixels: str  # where the tests read what the screen shows
    pointer: str  # how a drag reaches the window manager's move
    maximises: bool
    suite: str  # "test": make test runs it; "desktops": make desktops alone
    releases: tuple  # the Debian releases that package it
    packages: tuple  # what it needs besides the sessions' common tools
    start: str  # the window manager's or compositor's command line (bash)
    then: Optional[str]  # X11: a compositor once the window manager runs

    def facts(self):
        """What the tests read of the session (the ZENTARO_TEST_SESSION file)."""
        return {
            "desktop": self.name,
            "display": self.display,
            "composites": self.composites,
            "pixels": self.pixels,
            "pointer": self.pointer,
            "maximises": self.maximises,
        }


_FIELDS = {f.name: f for f in dataclasses.fields(Session)}


def _check_field(name, value, session):
    """The field's value as Session holds it, or TableError."""

    def fail(why):
        raise TableError(f"session {session!r}: {name} {why}")

    if name in ("bus", "composites", "maximises"):
        if not isinstance(value, bool):
            fail(f"is {value!r}, not true or false")
        return value
    if name in ("releases", "packages"):
        if not isinstance(value, list) or not value or not all(
            isinstance(v, str) and re.fullmatch(r"[a-z0-9][a-z0-9.+-]*", v) for v in value
        ):
            fail(f"is {value!r}, not a list of names")
        if name == "releases" and any(v not in RELEASES for v in value):
            fail(f"is {value!r}: releases are {', '.join(RELEASES)}")
        return tuple(value)
    if name == "then" and value is None:
        return None
    if not isinstance(value, str) or not value.strip():
        fail(f"is {value!r}, not a string")
    if name == "name" and not re.fullmatch(r"[a-z0-9-]+", value):
        fail("holds more than a-z, 0-9 and -")
    if name in _CHOICES and value not in _CHOICES[name]:
        fail(f"is {value!r}, not one of {', '.join(_CHOICES[name])}")
    return value


def _session(row, number, desktops):
    if not isinstance(row, dict):
        raise TableError(f"session {number}: not an object")
    label = row.get("name", number)
    unknown = sorted(set(row) - set(_FIELDS))
    missing = [f for f in _FIELDS if f not in row]
    if unknown:
        raise TableError(f"session {label!r}: unknown field {', '.join(unknown)}")
    if missing:
        raise TableError(f"session {label!r}: no {', '.join(missing)}")
    session = Session(**{f: _check_field(f, row[f], label) for f in _FIELDS})
    if session.then is not None and session.display != "x11":
        raise TableError(f"session {label!r}: a compositor after a Wayland one")
    for command in (session.start, session.then or ""):
        for script in _SCRIPT.findall(command):
            path = os.path.join(desktops, script)
            if not os.access(path, os.X_OK):
                raise TableError(f"session {label!r}: no executable {path}")
    return session


def load(path=TABLE):
    """Every session of the table, in its order; TableError when a row is
    not as its readers expect (a row misread would start the wrong desktop,
    or none, without a word)."""
    try:
        with open(path, encoding="utf-8") as f:
            table = json.load(f)
    except (OSError, ValueError) as e:
        raise TableError(str(e)) from e
    if not isinstance(table, dict) or set(table) - {"_doc", "sessions"}:
        raise TableError('the table is an object of "sessions" (and "_doc") alone')
    rows = table.get("sessions")
    if not isinstance(rows, list) or not rows:
        raise TableError("no sessions")
    desktops = os.path.dirname(os.path.abspath(path))
    sessions = [_session(row, i + 1, desktops) for i, row in enumerate(rows)]
    names = [s.name for s in sessions]
    twice = sorted({n for n in names if names.count(n) > 1})
    if twice:
        raise TableError(f"named twice: {', '.join(twice)}")
    if "openbox" not in names:
        raise TableError("no openbox session (the other suites' desktop)")
    return sessions


def find(name, path=TABLE):
    """The session named `name`, or None."""
    return next((s for s in load(path) if s.name == name), None)


def packages(suite, release, path=TABLE):
    """The packages of the sessions of `suite` ("test" or "all") that
    `release` packages; on a release not in RELEASES, every session's."""
    result = []
    for s in load(path):
        if suite != "all" and s.suite != suite:
            continue
        if release in RELEASES and release not in s.releases:
            continue
        result += [p for p in s.packages if p not in result]
    return result


def main(argv):
    usage = "usage: sessions.py check [TABLE] | names [TABLE] | packages test|all RELEASE"
    try:
        if len(argv) in (1, 2) and argv[0] == "check":
            sessions = load(*argv[1:])
            print(f"{len(sessions)} desktop sessions, each as its readers expect")
        elif len(argv) in (1, 2) and argv[0] == "names":
            print("\n".join(s.name for s in load(*argv[1:])))
        elif len(argv) == 3 and argv[0] == "packages" and argv[1] in ("test", "all"):
            print("\n".join(packages(argv[1], argv[2])))
        else:
            print(usage, file=sys.stderr)
            return 2
    except TableError as e:
        table = argv[1] if argv[0] in ("check", "names") and len(argv) > 1 else TABLE
        print(f"{table}: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
