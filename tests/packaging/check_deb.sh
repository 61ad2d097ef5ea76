#!/usr/bin/env bash
# Builds the Debian package into a throw-away directory and checks it from the
# outside: its name, its control fields, and that it holds exactly the
# program's files (no tests, libraries or headers), with a stripped executable;
# that it depends on the package of every library the program links and can
# be installed on the release it was built on (simulated: the system is not
# changed); that the program unpacked from it shows its main window; and that
# lintian, where installed, reports no error and no AppStream finding.
#
# Usage: check_deb.sh BUILD_DIR APP_ID VERSION [PACKAGE]
#
# PACKAGE: the package already made of BUILD_DIR, checked instead of making
# one: a cross build's, made on the machine that built it (make cross), and
# checked on the architecture it is for.
set -euo pipefail

build=$1
app_id=$2
version=$3
made=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

architecture=$(dpkg --print-architecture)
if [[ -n $made ]]; then
    [[ -f $made ]] || { echo "FAIL: no package $made (make cross makes it)" >&2; exit 1; }
    [[ $made -nt $build/zentaro ]] || { echo "FAIL: $made is older than the program" >&2; exit 1; }
    mkdir "$work/out"
    cp "$made" "$work/out/"
else
    cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 \
        || { cat "$work/cpack.log" >&2; exit 1; }
fi

deb=$work/out/zentaro_${version}_$architecture.deb
if [[ ! -f $deb ]]; then
    echo "FAIL: no $(basename "$deb"); there is:" "$work"/out/*.deb >&2
    exit 1
fi

# --- control fields ------------------------------------------------------------
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == zentaro ]] || fail "Package is $(field Package)"
[[ $(field Version) == "$version" ]] || fail "Version is $(field Version)"
[[ $(field Section) == science ]] || fail "Section is $(field Section)"
[[ $(field Architecture) == "$architecture" ]] || fail "Architecture is $(field Architecture)"
[[ -n $(field Maintainer) ]] || fail "no Maintainer"
[[ -n $(field Description) ]] || fail "no Description"
depends=$(field Depends)
# Whether `package` stands alone in Depends, with or without a version.
depends_on() { tr ',|' '\n\n' <<<"$depends" | sed 's/^ *//; s/[ (].*//' | grep -qxF -- "$1"; }
# What the program needs beyond the libraries it links.
for package in fonts-liberation2 qt6-qpa-plugins; do
    depends_on "$package" || fail "Depends lacks $package: $depends"
done

# --- contents --------------------------------------------------------------------
# Every file (directories aside), exactly: nothing from tests, no static
# library, no header.
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort)
expected=$(
    {
        echo ./usr/bin/zentaro
        echo "./usr/share/applications/$app_id.desktop"
        echo "./usr/share/metainfo/$app_id.metainfo.xml"
        echo ./usr/share/man/man1/zentaro.1.gz
        echo ./usr/share/doc/zentaro/copyright
        echo ./usr/share/doc/zentaro/changelog.gz
        for size in 32 48 64 128 256; do
            echo "./usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
        done
    } | sort
)
[[ $actual == "$expected" ]] || fail "package contents differ:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"

dpkg-deb -x "$deb" "$work/root"
if [[ -f $work/root/usr/bin/zentaro ]]; then
    mode=$(stat -c %a "$work/root/usr/bin/zentaro")
    [[ $mode == 755 ]] || fail "usr/bin/zentaro has mode $mode"
    readelf -S "$work/root/usr/bin/zentaro" | grep -q '\.debug_info' \
        && fail "usr/bin/zentaro is not stripped"
fi

# --- what it depends on -----------------------------------------------------------
# Every library the executable links itself comes from a package that Depends
# names: the package that holds it on this machine, whatever the release
# calls it.
if [[ -f $work/root/usr/bin/zentaro ]]; then
    while read -r soname path; do
        owner=$(dpkg-query -S "$(readlink -f "$path")" 2>/dev/null | head -n 1 | cut -d: -f1) ||
            owner=""
        [[ -n $owner ]] || owner=$(dpkg-query -S "$path" 2>/dev/null | head -n 1 | cut -d: -f1) ||
            owner=""
        if [[ -z $owner ]]; then
            fail "no package holds $path ($soname)"
        elif ! depends_on "$owner"; then
            fail "Depends lacks $owner, which holds $soname: $depends"
        fi
    done < <(
        # The libraries it names itself (NEEDED), where the loader finds them.
        needed=$(readelf -d "$work/root/usr/bin/zentaro" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
        ldd "$work/root/usr/bin/zentaro" | NEEDED=$needed awk '
            BEGIN { n = split(ENVIRON["NEEDED"], list, "\n"); for (i = 1; i <= n; i++) want[list[i]] = 1 }
            $2 == "=>" && ($1 in want) { print $1, $3 }'
    )
    ldd "$work/root/usr/bin/zentaro" | grep -q 'not found' &&
        fail "libraries not found: $(ldd "$work/root/usr/bin/zentaro" | grep 'not found')"
fi
# What it depends on can be installed here: apt resolves the package against
# this release's lists, and only simulates.
if report=$(apt-get install --simulate --no-install-recommends "$deb" 2>&1); then
    grep -q '^Inst zentaro ' <<<"$report" || fail "apt would not install the package: $report"
else
    fail "apt cannot install the package on this release: $report"
fi

# --- the program from the package starts -------------------------------------------
# Unpacked, in a private X session: its main window shows.
session=$(cd "$(dirname "$0")/../../scripts" && pwd)/x11-session.sh
if [[ -f $work/root/usr/bin/zentaro ]]; then
    # shellcheck disable=SC2016 # expanded by the inner shell
    "$session" -- bash -c '
        "$1" &
        program=$!
        trap "kill $program 2>/dev/null; wait $program 2>/dev/null" EXIT
        timeout 60 xdotool search --sync --onlyvisible --name "^ZENTARO 1\.3$" >/dev/null
    ' started "$work/root/usr/bin/zentaro" >"$work/start.log" 2>&1 ||
        fail "the program unpacked from the package showed no main window: $(cat "$work/start.log")"
fi

# --- Debian's own checker -------------------------------------------------------
# Errors fail, and so does an AppStream finding; other warnings and notes are
# printed for the reader. Lintian on Debian 13 fails the AppStream validation
# whenever appstreamcli reports anything: where appstreamcli's only finding is
# the homepage the project does not have (check_install.sh accepts that one
# and no other), that is accepted too. As root lintian wants --allow-root.
if command -v lintian >/dev/null; then
    lintian_args=(--no-cfg --fail-on error)
    [[ $(id -u) -eq 0 ]] && lintian_args+=(--allow-root)
    report=$(lintian "${lintian_args[@]}" "$deb" 2>&1) || fail "lintian: $report"
    readonly validation_tag="W: zentaro: appstream-metadata-validation-failed"
    if grep -q "^$validation_tag" <<<"$report"; then
        findings=$(appstreamcli validate-tree --no-net --no-color "$work/root" 2>&1 |
            sed -n 's/^[[:space:]]*\([EW]: .*\)$/\1/p') || true
        if [[ $findings == "W: $app_id:~: url-homepage-missing" ]]; then
            report=$(grep -v "^$validation_tag" <<<"$report") || report=""
        fi
    fi
    grep -q '^[EW]: .*appstream' <<<"$report" && fail "lintian on AppStream: $report"
    [[ -z $report ]] || echo "lintian: $report"
else
    echo "lintian not installed: the package was not checked with it"
fi

if ((failures > 0)); then
    echo "$failures check(s) failed" >&2
    exit 1
fi
echo "$(basename "$deb"): all checks passed"
