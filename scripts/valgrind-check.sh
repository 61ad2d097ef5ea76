#!/usr/bin/env bash
# Leak check: runs the program under valgrind memcheck in a private X session
# (Xvfb with openbox, scripts/x11-session.sh) and uses it as a user would,
# from outside, with the real-window tests' driver (tests/x11_shell/leak_walk):
# every window opened from the menu (the menu table) and Alt+I, some reticles
# toggled with clicks on their toggle labels (where the design tables put
# them) and back, one closed with its close box and opened again, then "X". Fails on any memcheck error or definite leak that the
# suppressions (tests/soak/valgrind.supp, the system libraries' own) do not
# cover, and says how many leaked blocks have frames in the program's own
# code.
#
#   scripts/valgrind-check.sh [BUILD_DIR]      (default: build)
#
# BUILD_DIR must hold a build without sanitizers. The full memcheck log is
# left in BUILD_DIR/valgrind/memcheck.log.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
readonly root
readonly suppressions="$root/tests/soak/valgrind.supp"
# Under valgrind the program runs some 20 to 50 times slower: the walk's
# waits (5 s each) are scaled to 2 minutes.
readonly kWaitScale=24

die()
{
    echo "valgrind-check: $*" >&2
    exit 1
}

# ---- Outside the session: check, then run this script inside one. ----------

if [[ ${1:-} != --in-session ]]; then
    build=$(cd "${1:-build}" 2>/dev/null && pwd) || die "no build directory ${1:-build}"
    command -v valgrind >/dev/null || die "valgrind is missing (scripts/install-deps.sh)"
    [[ -x $build/zentaro && -x $build/tests/x11_shell/leak_walk ]] ||
        die "$build/zentaro or $build/tests/x11_shell/leak_walk is missing: build them first"
    if grep -q '^ZENTARO_SANITIZE:BOOL=ON' "$build/CMakeCache.txt" 2>/dev/null; then
        die "$build is a sanitized build; valgrind needs a plain one"
    fi
    mkdir -p "$build/valgrind"
    exec "$root/scripts/x11-session.sh" -- "$0" --in-session "$build"
fi
readonly build=$2
readonly log="$build/valgrind/memcheck.log"
readonly walk="$build/tests/x11_shell/leak_walk"

# ---- Inside the session. ------------------------------------------------------

# Without a session bus, libdbus (Qt's D-Bus thread) forks a helper that
# starts dbus-launch and leaves with _exit(): memcheck would report that
# copy's heap, where everything only the threads left behind pointed to
# (Qt's event dispatcher, fontconfig's parser) shows as lost. The copy is
# not the program; its report is left out.
echo "valgrind-check: the program under memcheck, walked through by $walk"
set +e
ZENTARO_TEST_TIMEOUT_SCALE=$kWaitScale ZENTARO_EXECUTABLE="$build/zentaro" "$walk" \
    valgrind --tool=memcheck --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --error-exitcode=99 --num-callers=40 --fullpath-after= \
    --child-silent-after-fork=yes --suppressions="$suppressions" --log-file="$log"
status=$?
set -e
[[ $status -ne 2 ]] || die "the walk through the program failed (above)"

# ---- The verdict. --------------------------------------------------------------

definite=$(grep -m1 'definitely lost:' "$log" | sed 's/.*definitely lost: //' || true)
suppressed=$(grep -m1 '  suppressed:' "$log" | sed 's/.*suppressed: //' || true)
errors=$(grep 'ERROR SUMMARY:' "$log" | tail -n 1 | sed 's/.*ERROR SUMMARY: //')
# Loss records allocated by the program's own code (the first frame below the
# allocator is one of its sources), and those whose stack only passes through
# it further down, allocated inside a library the program called.
read -r own_alloc own_path < <(awk -v src="$root/" '
    /are definitely lost in loss record/ {inrec = 1; first = 1; alloc = 0; path = 0; next}
    inrec && /^==[0-9]+== *$/ {own += alloc; through += path && !alloc; inrec = 0; next}
    inrec && /(at|by) 0x/ {
        if (first && $0 !~ /(malloc|calloc|realloc|memalign|operator new|vg_replace)/) {
            first = 0
            alloc = index($0, src) > 0
        }
        if (index($0, src)) path = 1
    }
    END {print own + 0, through + 0}' "$log")

echo "valgrind-check: definitely lost: ${definite:-0 bytes in 0 blocks} (not suppressed)"
echo "valgrind-check: leaks of the libraries, suppressed: ${suppressed:-0 bytes in 0 blocks}"
echo "valgrind-check: definite leaks allocated by the program's own code: $own_alloc"
echo "valgrind-check: definite leaks allocated in libraries called from it: $own_path"
echo "valgrind-check: errors: $errors"
echo "valgrind-check: full log: $log"
if [[ $status -ne 0 ]]; then
    echo "valgrind-check: FAILED (exit status $status; 99 means memcheck found errors)"
    exit 1
fi
echo "valgrind-check: passed"
