#!/usr/bin/env bash
# A machine without the headers of chafa and giflib and without GoogleTest,
# pretended by hiding them from CMake: KESTROVA_PREVIEW=ON stops, naming the
# packages to install; the same tree configured again with AUTO is mended,
# and builds both programs in full; `kestrova-album show` and F3 in the
# builder (in tmux, where it is installed) say that this build has no preview.
# Usage: no_preview_build_test.sh SOURCE_DIR
set -u
source_dir=$1
work=$(mktemp -d)
socket=kestrova-no-preview-$$
trap 'tmux -L "$socket" kill-server 2>/dev/null; rm -rf "$work"' EXIT
build=$work/build

failures=0
fail() {
    printf '%s\n' "$@"
    failures=$((failures + 1))
}

hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GIF=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_BUILD_TYPE=Release)
export PKG_CONFIG_LIBDIR=$work/no-pkg-config-files

status=0
said=$("$source_dir/tools/configure" "$build" "${hidden[@]}" -DKESTROVA_TESTS=OFF -DKESTROVA_PREVIEW=ON 2>&1) ||
    status=$?
[[ $status -eq 2 ]] || fail "KESTROVA_PREVIEW=ON without the headers: status $status, not 2"
[[ $said == *"sudo apt-get install libchafa-dev libglib2.0-dev libgif-dev"* && $said != *"CMake Error"* ]] ||
    fail "KESTROVA_PREVIEW=ON without the headers said:" "$said"

"$source_dir/tools/configure" "$build" "${hidden[@]}" -DKESTROVA_TESTS=OFF -DKESTROVA_PREVIEW=AUTO ||
    { fail "configuring with AUTO did not mend the tree"; exit 1; }
grep -q "No preview in this build" "$build/configure.log" || fail "the configure log does not say there is no preview"
cmake --build "$build" -j 4 --target kestrova kestrova-album >"$build/build.log" 2>&1 ||
    { cat "$build/build.log"; fail "the programs did not build without the preview"; exit 1; }

mkdir "$work/photos"
printf 'GIF89a\1\0\1\0\200\0\0\377\0\0\0\0\0,\0\0\0\0\1\0\1\0\0\2\2D\1\0;' >"$work/photos/RED.GIF"
(cd "$work/photos" && "$build/kestrova-album" create ONE.ALB RED.GIF) || fail "kestrova-album create failed"
status=0
said=$("$build/kestrova-album" show "$work/photos/ONE.ALB" RED.GIF --width 20 2>&1) || status=$?
[[ $status -ne 0 && $said == "kestrova-album: cannot draw 'RED.GIF'. This build has no preview." ]] ||
    fail "kestrova-album show: status $status, said:" "$said"

if command -v tmux >/dev/null; then
    tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
        "cd '$work/photos' && TERM=xterm-256color LC_ALL=C.UTF-8 '$build/kestrova' build; sleep 60"
    # screen_holds TEXT: whether the pane shows TEXT within about 10 s.
    screen_holds() {
        local tries
        for ((tries = 0; tries < 200; tries++)); do
            screen=$(tmux -L "$socket" capture-pane -p)
            [[ $screen == *"$1"* ]] && return 0
            sleep 0.05
        done
        return 1
    }
    if screen_holds "Enter file name"; then
        tmux -L "$socket" send-keys Tab F3
        screen_holds "Unable to show photo 'RED.GIF'! This build has no preview." ||
            fail "F3 in the builder did not say that this build has no preview:" "$screen"
    else
        fail "the builder did not start:" "$screen"
    fi
else
    echo "no tmux: F3 in the builder not tried"
fi
exit $((failures > 0))
