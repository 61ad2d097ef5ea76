#!/usr/bin/env bash
# Checks the desktop sessions' table (scripts/desktops/sessions) that the
# session script, install-deps.sh and CMake each read: every row has its
# twelve fields, each column one of the values those readers know, names are
# unique, and every start script the table names is there and executable. A
# row they misread would start the wrong desktop, or none, without a word.
set -uo pipefail
table=${1:-$(cd "$(dirname "$0")/../../scripts/desktops" && pwd)/sessions}
desktops=$(dirname "$table")
status=0
declare -A seen=()
row_number=0
while IFS= read -r line; do
    [[ $line =~ ^[a-z] ]] || continue
    row_number=$((row_number + 1))
    IFS='|' read -r -a raw <<<"$line"
    fields=()
    for f in "${raw[@]}"; do
        f=${f#"${f%%[![:space:]]*}"}
        fields+=("${f%"${f##*[![:space:]]}"}")
    done
    name=${fields[0]}
    fail() { echo "$table: row $row_number ($name): $1" >&2; status=1; }
    if [[ ${#fields[@]} -ne 12 ]]; then
        fail "${#fields[@]} fields, not 12"
        continue
    fi
    [[ -z ${seen[$name]:-} ]] || fail "named twice"
    seen[$name]=1
    [[ $name =~ ^[a-z0-9-]+$ ]] || fail "name '$name'"
    [[ ${fields[1]} =~ ^(x11|wayland)$ ]] || fail "display '${fields[1]}'"
    [[ ${fields[2]} =~ ^(yes|no)$ ]] || fail "bus '${fields[2]}'"
    [[ ${fields[3]} =~ ^(yes|no)$ ]] || fail "composites '${fields[3]}'"
    [[ ${fields[4]} =~ ^(root|grim|none)$ ]] || fail "pixels '${fields[4]}'"
    [[ ${fields[5]} =~ ^(xtest|mutter|wlr|none)$ ]] || fail "pointer '${fields[5]}'"
    [[ ${fields[6]} =~ ^(yes|no)$ ]] || fail "maximises '${fields[6]}'"
    [[ ${fields[7]} =~ ^(test|desktops)$ ]] || fail "suite '${fields[7]}'"
    [[ ${fields[8]} =~ ^(bookworm|trixie)( (bookworm|trixie))*$ ]] || fail "releases '${fields[8]}'"
    [[ -n ${fields[9]} ]] || fail "no packages"
    [[ -n ${fields[10]} ]] || fail "no start"
    [[ ${fields[11]} == - || ${fields[1]} == x11 ]] || fail "a compositor after a Wayland one"
    for command in "${fields[10]}" "${fields[11]}"; do
        while [[ $command =~ \"\$DESKTOPS/([a-z0-9-]+)\" ]]; do
            [[ -x $desktops/${BASH_REMATCH[1]} ]] || fail "no executable $desktops/${BASH_REMATCH[1]}"
            command=${command/"${BASH_REMATCH[0]}"/}
        done
    done
done <"$table"
[[ ${#seen[@]} -gt 0 ]] || { echo "$table: no rows" >&2; status=1; }
[[ -n ${seen[openbox]:-} ]] || { echo "$table: no openbox row (the other suites' desktop)" >&2; status=1; }
[[ $status -eq 0 ]] && echo "${#seen[@]} desktop sessions, each row as its readers expect"
exit "$status"
