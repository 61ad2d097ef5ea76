#!/usr/bin/env bash
# Runs one command inside a private desktop session and returns its exit
# status; everything the session started is stopped afterwards.
#
#   scripts/x11-session.sh [--no-wm | --wm NAME] [--dpi N] [--server xvnc] -- command args...
#
# --wm NAME   a desktop of scripts/desktops/sessions, the table that says how
#             each starts and what it honours (openbox by default)
# --no-wm     an X server alone
# --dpi N     the X server's resolution (96 by default; X11 sessions). Qt 6
#             keeps a logical 96 dpi on X11 whatever it is; scale a Qt program
#             with QT_SCALE_FACTOR.
# --server xvnc  TigerVNC's X server (Xvnc, headless) in place of Xvfb (X11
#             sessions): its screen shrinks and its monitors come and go
#             through RandR (xrandr -s, --setmonitor, --delmonitor), as a VNC
#             server's do when its viewer's window changes
#
# An X11 session is a fresh Xvfb server and the desktop's window manager; a
# Wayland one is the desktop's headless compositor, which starts XWayland and
# runs the command. The command starts once a window manager runs (it owns
# the WM_S0 selection, ICCCM, or redirects the root's children) and manages a
# new window, and, on a desktop that composites, once the _NET_WM_CM_S0
# selection has an owner (EWMH).
#
# Exits 77 when a package the desktop needs is missing (a test runner counts
# that as skipped), 2 on a usage error or when the sessions' own tools are
# missing, 1 when the session cannot start.
#
# The command sees:
#   DISPLAY, XAUTHORITY          the private X server (nothing of the caller's
#                                X or Wayland session is passed on)
#   WAYLAND_DISPLAY              the compositor's socket (Wayland sessions)
#   DBUS_SESSION_BUS_ADDRESS     the private bus (desktops with bus "yes")
#   ZENTARO_TEST_DESKTOP         the desktop's name ("none" with --no-wm)
#   ZENTARO_TEST_SERVER          the X server of an X11 session: xvfb or xvnc
#   ZENTARO_TEST_PIXELS, ZENTARO_TEST_POINTER, ZENTARO_TEST_MAXIMISES
#                                the desktop's row of the table
#   ZENTARO_TEST_WM_PID          pid of the window manager it was started with
#                                (X11 sessions with a window manager)
#   ZENTARO_TEST_WM_PIDFILE      file holding the current window manager's pid;
#                                a test that restarts the window manager writes
#                                the new pid there, so that it is stopped too
#   ZENTARO_TEST_WM_CONFIG_HOME  XDG_CONFIG_HOME for a restarted window manager,
#                                so it reads the same (system default) settings
#
# Works with no prior X server, as root and in CI; needs the packages of
# scripts/install-deps.sh.
set -euo pipefail

readonly kDesktops=$(cd "$(dirname "$0")/desktops" && pwd)
readonly kTable=$kDesktops/sessions
readonly kScreen="1920x1200x24"
# The Wayland compositors' output (pixels).
readonly kWaylandWidth=1600
readonly kWaylandHeight=1000
# A bound on each start: KWin and Mutter load their GL stack (llvmpipe) first.
# It grows by ZENTARO_TEST_TIMEOUT_SCALE, as the tests' own bounds do under
# emulation (Mutter 48 took over 40 s to take the screen there).
readonly kTimeoutScale=$((${ZENTARO_TEST_TIMEOUT_SCALE:-1} > 1 ? ${ZENTARO_TEST_TIMEOUT_SCALE:-1} : 1))
readonly kStartTimeoutSeconds=$((40 * kTimeoutScale))
readonly kStopTimeoutSeconds=5
readonly kSkipStatus=77
# The distribution's python with python3-xlib, not one a PATH entry puts first.
readonly kPython=/usr/bin/python3

usage()
{
    echo "usage: $0 [--no-wm | --wm NAME] [--dpi N] [--server xvnc] -- command args..." >&2
    echo "  NAME: $(awk -F'|' '!/^#/ && NF { gsub(/ /, "", $1); printf "%s ", $1 }' "$kTable")" >&2
    exit 2
}

