#!/usr/bin/python3
"""The desktop sessions' table as its reader (scripts/desktops/sessions.py)
takes it: the project's own table loads, and a row its readers would misread
is refused with a message that names the session and the field.

    sessions_table_test.py SCRIPTS_DESKTOPS_DIR
"""

import copy
import json
import os
import sys
import tempfile
import unittest

sys.path.insert(0, sys.argv.pop(1) if len(sys.argv) > 1 else
                os.path.join(os.path.dirname(__file__), "../../scripts/desktops"))
import sessions  # noqa: E402

_ROW = {
    "name": "openbox", "display": "x11", "bus": False, "composites": False,
    "pixels": "root", "pointer": "xtest", "maximises": True, "suite": "test",
    "releases": ["bookworm", "trixie"], "packages": ["openbox"], "start": "openbox", "then": None,
}


def _with(**changes):
    row = copy.deepcopy(_ROW)
    for key, value in changes.items():
        if value is _DROP:
            del row[key]
        else:
            row[key] = value
    return row


_DROP = object()


class SessionsTableTest(unittest.TestCase):
    def load(self, rows, scripts=()):
        with tempfile.TemporaryDirectory() as folder:
            for script in scripts:
                path = os.path.join(folder, script)
                with open(path, "w") as f:
                    f.write("#!/bin/sh\n")
                os.chmod(path, 0o755)
            table = os.path.join(folder, "sessions.json")
            with open(table, "w") as f:
                json.dump({"sessions": rows}, f)
            return sessions.load(table)

    def test_the_project_table_loads_with_openbox_and_the_make_test_sessions(self):
        table = sessions.load()
        self.assertIn("openbox", [s.name for s in table])
        self.assertTrue(any(s.suite == "test" for s in table))

    def test_a_well_formed_row_reads_as_typed_fields(self):
        (s,) = self.load([_with(start='"$DESKTOPS/wm" --x', then="picom")], scripts=["wm"])
        self.assertEqual((s.bus, s.releases, s.then), (False, ("bookworm", "trixie"), "picom"))

    def test_rows_its_readers_would_misread_are_refused(self):
        cases = [
            ([_with(colour="red")], "unknown field colour"),
            ([_with(pointer=_DROP)], "no pointer"),
            ([_with(display="mir")], "display is 'mir'"),
            ([_with(bus="yes")], "bus is 'yes', not true or false"),
            ([_with(releases=["bookworm", "sid"])], "releases are"),
            ([_with(releases="bookworm")], "not a list of names"),
            ([_with(packages=[])], "packages is [], not a list"),
            ([_with(start="")], "start is '', not a string"),
            ([_with(name="Open Box")], "name holds more"),
            ([_with(display="wayland", then="picom")], "a compositor after a Wayland one"),
            ([_with(start='"$DESKTOPS/absent"')], "no executable"),
            ([_with(), _with()], "named twice: openbox"),
            ([_with(name="icewm")], "no openbox session"),
            ([], "no sessions"),
        ]
        for rows, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(sessions.TableError) as raised:
                    self.load(rows)
                self.assertIn(message, str(raised.exception))

    def test_packages_follow_the_suite_and_the_release(self):
        rows = [_with(), _with(name="labwc", suite="desktops", releases=["trixie"],
                               packages=["labwc", "openbox"])]
        with tempfile.TemporaryDirectory() as folder:
            table = os.path.join(folder, "sessions.json")
            with open(table, "w") as f:
                json.dump({"sessions": rows}, f)
            self.assertEqual(sessions.packages("test", "trixie", table), ["openbox"])
            self.assertEqual(sessions.packages("all", "bookworm", table), ["openbox"])
            self.assertEqual(sessions.packages("all", "trixie", table), ["openbox", "labwc"])
            # A release the table does not know: every session's.
            self.assertEqual(sessions.packages("all", "forky", table), ["openbox", "labwc"])


if __name__ == "__main__":
    unittest.main()
