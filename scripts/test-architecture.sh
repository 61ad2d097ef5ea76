#!/usr/bin/env bash
# Every test of the program built for another architecture, on this machine:
#
#   scripts/test-architecture.sh [--ci] ARCH   (ARCH: arm64; scripts/architectures.sh)
#
#   --ci   leaves out the tests that take minutes each under emulation
#          (kEmulatedTestsSlowPattern), so that CI ends within its time
#
# The program and its tests are cross-built in a Debian 13 root of this
# machine's architecture with Debian's cross toolchain (make cross), which is
# quick; then the tests run in a Debian 13 root of ARCH, through qemu's
# user-mode emulation (scripts/in-debian.sh --arch), on that build tree at
# the same path: the real-window ones against ARCH's X server and window
# managers, and the packaging ones make the Debian package of ARCH there and
# check it (lintian, apt-get install --simulate, the program started from
# it). Debian 13 is Raspberry Pi OS's base. Both roots are made and cached
# by scripts/in-debian.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/architectures.sh
. scripts/architectures.sh

ci=0
if [[ ${1:-} == --ci ]]; then
    ci=1
    shift
fi
[[ $# -eq 1 ]] && known_architecture "$1" || {
    echo "usage: $0 [--ci] ARCH   (ARCH: ${kArchitectures[*]})" >&2
    exit 2
}
arch=$1
readonly kRelease=trixie

# The real-window tests ran ten to twenty-five times slower under qemu than
# natively: their bounds (ctest's TIMEOUT) grow by this factor.
readonly kEmulatedTimeoutScale=10

jobs=$(nproc)
scripts/in-debian.sh --deps "cross-$arch" "$kRelease" -- \
    make cross ARCH="$arch" JOBS="$jobs" TEST_TIMEOUT_SCALE="$kEmulatedTimeoutScale"

exclude=()
[[ -z $kEmulatedTestsExcludedLabel ]] || exclude=(-LE "$kEmulatedTestsExcludedLabel")
[[ $ci -eq 0 ]] || exclude+=(-E "$kEmulatedTestsSlowPattern")
scripts/in-debian.sh --arch "$arch" --cross-built "$kRelease" -- \
    ctest --test-dir "build-$arch" --no-tests=error --output-on-failure -j "$jobs" "${exclude[@]}"
