#!/bin/sh
# scripts/demo.sh on a system without GMime's development files: it names the Debian package and
# the command that installs it, ends with status 1, and builds nothing.
# Usage: demo_missing_package_test.sh SOURCE-DIR
set -u
source=$1

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}

work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
# A copy of the scripts alone, so that nothing can be built beside the sources.
mkdir "$work/scripts" && cp "$source/scripts/demo.sh" "$source/scripts/jobs.sh" "$work/scripts/" ||
    fail "cannot copy the scripts"
sudo=$([ "$(id -u)" -eq 0 ] || echo "sudo ")
said=$(PKG_CONFIG_LIBDIR=$work/none bash "$work/scripts/demo.sh" 2>&1 </dev/null)
status=$?
expected="The demo needs these Debian packages, which are not installed: libgmime-3.0-dev
Install them with:  ${sudo}apt-get install libgmime-3.0-dev"
[ "$said" = "$expected" ] || fail "the demo said:
$said
expected:
$expected"
[ $status -eq 1 ] || fail "the demo ended with status $status, not 1"
[ ! -e "$work/build" ] || fail "the demo made a build folder"
