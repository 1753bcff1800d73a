#!/bin/sh
# `cpack -G DEB` makes one package, zelto_VERSION_ARCH.deb, with the expected control fields (its
# Depends naming the mail library, which the collect program loads) and exactly the expected
# files under /usr: the program and the collect program, the same stripped binaries that
# `cmake --install --strip` installs, which runs; the manual page for /usr; the examples under
# /usr/share/zelto/examples; the bash completion; the README, the copyright file and a changelog
# whose latest entry is this version: the same files as an install. Nothing is installed on the system: the
# package is only listed and unpacked into a temporary folder.
# Usage: debian_package_test.sh BUILD-DIR SOURCE-DIR VERSION MAINTAINER
set -u
build=$1
source=$2
version=$3
expected_maintainer=$4

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}

work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    fail "cpack -G DEB failed:
$(cat "$work/cpack.log")"

architecture=$(dpkg --print-architecture)
package=$work/out/zelto_${version}_${architecture}.deb
made=$(cd "$work/out" && ls ./*.deb 2>/dev/null)
[ "$made" = "./zelto_${version}_${architecture}.deb" ] ||
    fail "cpack made \"$made\", expected ./zelto_${version}_${architecture}.deb"

fields=$(dpkg-deb -f "$package" Package Version Architecture Section Priority)
expected="Package: zelto
Version: $version
Architecture: $architecture
Section: mail
Priority: optional"
[ "$fields" = "$expected" ] || fail "control fields:
$fields
expected:
$expected"
depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libstdc++6 libgmime-3.0-0; do
    case ", $depends" in
        *", $library "* | *", $library,"* | *", $library") ;;
        *) fail "Depends lacks $library: $depends" ;;
    esac
done
maintainer=$(dpkg-deb -f "$package" Maintainer)
[ "$maintainer" = "$expected_maintainer" ] ||
    fail "the Maintainer field is \"$maintainer\", expected \"$expected_maintainer\""

listing=$(dpkg-deb -c "$package" | awk '{ print $1, $2, $6 }')
expected='drwxr-xr-x root/root ./usr/
drwxr-xr-x root/root ./usr/bin/
-rwxr-xr-x root/root ./usr/bin/zelto
drwxr-xr-x root/root ./usr/lib/
drwxr-xr-x root/root ./usr/lib/zelto/
-rwxr-xr-x root/root ./usr/lib/zelto/zelto-collect
drwxr-xr-x root/root ./usr/share/
drwxr-xr-x root/root ./usr/share/bash-completion/
drwxr-xr-x root/root ./usr/share/bash-completion/completions/
-rw-r--r-- root/root ./usr/share/bash-completion/completions/zelto
drwxr-xr-x root/root ./usr/share/doc/
drwxr-xr-x root/root ./usr/share/doc/zelto/
-rw-r--r-- root/root ./usr/share/doc/zelto/README
-rw-r--r-- root/root ./usr/share/doc/zelto/changelog.gz
-rw-r--r-- root/root ./usr/share/doc/zelto/copyright
drwxr-xr-x root/root ./usr/share/man/
drwxr-xr-x root/root ./usr/share/man/man1/
-rw-r--r-- root/root ./usr/share/man/man1/zelto.1.gz
drwxr-xr-x root/root ./usr/share/zelto/
drwxr-xr-x root/root ./usr/share/zelto/examples/
-rw-r--r-- root/root ./usr/share/zelto/examples/EDITOR.ZL
-rw-r--r-- root/root ./usr/share/zelto/examples/SIGNTURE.ZL
-rw-r--r-- root/root ./usr/share/zelto/examples/TAGLINES.ZL'
[ "$listing" = "$expected" ] || fail "package contents:
$listing
expected:
$expected"

root=$work/root
dpkg-deb -x "$package" "$root" || fail "dpkg-deb -x failed"
sed "s|@ZELTO_VERSION@|$version|g; s|@ZELTO_EXAMPLES_DIR@|/usr/share/zelto/examples|g" \
    "$source/doc/zelto.1.in" >"$work/zelto.1"
gzip -dc "$root/usr/share/man/man1/zelto.1.gz" | cmp - "$work/zelto.1" ||
    fail "the packed manual page is not doc/zelto.1.in for version $version and /usr"
cmp "$build/doc/copyright" "$root/usr/share/doc/zelto/copyright" ||
    fail "the packed copyright file differs from the build's doc/copyright"
gzip -9n -c "$source/doc/changelog" | cmp - "$root/usr/share/doc/zelto/changelog.gz" ||
    fail "the packed changelog.gz is not doc/changelog through gzip -9n"
gzip -dc "$root/usr/share/doc/zelto/changelog.gz" >"$work/changelog"
latest=$(dpkg-parsechangelog -l "$work/changelog" -S Version 2>&1) ||
    fail "dpkg-parsechangelog cannot read the packed changelog: $latest"
[ "$latest" = "$version" ] ||
    fail "the changelog's latest entry is version $latest, the package's $version"
for name in EDITOR.ZL SIGNTURE.ZL TAGLINES.ZL; do
    cmp "$source/example/$name" "$root/usr/share/zelto/examples/$name" ||
        fail "the packed $name differs from example/$name"
done
cmp "$source/completion/zelto.bash" "$root/usr/share/bash-completion/completions/zelto" ||
    fail "the packed completion differs from completion/zelto.bash"
cmp "$source/doc/README.installed" "$root/usr/share/doc/zelto/README" ||
    fail "the packed README differs from doc/README.installed"
. "$(dirname "$0")/installed_programs.sh"
check_installed_programs "$root/usr/bin/zelto" "$version" "the packed zelto"

cmake --install "$build" --prefix "$work/prefix" --strip >"$work/install.log" 2>&1 ||
    fail "cmake --install --strip failed:
$(cat "$work/install.log")"
for program in bin/zelto lib/zelto/zelto-collect; do
    cmp "$root/usr/$program" "$work/prefix/$program" ||
        fail "the packed $program differs from the one cmake --install --strip installs"
done
# Unpacked anywhere, the packed program sets a new user up from the examples beside it.
mkdir "$work/home" || fail "no home folder"
HOME=$work/home ZELTO_TEXT=unix VISUAL=true env -u ZELTO_HOME -u XDG_CONFIG_HOME \
    "$root/usr/bin/zelto" --init >"$work/init.log" 2>&1 || fail "the packed zelto --init failed:
$(cat "$work/init.log")"
for name in EDITOR.ZL SIGNTURE.ZL TAGLINES.ZL; do
    cmp "$root/usr/share/zelto/examples/$name" "$work/home/.config/zelto/$name" ||
        fail "the packed zelto --init did not copy its own $name:
$(cat "$work/init.log")"
done

# The package holds the files that an install holds.
packed=$(cd "$root/usr" && find . ! -type d | sed 's|/man1/zelto.1.gz$|/man1/zelto.1|' | LC_ALL=C sort)
installed=$(cd "$work/prefix" && find . ! -type d | LC_ALL=C sort)
[ "$packed" = "$installed" ] || fail "the package and an install hold other files:
$packed
---
$installed"
