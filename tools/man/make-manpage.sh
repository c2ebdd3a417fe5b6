#!/bin/sh
# Writes a man page for a program from its own --help and --version:
#   make-manpage.sh PROGRAM NAME "one-line summary" OUTPUT
# The help text goes in as it is (preformatted), so the page always says what
# the program says.
set -eu
program=$1 name=$2 summary=$3 output=$4

version=$("$program" --version 2>/dev/null | head -n 1 || true)
[ -n "$version" ] || version="$name (Quillon)"
help=$("$program" --help 2>&1) || true

# roff: backslashes doubled, and no line may start with "." or "'".
escape() { sed -e 's/\\/\\e/g' -e "s/^\([.']\)/\\\\\&\1/"; }

upper=$(printf '%s' "$name" | tr '[:lower:]' '[:upper:]')
{
    printf '.TH %s 1 "" "%s" "Quillon"\n' "$upper" "$version"
    printf '.SH NAME\n%s \\- %s\n' "$(printf '%s' "$name" | sed 's/-/\\-/g')" "$summary"
    printf '.SH DESCRIPTION\n.nf\n'
    printf '%s\n' "$help" | escape
    printf '.fi\n'
    printf '.SH SEE ALSO\nork(1), cvi(1), scene\\-info(1), quillon\\-view(1), demo(1), demo_capture(1)\n'
} > "$output.part"
mv "$output.part" "$output"
