#!/usr/bin/env bash
# The bash completion of kestrova-album, sourced and asked as bash asks it:
# completion_test.sh PROGRAM COMPLETION COMMAND_NAMES, the last printing the
# command table's names. Prints each wrong answer; fails on any.
set -u
program=$1
source "$2"
commands=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir photos "my dir"
printf 'GIF89a one' > ONE.GIF
printf 'GIF89a two' > "two photo.gif"
"$program" create HOLIDAY.ALB ONE.GIF "two photo.gif" || exit 1
cp HOLIDAY.ALB old.alb
touch NOTES.TXT

failures=0

# The answers for the last of the words typed after the program's name, sorted, joined by |.
answers()
{
    COMP_WORDS=("$program" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kestrova_album "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    if ((${#COMPREPLY[@]} > 0)); then
        printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|'
    fi
}

expect()
{
    local wanted=$1 got
    shift
    got=$(answers "$@")
    if [[ $got != "$wanted" ]]; then
        echo "after '$*': got '$got', wanted '$wanted'"
        failures=$((failures + 1))
    fi
}

expect "$("$commands" | LC_ALL=C sort | paste -sd '|')" ''
expect "$("$commands" | grep '^s' | LC_ALL=C sort | paste -sd '|')" s
expect '--help|--version' --
expect 'HOLIDAY.ALB|my dir/|old.alb|photos/' list ''
expect 'HOLIDAY.ALB' extract H
expect 'my dir|photos' extract HOLIDAY.ALB ''
expect 'ONE.GIF|two\ photo.gif' extract HOLIDAY.ALB . ''
expect 'two\ photo.gif' cat old.alb T
expect '' cat HOLIDAY.ALB ONE.GIF ''
expect '' cat MISSING.ALB ''
expect 'my dir|photos' salvage HOLIDAY.ALB ''
expect 'HOLIDAY.ALB' show H
expect 'HOLIDAY.ALB|my dir/|old.alb|photos/' browse ''
expect '' browse HOLIDAY.ALB ''
expect 'ONE.GIF|two\ photo.gif' show HOLIDAY.ALB ''
expect '--width' show HOLIDAY.ALB ONE.GIF ''
expect '' show HOLIDAY.ALB ONE.GIF --width ''
expect 'HOLIDAY.ALB|NOTES.TXT|ONE.GIF|my dir|old.alb|photos|two photo.gif' create NEW.ALB ONE.GIF ''
expect '' --help ''
# The progress options come where the album would, to a word with a dash.
expect '--no-progress|--progress|-q' extract -
expect '--progress' salvage --p
expect 'HOLIDAY.ALB' extract --progress H
expect 'my dir|photos' extract -q --no-progress HOLIDAY.ALB ''
expect 'ONE.GIF|two\ photo.gif' extract --progress HOLIDAY.ALB . ''
expect 'HOLIDAY.ALB|NOTES.TXT|ONE.GIF|my dir|old.alb|photos|two photo.gif' create -q NEW.ALB ONE.GIF ''
expect '' extract -- -
expect '' list -

exit $((failures > 0))
