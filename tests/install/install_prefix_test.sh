#!/bin/sh
# `cmake --install --strip` into a fresh prefix puts exactly the program, its collect program
# (under lib/zelto, where `zelto --collect` finds it), its manual page, the
# example data files, the copyright file and the changelog there, and lists them all in the
# install manifest; the program is stripped and runs, and the manual page names the examples
# under that prefix.
# Usage: install_prefix_test.sh BUILD-DIR SOURCE-DIR VERSION
set -u
build=$1
source=$2
version=$3

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}

work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" --strip >"$work/install.log" 2>&1 ||
    fail "cmake --install failed:
$(cat "$work/install.log")"

installed=$(cd "$prefix" && find . ! -type d | LC_ALL=C sort)
expected='./bin/zelto
./lib/zelto/zelto-collect
./share/doc/zelto/changelog.gz
./share/doc/zelto/copyright
./share/doc/zelto/examples/EDITOR.ZL
./share/doc/zelto/examples/SIGNTURE.ZL
./share/doc/zelto/examples/TAGLINES.ZL
./share/man/man1/zelto.1'
[ "$installed" = "$expected" ] || fail "installed files:
$installed
expected:
$expected"

# The README's uninstall removes what the install manifest lists: every installed file.
manifest=$(LC_ALL=C sort "$build/install_manifest.txt")
[ "$manifest" = "$(printf '%s\n' "$expected" | sed "s|^\.|$prefix|")" ] ||
    fail "install_manifest.txt lists:
$manifest"

for program in bin/zelto lib/zelto/zelto-collect; do
    [ -x "$prefix/$program" ] || fail "$program is not executable"
    sections=$(readelf -S --wide "$prefix/$program") || fail "readelf cannot read $program"
    case $sections in
        *.symtab* | *.debug_* | *" .comment "*) fail "$program is not stripped:
$sections" ;;
    esac
done
for name in EDITOR.ZL SIGNTURE.ZL TAGLINES.ZL; do
    cmp "$source/example/$name" "$prefix/share/doc/zelto/examples/$name" ||
        fail "the installed $name differs from example/$name"
done
cmp "$build/doc/copyright" "$prefix/share/doc/zelto/copyright" ||
    fail "the installed copyright file differs from the build's doc/copyright"
gzip -9n -c "$source/doc/changelog" | cmp - "$prefix/share/doc/zelto/changelog.gz" ||
    fail "the installed changelog.gz is not doc/changelog through gzip -9n"

printed=$("$prefix/bin/zelto" --version) || fail "bin/zelto --version failed"
first=$(printf '%s\n' "$printed" | sed -n 1p)
[ "$first" = "zelto $version" ] ||
    fail "bin/zelto --version printed \"$first\" first, expected \"zelto $version\""

# `--collect` of the installed zelto goes on in the installed collect program.
printf 'From: a@example.org\n\n-- \n \342\226\240 ZELTO 2.0 \342\226\240 Taken from the mail\n' \
    >"$work/mail.eml"
collected=$(cd "$work" && ZELTO_HOME=$work ZELTO_TEXT=unix "$prefix/bin/zelto" --collect mail.eml 2>&1) ||
    fail "bin/zelto --collect failed: $collected"
[ "$(cat "$work/TAGLINES.ZL")" = "Taken from the mail" ] ||
    fail "bin/zelto --collect took no tagline: $collected"
rm "$work/TAGLINES.ZL" "$work/mail.eml"

# The manual page is its template with the version and this prefix's examples folder, and man
# finds it in the prefix's manual tree by name.
examples=$prefix/share/doc/zelto/examples
sed "s|@ZELTO_VERSION@|$version|g; s|@ZELTO_EXAMPLES_DIR@|$examples|g" "$source/doc/zelto.1.in" |
    cmp - "$prefix/share/man/man1/zelto.1" ||
    fail "the installed manual page is not doc/zelto.1.in for version $version and $examples"
page=$(MANPAGER=cat MANWIDTH=250 man -M "$prefix/share/man" zelto 2>&1)
case $page in
    ZELTO\(1\)*) ;;
    *) fail "man -M PREFIX/share/man zelto did not show the page: $(printf '%s\n' "$page" | head -n 1)" ;;
esac
copy=$(printf '%s\n' "$page" | sed -n '/^EXAMPLES/,/^SEE ALSO/s/^ *\(cp .*\)$/\1/p')
[ "$copy" = "cp $examples/* ~/.config/zelto/" ] ||
    fail "the manual page's EXAMPLES copy \"$copy\", not from $examples"
files_entry=$(printf '%s\n' "$page" | sed -n '/^FILES/,/^TEXT FORMS/s/^ *\(.*\/examples\/\)$/\1/p')
[ "$files_entry" = "$examples/" ] ||
    fail "the manual page's FILES name the examples as \"$files_entry\", not $examples/"

# A new user without a data folder: the check names the commands that set one up from the
# examples installed under the prefix, and after them a run can start.
mkdir "$work/home" && cd "$work" || fail "no home folder"
new_user() {
    env -u ZELTO_HOME -u XDG_CONFIG_HOME -u VISUAL -u EDITOR -u COMSPEC HOME="$work/home" \
        ZELTO_TEXT=unix "$prefix/bin/zelto" --check
}
set_up=$(new_user | sed -n 's/^    \(mkdir -p .*\)$/\1/p')
[ "$set_up" = "mkdir -p $work/home/.config/zelto && cp $examples/* $work/home/.config/zelto/" ] ||
    fail "the check of a new user named no set-up from the installed examples:
$(new_user)"
sh -c "$set_up" || fail "the set-up that the check named failed: $set_up"
new_user >"$work/check.log" || fail "after the set-up no run can start:
$(cat "$work/check.log")"
