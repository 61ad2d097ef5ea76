#!/usr/bin/env bash
# Installs the Debian packages that building and running need and, unless
# --run, those that the tests, benchmarks and checks need as well.
# Does nothing (and needs no root) when everything is already there.
#
#   scripts/install-deps.sh [--run | --desktops | --cross ARCH]
#
# --run        only what building and running the program need (make run)
# --cross ARCH what building the program and its tests for another
#              architecture (make cross ARCH=...) needs: Debian's cross
#              toolchain, and ARCH's libraries beside the machine's own
#              (multiarch); the tests then run on ARCH
# --desktops   everything, plus the desktops that only `make desktops` runs
#              (KWin, Xfce's, MATE's and Cinnamon's window managers, the
#              Wayland sessions: Mutter, KWin, labwc and sway)
#
# Debian 12 (bookworm) and 13 (trixie) are known. On another release every
# package is looked up first: when some cannot be found, the script names
# them and installs nothing.
set -euo pipefail

usage()
{
    echo "usage: $0 [--run | --desktops | --cross ARCH]" >&2
    exit 2
}
# shellcheck source=scripts/architectures.sh
. "$(dirname "$0")/architectures.sh"
mode=${1:-}
cross_arch=""
case $mode in
"" | --run | --desktops) [[ $# -le 1 ]] || usage ;;
--cross)
    [[ $# -eq 2 ]] && known_architecture "$2" || usage
    cross_arch=$2
    ;;
*) usage ;;
esac

# ---- What differs between the releases: here and in the sessions' table ------------
codename=$(. /etc/os-release 2>/dev/null && echo "${VERSION_CODENAME:-}")
case $codename in
bookworm | trixie) known_release=1 ;;
*) known_release=0 ;;
esac
# The source format check's clang-format: one major version on every
# release, since each lays some constructs out in its own way
# (scripts/check-format.sh names the same one).
clang_format=clang-format-19

# The desktop sessions' packages (scripts/desktops/sessions.json, through
# its reader): those of the sessions `make test` runs (suite "test"), or with
# --desktops of them all, as far as the release packages them (on a release
# this script does not know, every session's).
desktop_packages()
{
    /usr/bin/python3 "$(dirname "$0")/desktops/sessions.py" packages "$1" "$codename"
}

# Runs a command as root: through sudo for another user.
as_root()
{
    if [[ $(id -u) -eq 0 ]]; then
        "$@"
    elif command -v sudo >/dev/null; then
        sudo "$@"
    else
        echo "$0: need root (or sudo) to run: $*" >&2
        exit 1
    fi
}
export DEBIAN_FRONTEND=noninteractive

# The table's reader is Python, which a minimal Debian (debootstrap
# --variant=minbase) lacks: it comes first.
if [[ $mode != --run && -z $cross_arch && ! -x /usr/bin/python3 ]]; then
    echo "Installing python3 to read the desktop sessions' table"
    as_root apt-get update -qq
    as_root apt-get install -y -qq --no-install-recommends python3
fi
session_packages=()
if [[ $mode != --run && -z $cross_arch ]]; then
    # shellcheck disable=SC2207 # the table's names hold no blanks
    session_packages=($(desktop_packages test))
    [[ $mode != --desktops ]] || session_packages+=($(desktop_packages all))
fi

# Building and running the program (make run).
packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-qpa-plugins libgl-dev
    libxcb1-dev libxcb-shape0-dev
    # a metric-compatible sans-serif for the reticle labels
    fonts-liberation2
)
if [[ $mode != --run ]]; then
    packages+=(
        # tests and benchmarks
        libgtest-dev libbenchmark-dev
        libx11-dev libxext-dev libxfixes-dev libxtst-dev
        # real-window tests: X server, window manager, input and screenshots
        xvfb xauth openbox xdotool wmctrl x11-utils x11-xserver-utils imagemagick
        # an X server whose screen shrinks and whose monitors come and go
        # (RandR), as a VNC server's do
        tigervnc-standalone-server
        # the desktop sessions: python3-xlib reads the selections that tell
        # that a window manager and a compositor run, dbus-daemon gives a
        # session its own bus
        python3-xlib dbus-daemon
        "${session_packages[@]}"
        # packaging checks; CPack finds the executables to give
        # dpkg-shlibdeps with `file`, which a minimal system lacks
        desktop-file-utils appstream dpkg-dev lintian file
        # the source format check
        "$clang_format"
        # leak checks (make valgrind)
        valgrind
    )
fi
if [[ -n $cross_arch ]]; then
    # The build's tools run here; what the program and its tests link is the
    # other architecture's (Multi-Arch: same), Qt's moc and the other host
    # tools this machine's (qt6-base-dev-tools, Multi-Arch: foreign). The
    # program renders its icons while it builds: binfmt runs that through
    # qemu, with the other architecture's Qt.
    packages=(
        cmake make pkgconf "crossbuild-essential-$cross_arch" qt6-base-dev-tools
        "qt6-base-dev:$cross_arch" "libgl-dev:$cross_arch"
        "libxcb1-dev:$cross_arch" "libxcb-shape0-dev:$cross_arch"
        "libgtest-dev:$cross_arch"
        "libx11-dev:$cross_arch" "libxext-dev:$cross_arch" "libxfixes-dev:$cross_arch"
        "libxtst-dev:$cross_arch" "libxi-dev:$cross_arch"
    )
fi

# Whether package `p` (NAME, or NAME:ARCH for another architecture's) is
# installed: where the machine has other architectures too, a library may be
# installed for one of them alone.
installed()
{
    local name=${1%%:*} arch=${1#*:}
    [[ $1 == *:* ]] || arch=$(dpkg --print-architecture)
    dpkg-query -W -f='${db:Status-Abbrev}${Architecture}\n' "$name" 2>/dev/null |
        grep -qE "^ii +($arch|all)\$"
}
missing=()
for p in "${packages[@]}"; do
    installed "$p" || [[ " ${missing[*]} " == *" $p "* ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [[ -n $cross_arch ]] && ! dpkg --print-foreign-architectures | grep -qx "$cross_arch"; then
    as_root dpkg --add-architecture "$cross_arch"
fi
as_root apt-get update -qq

# Every name must have a candidate before anything is installed: a release
# that names a package otherwise is told, not half set up.
unavailable=()
for p in "${missing[@]}"; do
    candidate=$(apt-cache policy "$p" 2>/dev/null | awk '$1 == "Candidate:" { print $2 }')
    [[ -n $candidate && $candidate != "(none)" ]] || unavailable+=("$p")
done
if [[ ${#unavailable[@]} -gt 0 ]]; then
    if [[ $known_release -eq 1 ]]; then
        echo "$0: Debian $codename's package lists lack: ${unavailable[*]}" >&2
    else
        echo "$0: release '${codename:-unknown}' is not one this script knows (Debian 12" \
            "bookworm, 13 trixie), and its packages lack: ${unavailable[*]}; nothing installed" >&2
    fi
    exit 1
fi
as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
