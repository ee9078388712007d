#!/usr/bin/env bash
# `make package`'s Debian package, made from this build tree into a scratch
# folder: package_test.sh CPACK_CONFIG. Exits 77 (skipped) without dpkg-deb.
set -u
config=$1
command -v dpkg-deb >/dev/null || { echo "no dpkg-deb: skipped"; exit 77; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack -G DEB --config "$config" -B "$work" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
packages=("$work"/kestrova_*_*.deb)
[[ -f ${packages[0]} ]] || { echo "no kestrova_VERSION_ARCH.deb made"; ls "$work"; exit 1; }

failures=0
contents=$(dpkg-deb -c "${packages[0]}")
for path in ./usr/bin/kestrova ./usr/bin/kestrova-album ./usr/share/man/man1/kestrova.1 \
    ./usr/share/man/man1/kestrova-album.1 ./usr/share/bash-completion/completions/kestrova-album; do
    if ! grep -q " $path\$" <<<"$contents"; then
        echo "the package lacks $path"
        failures=$((failures + 1))
    fi
done
for field in Package:kestrova Version:1.00; do
    value=$(dpkg-deb -f "${packages[0]}" "${field%%:*}")
    if [[ $value != "${field#*:}" ]]; then
        echo "${field%%:*} is '$value', not '${field#*:}'"
        failures=$((failures + 1))
    fi
done
exit $((failures > 0))
