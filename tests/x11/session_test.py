#!/usr/bin/python3
"""The desktop session (scripts/x11-session.sh): its command's status comes
back, the facts file names the session, and everything the session started
is stopped afterwards, what the command left behind included, whether the
command ends on its own or the session is told to stop (SIGTERM, as a test
runner's timeout does).

    session_test.py SCRIPTS_DIR
"""

import json
import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest

SESSION = os.path.join(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "../../scripts"),
                       "x11-session.sh")
TIMEOUT = 60.0

# Leaves a process of its own session behind (setsid: no longer the
# command's child once the command ends), then writes the facts and the
# pids the session must stop to $1.
RECORD = ("setsid sleep 1000 & orphan=$!; "
          "python3 -c 'import json, os, sys; f = json.load(open(os.environ[\"ZENTARO_TEST_SESSION\"]));"
          " f[\"orphan\"] = int(sys.argv[2]); f[\"display\"] = os.environ[\"DISPLAY\"];"
          " json.dump(f, open(sys.argv[1] + \".part\", \"w\"))' \"$1\" $orphan; "
          "mv \"$1.part\" \"$1\"; ")


def running(pid):
    try:
        with open(f"/proc/{pid}/stat") as f:
            return f.read().rsplit(")", 1)[1].split()[0] != "Z"
    except OSError:
        return False


def wait_until(condition, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while not condition():
        if time.monotonic() >= deadline:
            return False
        time.sleep(0.05)
    return True


class SessionTest(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.record = os.path.join(folder.name, "record.json")

    def assertAllStopped(self, facts):
        for pid in (facts["orphan"], facts["wm_pid"]):
            if pid is not None:
                self.assertTrue(wait_until(lambda: not running(pid), 10), f"{pid} still runs")
        socket = "/tmp/.X11-unix/X" + facts["display"].lstrip(":")
        self.assertTrue(wait_until(lambda: not os.path.exists(socket), 10),
                        f"the X server of {facts['display']} still runs")

    def test_the_status_comes_back_and_everything_stops(self):
        cases = [
            (["--wm", "openbox"], "openbox", 3),
            (["--no-wm"], "none", 0),
        ]
        for options, desktop, status in cases:
            with self.subTest(desktop=desktop):
                finished = subprocess.run(
                    [SESSION, *options, "--", "sh", "-c", RECORD + f"exit {status}", "-",
                     self.record], timeout=TIMEOUT)
                self.assertEqual(finished.returncode, status)
                with open(self.record) as f:
                    facts = json.load(f)
                self.assertEqual((facts["desktop"], facts["server"]), (desktop, "xvfb"))
                self.assertEqual(facts["wm_pid"] is None, desktop == "none")
                self.assertAllStopped(facts)

    def test_sigterm_stops_the_command_and_everything_the_session_started(self):
        session = subprocess.Popen([SESSION, "--wm", "openbox", "--", "sh", "-c",
                                    RECORD + "exec sleep 1000", "-", self.record])
        try:
            self.assertTrue(wait_until(lambda: os.path.exists(self.record)))
            with open(self.record) as f:
                facts = json.load(f)
            session.send_signal(signal.SIGTERM)
            self.assertEqual(session.wait(TIMEOUT), 128 + signal.SIGTERM)
        finally:
            if session.poll() is None:
                session.kill()
        self.assertAllStopped(facts)

    def test_an_unknown_desktop_is_a_usage_error(self):
        finished = subprocess.run([SESSION, "--wm", "no-such-desktop", "--", "true"],
                                  capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(finished.returncode, 2)
        self.assertIn("openbox", finished.stderr)


if __name__ == "__main__":
    unittest.main()
