#!/bin/sh
# `cmake --install --strip` into a fresh prefix puts exactly the program, its collect program
# (under lib/zelto, where `zelto --collect` finds it), its manual page, the example data files
# (Unix text, the signature opening with "-- "), the bash completion, the README, the copyright
# file and the changelog there, and lists them all in the install manifest; the programs are
# stripped and run, the manual page names the examples under that prefix, and `zelto --init`
# there sets a new user up from them. The uninstall target then leaves nothing of the install
# behind, in a fresh prefix, in one in use and in a DESTDIR.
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
./share/bash-completion/completions/zelto
./share/doc/zelto/README
./share/doc/zelto/changelog.gz
./share/doc/zelto/copyright
./share/man/man1/zelto.1
./share/zelto/examples/EDITOR.ZL
./share/zelto/examples/SIGNTURE.ZL
./share/zelto/examples/TAGLINES.ZL'
[ "$installed" = "$expected" ] || fail "installed files:
$installed
expected:
$expected"

# The uninstall target removes what the install manifest lists: every installed file.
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
examples=$prefix/share/zelto/examples
for name in EDITOR.ZL SIGNTURE.ZL TAGLINES.ZL; do
    cmp "$source/example/$name" "$examples/$name" ||
        fail "the installed $name differs from example/$name"
    ! grep -q "$(printf '\r')" "$examples/$name" || fail "the installed $name holds a CR"
    [ -z "$(tail -c 1 "$examples/$name")" ] || fail "the installed $name lacks its last line end"
done
[ "$(head -n 1 "$examples/SIGNTURE.ZL")" = "-- " ] ||
    fail "the installed signature's first line is not \"-- \": $(head -n 1 "$examples/SIGNTURE.ZL")"
cmp "$source/completion/zelto.bash" "$prefix/share/bash-completion/completions/zelto" ||
    fail "the installed completion differs from completion/zelto.bash"
cmp "$source/doc/README.installed" "$prefix/share/doc/zelto/README" ||
    fail "the installed README differs from doc/README.installed"
cmp "$build/doc/copyright" "$prefix/share/doc/zelto/copyright" ||
    fail "the installed copyright file differs from the build's doc/copyright"
gzip -9n -c "$source/doc/changelog" | cmp - "$prefix/share/doc/zelto/changelog.gz" ||
    fail "the installed changelog.gz is not doc/changelog through gzip -9n"

. "$(dirname "$0")/installed_programs.sh"
check_installed_programs "$prefix/bin/zelto" "$version" "bin/zelto"

# The manual page is its template with the version and this prefix's examples folder, and man
# finds it in the prefix's manual tree by name.
sed "s|@ZELTO_VERSION@|$version|g; s|@ZELTO_EXAMPLES_DIR@|$examples|g" "$source/doc/zelto.1.in" |
    cmp - "$prefix/share/man/man1/zelto.1" ||
    fail "the installed manual page is not doc/zelto.1.in for version $version and $examples"
page=$(MANPAGER=cat MANWIDTH=250 man -M "$prefix/share/man" zelto 2>&1)
case $page in
    ZELTO\(1\)*) ;;
    *) fail "man -M PREFIX/share/man zelto did not show the page: $(printf '%s\n' "$page" | head -n 1)" ;;
esac
init=$(printf '%s\n' "$page" | sed -n '/^EXAMPLES/,/^SEE ALSO/s/^ *\(zelto --init\)$/\1/p')
[ "$init" = "zelto --init" ] || fail "the manual page's EXAMPLES do not set up with zelto --init"
files_entry=$(printf '%s\n' "$page" | sed -n '/^FILES/,/^TEXT FORMS/s/^ *\(.*\/examples\/\)$/\1/p')
[ "$files_entry" = "$examples/" ] ||
    fail "the manual page's FILES name the examples as \"$files_entry\", not $examples/"

# A new user without a data folder: the check names zelto --init, which copies the examples
# installed under the prefix in, and after it a run can start.
mkdir "$work/home" && cd "$work" || fail "no home folder"
new_user() {
    env -u ZELTO_HOME -u XDG_CONFIG_HOME -u EDITOR -u COMSPEC HOME="$work/home" VISUAL=true \
        ZELTO_TEXT=unix "$prefix/bin/zelto" "$@"
}
new_user --check | grep -qF "run zelto --init, which creates $work/home/.config/zelto and copies the examples of $examples into it" ||
    fail "the check of a new user does not name zelto --init with the installed examples:
$(new_user --check)"
new_user --init >"$work/init.log" || fail "zelto --init failed:
$(cat "$work/init.log")"
grep -qxF "Copied $examples/EDITOR.ZL to $work/home/.config/zelto/EDITOR.ZL" "$work/init.log" ||
    fail "zelto --init did not copy the installed examples:
$(cat "$work/init.log")"
for name in EDITOR.ZL SIGNTURE.ZL TAGLINES.ZL; do
    cmp "$examples/$name" "$work/home/.config/zelto/$name" || fail "zelto --init made another $name"
done
new_user --check >"$work/check.log" || fail "after zelto --init no run can start:
$(cat "$work/check.log")"

# Uninstalled, the prefix holds nothing of the install; staged in a DESTDIR, neither does that.
uninstall() {
    cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 ||
        fail "the uninstall target failed:
$(cat "$work/uninstall.log")"
}
uninstall
left=$(find "$prefix" 2>/dev/null)
[ -z "$left" ] || fail "the uninstall left behind:
$left"
mkdir -p "$work/shared/bin" && touch "$work/shared/bin/other" || fail "no shared prefix"
cmake --install "$build" --prefix "$work/shared" >"$work/install.log" 2>&1 ||
    fail "cmake --install into a prefix in use failed:
$(cat "$work/install.log")"
uninstall
left=$(cd "$work/shared" && find . | LC_ALL=C sort)
[ "$left" = ".
./bin
./bin/other" ] || fail "the uninstall from a prefix in use did not leave exactly what was there:
$left"
DESTDIR=$work/stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    fail "cmake --install with DESTDIR failed:
$(cat "$work/install.log")"
[ -x "$work/stage/usr/bin/zelto" ] || fail "DESTDIR=$work/stage installed no usr/bin/zelto"
uninstall
[ ! -e "$work/stage" ] || fail "the uninstall left behind in the DESTDIR:
$(find "$work/stage")"
