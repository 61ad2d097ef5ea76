#!/usr/bin/env bash
# Every test of the program built for another architecture, on this machine:
#
#   scripts/test-architecture.sh [--ci] ARCH   (ARCH: arm64; scripts/architectures.sh)
#
#   --ci   leaves out the tests named in kEmulatedTestsNotInCi, which take
#          CI past its time under emulation (or still fail there)
#
# The program, its tests and its Debian package are cross-built in a Debian
# 13 root of this machine's architecture with Debian's cross toolchain (make
# cross), which is quick; then the tests run in a Debian 13 root of ARCH,
# through qemu's user-mode emulation (scripts/in-debian.sh --arch), on that
# build tree at the same path: the real-window ones against ARCH's X server
# and window managers, and packaging_deb checks the package there (its
# contents and dependencies against ARCH's libraries, lintian, apt-get
# install --simulate, the program started from it). Only the tests labelled
# in kEmulatedTestsExcludedLabels are left out. Debian 13 is Raspberry Pi
# OS's base. Both roots are made and cached by scripts/in-debian.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/architectures.sh
. scripts/architectures.sh

notInCi=()
if [[ ${1:-} == --ci ]]; then
    notInCi=(-E "$kEmulatedTestsNotInCi")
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

scripts/in-debian.sh --arch "$arch" --cross-built "$kRelease" -- \
    ctest --test-dir "build-$arch" --no-tests=error --output-on-failure -j "$jobs" \
    -LE "$kEmulatedTestsExcludedLabels" "${notInCi[@]}"
