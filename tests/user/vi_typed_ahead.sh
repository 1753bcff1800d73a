#!/usr/bin/env bash
# Keys typed ahead, as a user types them: ":s/Hello/Saved/", ":wq" and their Enters are typed
# straight after zelto is started, before vi has drawn. They reach vi, which saves the message
# and ends; the menu shows, and Enter there signs the message.
# Usage: vi_typed_ahead.sh ZELTO-BINARY. Exits 77 (a skip for CTest) when vim.tiny or tmux is
# missing.
set -euo pipefail
zelto=$(realpath "$1")
command -v vim.tiny >/dev/null || { echo "vim.tiny is not installed" >&2; exit 77; }
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 77; }

work=$(mktemp -d)
socket="$work/tmux.sock"
session="zelto-vi-$$"
cleanup() { tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

data="$work/data"
mkdir -p "$data" "$work/home"
printf 'vim.tiny -u NONE -i NONE -n\n' > "$data/EDITOR.ZL"
printf 'Sig\n' > "$data/SIGNTURE.ZL"
printf 'Only tagline\n' > "$data/TAGLINES.ZL"
printf 'Hello\n' > "$work/msg"
mkfifo "$work/go"

source "$(dirname "$0")/tmux_screen.sh"

# The shell in the pane starts zelto once the test says so: the keys are typed before that, so
# they are certainly typed before vi draws.
tmux -S "$socket" new-session -d -s "$session" -x 80 -y 25 \
    "env -i PATH=/usr/bin:/bin HOME=$work/home LANG=C.UTF-8 TERM=xterm ZELTO_HOME=$data \
     sh -c 'echo waiting; read line < $work/go; exec $zelto $work/msg'; sleep 60"
wait_for "waiting" 10
tmux -S "$socket" send-keys -t "$session" ':s/Hello/Saved/' Enter ':wq' Enter
wait_for ":wq" 10  # the terminal's echo: the keys wait there
echo go > "$work/go"
wait_for "<E> To Enter Your Own Tagline" 15
[ "$(head -n 1 "$work/msg")" = Saved ] || {
    echo "vi did not save the message before the menu:" >&2
    od -c "$work/msg" >&2
    exit 1
}
tmux -S "$socket" send-keys -t "$session" Enter
expected=$(printf 'Saved\n\nSig\n---\n \342\226\240 ZELTO 2.0 \342\226\240 Only tagline')
deadline=$((SECONDS + 15))
until [ "$(cat "$work/msg")" = "$expected" ]; do
    ((SECONDS <= deadline)) || { echo "the message was not signed:" >&2; od -c "$work/msg" >&2; screen >&2; exit 1; }
    sleep 0.1
done
