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

# The tests left out of the emulated run, by their ctest labels (a regular
# expression for ctest -LE; README says why):
#   detached-process  the desktop opener's: the process Qt 6.8 starts
#                     detached for it never runs under qemu-user 7.2
#                     (Debian 12's), though Qt reports it started
#   format            the sources' layout (source_format): it reads the
#                     source text, not the build, so its answer is the same
#                     for every architecture, and both releases' `make test`
#                     give it; under emulation the arm64 clang-format took
#                     2.5 to 3 minutes to give that answer again
readonly kEmulatedTestsExcludedLabels='^(detached-process|format)$'

# The tests CI leaves out of its emulated run (scripts/test-architecture.sh
# --ci), by name; `scripts/test-architecture.sh ARCH` runs them. Each passed
# under emulation but for the two Mutter sessions (README), and together
# they took about 45 minutes there, on two loaded cores (picom-sample 12,
# x11_scaled 7, x11_reticle 5), more than CI's 90 minutes leave beside the
# two releases' runs; the same tests run natively on both releases:
#   desktop_picom-sample, desktop_picom-shadow, desktop_icewm, x11_scaled,
#   x11_reticle   time alone
#   desktop_mutter-x11   its drags stop a pixel short of the pointer there
#   x11_monitors_mutter  a move it now and then leaves undone there
readonly kEmulatedTestsNotInCi='^(desktop_(picom-sample|picom-shadow|icewm|mutter-x11)|x11_scaled|x11_reticle|x11_monitors_mutter)$'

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
