#!/bin/sh
# `cmake --install` into a fresh prefix puts exactly the program, its manual page and the example
# data files there, copies of the sources, and the installed program runs.
# Usage: install_prefix_test.sh BUILD-DIR SOURCE-DIR VERSION-LINE
set -u
build=$1
source=$2
version_line=$3

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}

work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install failed:
$(cat "$work/install.log")"

installed=$(cd "$prefix" && find . ! -type d | LC_ALL=C sort)
expected='./bin/zelto
./share/doc/zelto/examples/EDITOR.ZL
./share/doc/zelto/examples/SIGNTURE.ZL
./share/doc/zelto/examples/TAGLINES.ZL
./share/man/man1/zelto.1'
[ "$installed" = "$expected" ] || fail "installed files:
$installed
expected:
$expected"

[ -x "$prefix/bin/zelto" ] || fail "bin/zelto is not executable"
cmp "$source/doc/zelto.1" "$prefix/share/man/man1/zelto.1" ||
    fail "the installed manual page differs from doc/zelto.1"
for name in EDITOR.ZL SIGNTURE.ZL TAGLINES.ZL; do
    cmp "$source/example/$name" "$prefix/share/doc/zelto/examples/$name" ||
        fail "the installed $name differs from example/$name"
done

version=$("$prefix/bin/zelto" --version) || fail "bin/zelto --version failed"
[ "$version" = "$version_line" ] ||
    fail "bin/zelto --version printed \"$version\", expected \"$version_line\""

# man finds the page in the prefix's manual tree by name.
heading=$(MANPAGER=cat MANWIDTH=80 man -M "$prefix/share/man" zelto 2>&1 | head -n 1)
case $heading in
    ZELTO\(1\)*) ;;
    *) fail "man -M PREFIX/share/man zelto did not show the page: $heading" ;;
esac

# A new user without a data folder: the check names the commands that set one up from the
# examples installed under the prefix, and after them a run can start.
mkdir "$work/home" && cd "$work" || fail "no home folder"
new_user() {
    env -u ZELTO_HOME -u XDG_CONFIG_HOME -u VISUAL -u EDITOR -u COMSPEC HOME="$work/home" \
        ZELTO_TEXT=unix "$prefix/bin/zelto" --check
}
set_up=$(new_user | sed -n 's/^    \(mkdir -p .*\)$/\1/p')
[ "$set_up" = "mkdir -p $work/home/.config/zelto && cp $prefix/share/doc/zelto/examples/* $work/home/.config/zelto/" ] ||
    fail "the check of a new user named no set-up from the installed examples:
$(new_user)"
sh -c "$set_up" || fail "the set-up that the check named failed: $set_up"
new_user >"$work/check.log" || fail "after the set-up no run can start:
$(cat "$work/check.log")"
