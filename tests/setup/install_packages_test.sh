#!/usr/bin/env bash
# tools/install-packages on machines that are only pretended: dpkg-query,
# apt-cache, apt-get, id and sudo are stand-ins on a PATH of their own, told
# by the case what is installed, who runs, whether sudo asks for a password,
# whether the package lists are read and whether apt-get reaches its
# sources. Usage: install_packages_test.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fake=$work/bin
mkdir "$fake"
for tool in grep dirname cat touch; do
    ln -s "$(command -v "$tool")" "$fake/$tool"
done
cat >"$fake/dpkg-query" <<'EOF'
#!/bin/bash
package=${!#}
[[ " $FAKE_INSTALLED " == *" $package "* ]] && { printf 'ii '; exit 0; }
echo "dpkg-query: no packages found matching $package" >&2
exit 1
EOF
cat >"$fake/id" <<'EOF'
#!/bin/bash
echo "$FAKE_UID"
EOF
cat >"$fake/apt-cache" <<'EOF'
#!/bin/bash
[[ -f $FAKE_STATE/lists ]]
EOF
# apt-get logs each call; "update" reads the lists unless the network is
# down; "install" fails without the network or with lists that are stale.
cat >"$fake/apt-get" <<'EOF'
#!/bin/bash
echo "${FAKE_VIA:-}apt-get $*" >>"$FAKE_STATE/log"
case " $* " in
*" update "*) [[ $FAKE_NETWORK == up ]] && touch "$FAKE_STATE/lists" "$FAKE_STATE/fresh" ;;
*" install "*) [[ $FAKE_NETWORK == up && ( -f $FAKE_STATE/fresh || $FAKE_LISTS != stale ) ]] ;;
esac
EOF
cat >"$fake/sudo" <<'EOF'
#!/bin/bash
[[ $FAKE_SUDO == no-password && $1 == -n ]] || { echo "sudo: a password is required" >&2; exit 1; }
shift
[[ $1 == true ]] && exit 0
FAKE_VIA="sudo " exec "$@"
EOF
chmod +x "$fake"/*

failures=0
# run NAME UID SUDO LISTS NETWORK INSTALLED GROUPS: one pretended machine;
# sets status, said (what was printed) and calls (apt-get's calls, one a line).
run() {
    local name=$1
    state=$work/$name
    mkdir "$state"
    [[ $4 != empty ]] && touch "$state/lists"
    : >"$state/log"
    status=0
    said=$(PATH=$fake FAKE_UID=$2 FAKE_SUDO=$3 FAKE_LISTS=$4 FAKE_NETWORK=$5 FAKE_INSTALLED=$6 FAKE_STATE=$state \
        "$BASH" "$source_dir/tools/install-packages" $7 2>&1) || status=$?
    calls=$(cat "$state/log")
}
expect() {
    local name=$1 what=$2 got=$3 wanted=$4
    if [[ $got != $wanted ]]; then
        printf '%s: %s is\n%s\nnot\n%s\n\n' "$name" "$what" "$got" "$wanted"
        failures=$((failures + 1))
    fi
}

install="-q -o DPkg::Lock::Timeout=300 install -y --no-install-recommends"
update="-q -o DPkg::Lock::Timeout=300 update"
everything="cmake g++ make ninja-build pkg-config libncurses-dev libchafa-dev libglib2.0-dev libgif-dev"
all_but_two="cmake g++ make ninja-build pkg-config libncurses-dev libglib2.0-dev"

# name | uid | sudo | lists | network | status | apt-get's calls (; between them) | printed (a pattern)
while IFS='|' read -r name uid sudo lists network wanted_status wanted_calls wanted_said; do
    run "$name" "$uid" "$sudo" "$lists" "$network" "$all_but_two" "build preview"
    expect "$name" status "$status" "$wanted_status"
    expect "$name" "apt-get's calls" "$calls" "$(sed 's/; /\n/g' <<<"$wanted_calls")"
    expect "$name" "what was said" "$said" "$wanted_said"
done <<EOF
root|0|none|read|up|0|apt-get $install libchafa-dev libgif-dev|*installing libchafa-dev libgif-dev*
root, lists never read|0|none|empty|up|0|apt-get $update; apt-get $install libchafa-dev libgif-dev|*apt-get update*
root, stale lists|0|none|stale|up|0|apt-get $install libchafa-dev libgif-dev; apt-get $update; apt-get $install libchafa-dev libgif-dev|*
root, no network|0|none|empty|down|2|apt-get $update; apt-get $install libchafa-dev libgif-dev|*could not install libchafa-dev libgif-dev*Check the network*apt-get update \&\& apt-get install libchafa-dev libgif-dev
sudo without a password|1000|no-password|read|up|0|sudo apt-get $install libchafa-dev libgif-dev|*
sudo without a password, no network|1000|no-password|read|down|2|sudo apt-get $install libchafa-dev libgif-dev; sudo apt-get $update|*sudo apt-get update \&\& sudo apt-get install libchafa-dev libgif-dev
sudo asks for a password|1000|password|read|up|2||These Debian packages are needed and not installed:?  libchafa-dev libgif-dev?*?  sudo apt-get install libchafa-dev libgif-dev
EOF

# Nothing missing: nothing called, nothing said; and a group's packages are
# those its line names.
run nothing-missing 1000 password read up "$everything" "build preview"
expect "nothing missing" status "$status" 0
expect "nothing missing" "apt-get's calls" "$calls" ""
expect "nothing missing" "what was said" "$said" ""
run nothing-installed 0 none read up "" "preview build"
expect "nothing installed" "apt-get's calls" "$calls" \
    "apt-get $install libchafa-dev libglib2.0-dev libgif-dev cmake g++ make ninja-build pkg-config libncurses-dev"
run no-group 0 none read up "" "build nonsense"
expect "an unknown group" status "$status" 2
expect "an unknown group" "what was said" "$said" "*no group 'nonsense'*"
expect "an unknown group" "apt-get's calls" "$calls" ""

exit $((failures > 0))