# Whether `pid` still runs. An ended process that nobody has reaped yet
# counts as gone.
is_running()
{
    local stat
    kill -0 "$1" 2>/dev/null || return 1
    stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 1
    stat=${stat##*) }
    [[ ${stat:0:1} != Z ]]
}

# Sends SIGTERM to `pid`, waits for it to go, then SIGKILL. Only for
# processes this script or its command started.
stop_process()
{
    local pid=$1 deadline=$((SECONDS + kStopTimeoutSeconds))
    [[ -n $pid ]] && is_running "$pid" || return 0
    kill -TERM "$pid" 2>/dev/null || true
    # Polled, not waited for: `wait` on a child that ignores SIGTERM would
    # never come back, and the bound with it (is_running counts a zombie as
    # gone).
    while is_running "$pid" && [[ $SECONDS -lt $deadline ]]; do
        sleep 0.05
    done
    if is_running "$pid"; then
        echo "$0: $pid still ran ${kStopTimeoutSeconds}s after SIGTERM: killed" >&2
        kill -KILL "$pid" 2>/dev/null || true
    fi
    # Reaps our own child; a pid that is not our child is no job of ours.
    wait "$pid" 2>/dev/null || true
}

# Whether the X selection `name` has an owner. No command-line X tool reads
# a selection's owner.
selection_owned()
{
    "$kPython" - "$1" <<'PY' 2>/dev/null
import sys
from Xlib import X, display
d = display.Display()
sys.exit(0 if d.get_selection_owner(d.intern_atom(sys.argv[1])) not in (X.NONE, 0) else 1)
PY
}

# The managed client windows, one id a line.
wm_client_list()
{
    xprop -root _NET_CLIENT_LIST 2>/dev/null | grep -o '0x[0-9a-f]*' || true
}

# Whether a window manager has the screen: it owns WM_S0 (ICCCM), or it
# redirects the root's children without owning it (fluxbox 1.3 takes no
# selection).
window_manager_runs()
{
    selection_owned WM_S0 || "$kPython" - <<'PY' 2>/dev/null
import sys
from Xlib import X, display
root = display.Display().screen().root
sys.exit(0 if root.get_attributes().all_event_masks & X.SubstructureRedirectMask else 1)
PY
}

# Maps a throwaway window and checks that the window manager takes it over,
# then removes it again: a window manager may own its selection before it
# manages windows (openbox), and a window mapped in that moment can stay
# unmanaged; once a new window is managed, later ones are too. Windows the
# desktop lists of its own (a panel) are left out.
wm_manages_a_new_window()
{
    local probe managed=1 deadline before
    before=$(wm_client_list)
    xmessage -name zentaro-wm-probe -geometry +0+0 probe </dev/null >/dev/null 2>&1 &
    probe=$!
    # The window manager's 2 s run from the probe's window: xmessage's own
    # start (some 3 s under emulation, on a loaded machine) is not its.
    deadline=$((SECONDS + kStartTimeoutSeconds))
    until xdotool search --classname '^zentaro-wm-probe$' >/dev/null 2>&1; do
        is_running "$probe" && [[ $SECONDS -lt $deadline ]] || break
        sleep 0.02
    done
    deadline=$((SECONDS + 2))
    until [[ $(wm_client_list) != "$before" ]]; do
        if [[ $SECONDS -ge $deadline ]]; then
            managed=0
            break
        fi
        sleep 0.02
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    while [[ $(wm_client_list) != "$before" ]] && ((SECONDS < deadline + 2)); do
        sleep 0.02
    done
    [[ $managed -eq 1 && $(wm_client_list) == "$before" ]]
}

# Waits until a window manager runs and, with `composites` yes, a compositor;
# `pid` is the program that should bring them (its end is a failure), `log`
# is shown when they do not come.
wait_for_desktop()
{
    local pid=$1 what=$2 log=$3 composites=$4 deadline=$((SECONDS + kStartTimeoutSeconds))
    until window_manager_runs && wm_manages_a_new_window &&
        { [[ $composites != yes ]] || selection_owned _NET_WM_CM_S0; }; do
        if { [[ -n $pid ]] && ! is_running "$pid"; } || [[ $SECONDS -ge $deadline ]]; then
            echo "$0: $what did not take the screen within ${kStartTimeoutSeconds}s" >&2
            [[ -n $log && -f $log ]] && tail -n 40 "$log" >&2
            return 1
        fi
        sleep 0.05
    done
}

# ---- Inside a Wayland session -------------------------------------------------------
# The compositor runs this script again as its session command: wait until
# XWayland's window manager answers, run the command, and leave its status
# in a file for the outer script (the compositors do not pass it on).
if [[ ${1:-} == --inside-wayland-session ]]; then
    [[ $# -ge 4 && $3 == -- ]] || usage
    status_file=$2
    shift 3
    if [[ -z ${DISPLAY:-} ]]; then
        echo "$0: the compositor started no XWayland (DISPLAY unset)" >&2
        exit 1
    fi
    export QT_QPA_PLATFORM=xcb
    wait_for_desktop "" "XWayland's window manager" "" no || exit 1
    set +e
    "$@"
    status=$?
    set -e
    echo "$status" >"$status_file"
    exit "$status"
fi

desktop=openbox
dpi=96
server=xvfb
while [[ $# -gt 0 ]]; do
    case "$1" in
    --no-wm) desktop=none ;;
    --wm)
        [[ $# -ge 2 && $2 =~ ^[a-z0-9-]+$ ]] || usage
        desktop=$2
        shift
        ;;
    --dpi)
        [[ $# -ge 2 && $2 =~ ^[0-9]+$ ]] || usage
        dpi=$2
        shift
        ;;
    --server)
        [[ $# -ge 2 && $2 =~ ^(xvfb|xvnc)$ ]] || usage
        server=$2
        shift
        ;;
    --) shift; break ;;
    *) usage ;;
    esac
    shift
done
[[ $# -ge 1 ]] || usage

# The desktop's row of the table.
display=x11 bus=no composites=no pixels=root pointer=xtest maximises=yes releases= packages= start= then=-
if [[ $desktop != none ]]; then
    # The row's fields, trimmed, one a tab.
    row=$(awk -F'|' -v name="$desktop" -v OFS='\t' '!/^#/ {
        for (i = 1; i <= NF; i++) gsub(/^ +| +$/, "", $i)
        if ($1 == name) { $1 = $1; print; exit }
    }' "$kTable")
    [[ -n $row ]] || usage
    IFS=$'\t' read -r _ display bus composites pixels pointer maximises _ releases packages start then <<<"$row"
fi

# The sessions' own tools, then the desktop's packages.
if [[ $server == xvnc ]] && ! command -v Xvnc >/dev/null; then
    echo "$0: Xvnc is missing (tigervnc-standalone-server; scripts/install-deps.sh); skipped" >&2
    exit "$kSkipStatus"
fi
for tool in Xvfb xauth xprop xmessage "$kPython"; do
    command -v "$tool" >/dev/null || { echo "$0: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done
"$kPython" -c 'import Xlib' 2>/dev/null || { echo "$0: python3-xlib is missing (scripts/install-deps.sh)" >&2; exit 2; }
release=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
for package in $packages; do
    [[ $(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) == "install ok installed" ]] && continue
    if [[ $desktop == openbox ]]; then
        echo "$0: $package is missing (scripts/install-deps.sh)" >&2
        exit 2
    fi
    if [[ " $releases " != *" $release "* ]]; then
        echo "$0: Debian ${release:-of this machine} does not package the $desktop session; skipped" >&2
    else
        echo "$0: $package is missing: the $desktop session cannot run" \
            "(scripts/install-deps.sh --desktops); skipped" >&2
    fi
    exit "$kSkipStatus"
done

session_dir=$(mktemp -d "${TMPDIR:-/tmp}/zentaro-x11.XXXXXX")
# The programs this script started, stopped in reverse order at the end.
started=()
readonly wm_pidfile="$session_dir/wm.pid"

cleanup()
{
    local status=$? i environ pid
    trap - EXIT INT TERM HUP
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        stop_process "${started[i]}"
        # The command may have restarted the window manager: stop the one
        # the pid file names now too.
        if [[ ${started[i]} == "${ZENTARO_TEST_WM_PID:-}" && -s $wm_pidfile ]]; then
            stop_process "$(<"$wm_pidfile")"
        fi
    done
    # What the bus or the desktop started on its own (activated services, a
    # window manager's helpers) outlives them as orphans, carrying this
    # session's XDG_RUNTIME_DIR, which no other process has: stop exactly
    # those.
    if [[ $bus == yes ]]; then
        for environ in /proc/[0-9]*/environ; do
            pid=${environ#/proc/}
            pid=${pid%/environ}
            [[ $pid != "$$" && $pid != "$BASHPID" ]] || continue
            if grep -qzxF "XDG_RUNTIME_DIR=$session_dir/runtime" "$environ" 2>/dev/null; then
                stop_process "$pid"
            fi
        done
    fi
    rm -rf "$session_dir"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

# Nothing of the caller's display session reaches the command.
unset DISPLAY WAYLAND_DISPLAY WAYLAND_SOCKET XDG_SESSION_TYPE XDG_CURRENT_DESKTOP \
    XDG_SESSION_DESKTOP DESKTOP_SESSION SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS \
    GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION \
    QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
    QT_ENABLE_HIGHDPI_SCALING QT_FONT_DPI GDK_SCALE GDK_DPI_SCALE XAUTHORITY
export ZENTARO_TEST_DESKTOP=$desktop ZENTARO_TEST_SERVER=$server ZENTARO_TEST_PIXELS=$pixels ZENTARO_TEST_POINTER=$pointer \
    ZENTARO_TEST_MAXIMISES=$maximises
mkdir -m 700 "$session_dir"/{runtime,config,cache,data,home}
export XDG_RUNTIME_DIR="$session_dir/runtime"
# The desktop's own programs keep their settings and caches in the session.
desktop_env=(XDG_CONFIG_HOME="$session_dir/config" XDG_CACHE_HOME="$session_dir/cache"
    XDG_DATA_HOME="$session_dir/data" HOME="$session_dir/home"
    SESSION_DIR="$session_dir" DESKTOPS="$kDesktops"
    WIDTH="$kWaylandWidth" HEIGHT="$kWaylandHeight")

# Starts `command_line` (a line of the table) in the background, logging to
# `log`; its pid is in `last_pid`.
start_desktop_program()
{
    local command_line=$1 log=$2
    env "${desktop_env[@]}" SESSION_COMMAND="${session_command:-}" \
        bash -c "exec $command_line" </dev/null >"$log" 2>&1 &
    last_pid=$!
    started+=("$last_pid")
}

# Starts the session's private bus. Services it activates (KDE's shortcut
# daemon, xfconf) get the environment it starts with: on X11 DISPLAY must be
# set first.
start_session_bus()
{
    local socket="$session_dir/runtime/bus" deadline=$((SECONDS + kStartTimeoutSeconds)) pid
    dbus-daemon --session --nofork --nopidfile --address="unix:path=$socket" \
        </dev/null >"$session_dir/dbus.log" 2>&1 &
    pid=$!
    started+=("$pid")
    until [[ -S $socket ]]; do
        if ! is_running "$pid" || [[ $SECONDS -ge $deadline ]]; then
            echo "$0: the session bus did not start within ${kStartTimeoutSeconds}s" >&2
            cat "$session_dir/dbus.log" >&2
            exit 1
        fi
        sleep 0.02
    done
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$socket"
}

# ---- Wayland sessions: the compositor runs the command -----------------------------------
if [[ $display == wayland ]]; then
    # The compositors start XWayland only in a /tmp/.X11-unix of mode 1777
    # (Mutter refuses another as "not writable"). A system makes it at boot;
    # a fresh /tmp has none, and two sessions starting at once would race to
    # make it, one seeing it before its mode is set.
    if [[ ! -d /tmp/.X11-unix ]]; then
        mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || true
        chmod 1777 /tmp/.X11-unix 2>/dev/null || true
    fi
    start_session_bus
    # The compositor sends its children's output to its own log: the
    # command's output comes back through two pipes, which a compositor in
    # a user namespace of its own (sway as root) reaches too.
    mkfifo -m 666 "$session_dir/command.out" "$session_dir/command.err"
    cat "$session_dir/command.out" &
    relays=($!)
    cat "$session_dir/command.err" >&2 &
    relays+=($!)
    started+=("${relays[@]}")
    status_file="$session_dir/command.status"
    session_command="$session_dir/session-command"
    {
        echo '#!/bin/sh'
        printf 'exec </dev/null >>%q 2>>%q\n' "$session_dir/command.out" "$session_dir/command.err"
        printf 'exec %q --inside-wayland-session %q --' "$(readlink -f "$0")" "$status_file"
        printf ' %q' "$@"
        echo
    } >"$session_command"
    chmod 755 "$session_command"
    start_desktop_program "$start" "$session_dir/compositor.log"
    set +e
    wait "$last_pid"
    compositor_status=$?
    set -e
    # The relays end once they have passed on all the command wrote (its
    # writers are gone with the compositor), unless something the command
    # left behind holds the pipes.
    deadline=$((SECONDS + kStopTimeoutSeconds))
    for pid in "${relays[@]}"; do
        while is_running "$pid" && [[ $SECONDS -lt $deadline ]]; do
            sleep 0.02
        done
    done
    if [[ ! -s $status_file ]]; then
        echo "$0: the $desktop session ended (status $compositor_status) before its command did" >&2
        tail -n 40 "$session_dir/compositor.log" >&2
        exit 1
    fi
    exit "$(<"$status_file")"
fi

# ---- X11 sessions: Xvfb and a window manager ----------------------------------------------
export QT_QPA_PLATFORM=xcb
# An authorisation cookie of our own. The server accepts any cookie in its
# file whatever display number it names; clients need an entry for the real
# number, added once the server has chosen it.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY="$session_dir/Xauthority"
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add ":0" MIT-MAGIC-COOKIE-1 "$cookie"
# The server picks a free display number itself and writes it to the pipe.
mkfifo "$session_dir/displayfd"
if [[ $server == xvnc ]]; then
    # No VNC port (-rfbport -1): nobody views this screen. TigerVNC 1.15
    # (Debian 13) still wants somewhere for viewers to connect: a socket in
    # the session's folder.
    Xvnc -displayfd 3 -geometry "${kScreen%x*}" -depth "${kScreen##*x}" -dpi "$dpi" \
        -SecurityTypes None -rfbport -1 -rfbunixpath "$session_dir/vnc.socket" \
        -nolisten tcp -auth "$XAUTHORITY" -noreset \
        3>"$session_dir/displayfd" </dev/null >"$session_dir/xserver.log" 2>&1 &
else
    Xvfb -displayfd 3 -screen 0 "$kScreen" -dpi "$dpi" -nolisten tcp -auth "$XAUTHORITY" \
        -noreset 3>"$session_dir/displayfd" </dev/null >"$session_dir/xserver.log" 2>&1 &
fi
started+=($!)
display_number=""
if ! read -r -t "$kStartTimeoutSeconds" display_number <"$session_dir/displayfd" ||
    [[ ! $display_number =~ ^[0-9]+$ ]]; then
    echo "$0: $server did not start within ${kStartTimeoutSeconds}s" >&2
    cat "$session_dir/xserver.log" >&2
    exit 1
fi
export DISPLAY=":$display_number"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
[[ $bus == yes ]] && start_session_bus

logs=()
if [[ $desktop != none ]]; then
    # An empty XDG_CONFIG_HOME makes a window manager read the system's
    # default configuration, not the user's.
    export ZENTARO_TEST_WM_CONFIG_HOME="$session_dir/config" ZENTARO_TEST_WM_PIDFILE="$wm_pidfile"
    start_desktop_program "$start" "$session_dir/wm.log"
    export ZENTARO_TEST_WM_PID=$last_pid
    echo "$last_pid" >"$wm_pidfile"
    logs+=("$session_dir/wm.log")
    wm_composites=$composites
    [[ $then != - ]] && wm_composites=no
    wait_for_desktop "$last_pid" "${start%% *}" "$session_dir/wm.log" "$wm_composites" || exit 1
    if [[ $then != - ]]; then
        start_desktop_program "$then" "$session_dir/compositor.log"
        logs+=("$session_dir/compositor.log")
        wait_for_desktop "$last_pid" "${then%% *}" "$session_dir/compositor.log" "$composites" || exit 1
    fi
fi

# The command runs in the background so that a signal to this script stops
# it at once rather than after it ends; it keeps this script's stdin.
"$@" <&0 &
started+=($!)
set +e
wait "$!"
status=$?
set -e
# A failed command's session may hold the cause: a window manager or
# compositor that ended or complained on the way.
if [[ $status -ne 0 ]]; then
    for log in "${logs[@]}"; do
        [[ -s $log ]] || continue
        echo "---- ${log##*/} (last lines) ----" >&2
        tail -n 20 "$log" >&2
    done
    if [[ -n ${ZENTARO_TEST_WM_PID:-} ]] && ! is_running "$ZENTARO_TEST_WM_PID"; then
        echo "---- the window manager (pid $ZENTARO_TEST_WM_PID) had ended ----" >&2
    fi
fi
exit "$status"
