# What differs between the architectures the project builds for, in one
# place; sourced by the scripts that build, test or make roots for one.
#
#   known_architecture ARCH   whether ARCH (a Debian name) is one of them
#   gnu_triplet ARCH          its GNU triplet (cross compilers' prefix)
#   qemu_user_static ARCH     qemu's user-mode emulator for it
#   register_binfmt ARCH      lets the kernel run its programs through that
#                             emulator, in a chroot too (needs root)
#
# Debian names, GNU triplets, and qemu's names for the processor.
readonly kArchitectures=(amd64 arm64)
declare -rA kGnuTriplet=([amd64]=x86_64-linux-gnu [arm64]=aarch64-linux-gnu)
declare -rA kQemuCpu=([amd64]=x86_64 [arm64]=aarch64)

# The tests that cannot run under user-mode emulation, by their ctest label
# (README says why): the desktop opener's, whose detached process never runs
# under qemu-user 7.2 (Debian 12's) though Qt reports it started.
readonly kEmulatedTestsExcludedLabel="detached-process"

# The tests that CI leaves out of its emulated run (scripts/test-architecture.sh
# --ci), by name: each takes minutes under qemu on two cores (packaging_deb
# 16 min, reticle_screen_ratio over 10, x11_scaled 4, the desktop sessions 5
# each), and together they would take CI past its 90 minutes; the Xvnc
# sessions (x11_monitors*) have not been timed there yet. The same tests run
# natively on both releases, and `scripts/test-architecture.sh ARCH` runs them
# all under emulation.
readonly kEmulatedTestsSlowPattern='^(desktop_.*|x11_reticle|x11_shell|x11_scaled|x11_monitors.*|soak_.*|reticle_screen_ratio|packaging_deb|source_format)$'

known_architecture()
{
    [[ -n ${kGnuTriplet[$1]:-} ]]
}

gnu_triplet()
{
    echo "${kGnuTriplet[$1]}"
}

qemu_user_static()
{
    echo "/usr/bin/qemu-${kQemuCpu[$1]}-static"
}

# Debian's qemu-user-static describes each emulator for binfmt_misc with the
# F flag: the kernel opens the emulator once, here, so that programs in a
# chroot that lacks it still find it.
register_binfmt()
{
    local cpu=${kQemuCpu[$1]} binfmt=/proc/sys/fs/binfmt_misc
    [[ -e $binfmt/register ]] || mount -t binfmt_misc binfmt_misc "$binfmt"
    [[ -e $binfmt/qemu-$cpu ]] || cat "/usr/lib/binfmt.d/qemu-$cpu.conf" >"$binfmt/register"
    [[ $(head -n 1 "$binfmt/qemu-$cpu") == enabled ]] || echo 1 >"$binfmt/qemu-$cpu"
    grep -q '^flags: .*F' "$binfmt/qemu-$cpu" || {
        echo "binfmt_misc's qemu-$cpu lacks the F flag: its programs cannot run in a chroot" >&2
        return 1
    }
}
