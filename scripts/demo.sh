#!/usr/bin/env bash
# Builds ZELTO and runs it on the bundled example message, from the example folder, where its
# three data files are: ZELTO_HOME=. names the current directory as the data folder (ZELTO
# never takes data files from the current directory unless told so).
set -euo pipefail
cd "$(dirname "$0")/.."

# What the build needs, each with the Debian package that gives it: a missing one is named, with
# the command that installs it, before anything is built.
missing=()
command -v cmake >/dev/null || missing+=(cmake)
command -v c++ >/dev/null || command -v g++ >/dev/null || missing+=(g++)
command -v make >/dev/null || missing+=(make)
if ! command -v pkg-config >/dev/null; then
    missing+=(pkg-config libgmime-3.0-dev)
elif ! pkg-config --exists gmime-3.0; then
    missing+=(libgmime-3.0-dev)
fi
if [ ${#missing[@]} -gt 0 ]; then
    sudo=$([ "$(id -u)" -eq 0 ] || echo "sudo ")
    echo "The demo needs these Debian packages, which are not installed: ${missing[*]}" >&2
    echo "Install them with:  ${sudo}apt-get install ${missing[*]}" >&2
    exit 1
fi
# The first build compiles every source, which takes up to a minute or two on a small machine;
# later ones only what changed. The build shows its progress, so the wait before the editor is
# not a silent one.
source scripts/jobs.sh
echo "Building zelto into build/ with $jobs jobs; the first build compiles every source ..."
# Only the configuration's errors are shown, and then the demo stops.
if ! configured=$(cmake -S . -B build -DZELTO_TESTS=OFF -DZELTO_BENCH=OFF 2>&1); then
    echo "Configuring the build failed:" >&2
    printf '%s\n' "$configured" | sed -n '/CMake Error/,$p' >&2
    exit 1
fi
start=$SECONDS
# Only the progress lines are shown (and the compiler's messages, on standard error).
set +e
cmake --build build -j "$jobs" --target zelto | grep --line-buffered -E '^\[ *[0-9]+%\]|^\[[0-9]+/[0-9]+\]'
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 0 ] || {
    echo "The build failed (see above, or run cmake --build build)." >&2
    exit 1
}
echo "Built in $((SECONDS - start)) s; starting zelto on example/message.txt."
cd example
cp message.orig message.txt
ZELTO_HOME=. ../build/zelto message.txt
echo "The message now reads:"
# In the Unix text form the message is UTF-8 already; in the DOS form the stamp's squares are
# code page 437 bytes, shown as the terminal's own characters.
if iconv -f UTF-8 -t UTF-8 message.txt >/dev/null 2>&1; then
    cat message.txt
else
    iconv -f CP437 -t UTF-8 message.txt 2>/dev/null || cat message.txt
fi
