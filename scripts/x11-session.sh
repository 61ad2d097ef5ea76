#!/bin/sh
# Runs one command inside a private desktop session (scripts/desktops/session.py
# says how, and what the command sees):
#
#   scripts/x11-session.sh [--no-wm | --wm NAME] [--dpi N] [--server xvnc] -- command args...
#
# The distribution's python with python3-xlib, not one a PATH entry puts first.
exec /usr/bin/python3 "$(dirname "$0")/desktops/session.py" "$@"
