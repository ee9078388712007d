#!/usr/bin/env bash
# `make package`'s Debian package, made from this build tree:
#   package_test.sh make CPACK_CONFIG FOLDER   makes it into FOLDER
#   package_test.sh CHECK FOLDER               checks the package in FOLDER
# CHECK is one of contents, fields, stripped, lintian, installed. Exits 77
# (skipped) where a tool it needs is not installed.
set -u

fail_count=0
fail() {
    echo "$*"
    fail_count=$((fail_count + 1))
}
need() {
    command -v "$1" >/dev/null || { echo "no $1: skipped"; exit 77; }
}

need dpkg-deb
check=$1
if [[ $check == make ]]; then
    rm -rf "$3" && mkdir -p "$3" || exit 1
    cpack -G DEB --config "$2" -B "$3" >"$3/cpack.log" 2>&1 || { cat "$3/cpack.log"; exit 1; }
fi
folder=${3:-$2}
packages=("$folder"/kestrova_*_*.deb)
package=${packages[0]}
[[ -f $package ]] || { echo "no kestrova_VERSION_ARCH.deb in $folder"; ls "$folder"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The installed files, each with its mode.
contents() {
    local listing path mode
    listing=$(dpkg-deb -c "$package")
    while read -r mode path; do
        grep -qE "^$mode .* \./$path\$" <<<"$listing" || fail "the package lacks $path with mode $mode"
    done <<'EOF'
-rwxr-xr-x usr/bin/kestrova
-rwxr-xr-x usr/bin/kestrova-album
-rw-r--r-- usr/share/man/man1/kestrova.1.gz
-rw-r--r-- usr/share/man/man1/kestrova-album.1.gz
-rw-r--r-- usr/share/bash-completion/completions/kestrova-album
-rw-r--r-- usr/share/doc/kestrova/copyright
-rw-r--r-- usr/share/doc/kestrova/changelog.gz
EOF
    dpkg-deb -x "$package" "$work/root"
    local page
    for page in kestrova kestrova-album; do
        gzip -dc "$work/root/usr/share/man/man1/$page.1.gz" 2>/dev/null | grep -q '^\.TH ' ||
            fail "$page.1.gz is not a gzipped manual page"
    done
    gzip -dc "$work/root/usr/share/doc/kestrova/changelog.gz" 2>/dev/null | head -n 1 | grep -q '^kestrova (1\.00) ' ||
        fail "changelog.gz does not begin with the entry of version 1.00"
}

# The control fields: the dependencies are the packages of the libraries the
# programs are linked with, the preview's libraries are recommended.
fields() {
    local field value depends
    while IFS='|' read -r field value; do
        [[ $(dpkg-deb -f "$package" "$field") == "$value" ]] ||
            fail "$field is '$(dpkg-deb -f "$package" "$field")', not '$value'"
    done <<'EOF'
Package|kestrova
Version|1.00
Recommends|libchafa0, libgif7
EOF
    depends=$(dpkg-deb -f "$package" Depends)
    for value in libc6 libncursesw6 libtinfo6; do
        grep -qE "(^|, )$value( |,|$)" <<<"$depends" || fail "Depends ('$depends') lacks $value"
    done
    # Loaded on first use, never linked: a dependency would make them required.
    for value in libchafa0 libgif7; do
        grep -q "$value" <<<"$depends" && fail "Depends ('$depends') names $value"
    done
}

stripped() {
    need readelf
    dpkg-deb -x "$package" "$work/root"
    local program
    for program in kestrova kestrova-album; do
        readelf -S "$work/root/usr/bin/$program" | grep -qE ' \.(symtab|debug_info) ' && fail "$program is not stripped"
        readelf -d "$work/root/usr/bin/$program" | grep -q 'Shared library: \[libc\.so\.6\]' ||
            fail "$program is not linked with the system's C library"
    done
}

lintian_check() {
    need lintian
    # Lintian's own notices (such as running as root) are not about the package.
    local said
    said=$(lintian --tag-display-limit 0 "$package" 2>&1 | grep -E '^[EW]: ')
    [[ -z $said ]] || fail "lintian: $said"
}

# Both programs, run from a scratch root where the package is unpacked: an
# album made, listed and shown by kestrova-album, extracted by kestrova in a
# pseudo-terminal (script(1)).
installed() {
    need script
    dpkg-deb -x "$package" "$work/root"
    local bin=$work/root/usr/bin
    mkdir "$work/photos" "$work/out"
    printf 'GIF89a\1\0\1\0\200\0\0\377\0\0\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;' >"$work/photos/RED.GIF"
    head -c 3000 /dev/urandom >"$work/photos/NOISE.GIF"
    (cd "$work/photos" && "$bin/kestrova-album" create "$work/out/TWO.ALB" NOISE.GIF RED.GIF) ||
        fail "the installed kestrova-album could not create an album"
    [[ $("$bin/kestrova-album" --version) == *1.00* ]] || fail "the installed kestrova-album --version names no 1.00"
    local listing
    listing=$("$bin/kestrova-album" list "$work/out/TWO.ALB")
    [[ $listing == *NOISE.GIF*RED.GIF* ]] || fail "the installed kestrova-album lists: $listing"
    local shown status=0
    shown=$("$bin/kestrova-album" show "$work/out/TWO.ALB" RED.GIF --width 8 2>&1) || status=$?
    if [[ $status -ne 0 || -z $shown ]]; then
        fail "the installed kestrova-album show gave status $status: $shown"
    fi
    status=0
    (cd "$work/out" && TERM=xterm-256color timeout 60 script -qefc "$bin/kestrova" /dev/null </dev/null \
        >"$work/terminal.log") || status=$?
    [[ $status -eq 255 ]] || fail "the installed kestrova ended with status $status, not 255"
    local photo
    for photo in NOISE.GIF RED.GIF; do
        cmp -s "$work/photos/$photo" "$work/out/$photo" || fail "the installed kestrova did not extract $photo"
    done
}

case $check in
make) ;;
contents | fields | stripped | installed) "$check" ;;
lintian) lintian_check ;;
*) echo "unknown check $check"; exit 2 ;;
esac
exit $((fail_count > 0))
