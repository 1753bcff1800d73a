#!/usr/bin/env bash
# A user's draft round trip with aerc, in a real terminal (tmux), on a local maildir account:
# compose with zelto as the editor and break the run off in the line entry (Ctrl-C), which leaves
# the blank line and the signature in the draft; postpone it, :recall it (aerc runs the editor
# again, with the signature's "-- " now "--"), accept a tagline and send it. The mail holds one
# signature and one stamp.
# Usage: aerc_recall.sh ZELTO-BINARY. Exits 77 (a skip for CTest) when aerc or tmux is missing.
set -euo pipefail
zelto=$(realpath "$1")
command -v aerc >/dev/null || { echo "aerc is not installed" >&2; exit 77; }
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 77; }

work=$(mktemp -d)
socket="$work/tmux.sock"
session="zelto-aerc-$$"
cleanup() { tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/home/.config/aerc" "$work/home/.config/zelto" "$work/out"
for folder in INBOX Drafts; do mkdir -p "$work/mail/$folder/cur" "$work/mail/$folder/new" "$work/mail/$folder/tmp"; done
cat > "$work/save-mail" <<SAVE
#!/bin/sh
cat > "$work/out/mail.part" && mv "$work/out/mail.part" "$work/out/mail"
SAVE
chmod +x "$work/save-mail"
cat > "$work/home/.config/aerc/accounts.conf" <<CONF
[local]
source = maildir://$work/mail
outgoing = $work/save-mail
default = INBOX
from = Me <me@example.com>
postpone = Drafts
CONF
chmod 600 "$work/home/.config/aerc/accounts.conf"
cat > "$work/home/.config/aerc/aerc.conf" <<CONF
[compose]
editor = $zelto
CONF
data="$work/home/.config/zelto"
printf 'true\n' > "$data/EDITOR.ZL"
printf -- '-- \nRec User\n' > "$data/SIGNTURE.ZL"
printf 'My tagline\n' > "$data/TAGLINES.ZL"

source "$(dirname "$0")/tmux_screen.sh"
keys() { tmux -S "$socket" send-keys -t "$session" "$@"; }
fail() { echo "FAIL: $1" >&2; screen >&2; exit 1; }
wait_until() {  # what, seconds, command...
    local what=$1 deadline=$((SECONDS + $2))
    shift 2
    until "$@"; do
        ((SECONDS <= deadline)) || fail "timed out waiting for $what"
        sleep 0.1
    done
}

cd "$work"
tmux -S "$socket" new-session -d -s "$session" -x 100 -y 40 \
    "env -i PATH=/usr/bin:/bin HOME=$work/home LANG=C.UTF-8 TERM=xterm aerc; sleep 60"
wait_for "Connected" 15
keys ':compose -H "To: you@example.com" -H "Subject: Recall test"' Enter
wait_for "My tagline" 15
# The menu is in aerc's embedded terminal: the keys go there once it has the focus.
focus_editor() { keys C-j; keys C-j; }
focus_editor
keys e
wait_for "<=60 Chr." 15
keys C-c
wait_for "Hit any key" 15
# The key prompt drops what is typed during its first pause: a key until it is taken.
deadline=$((SECONDS + 15))
until screen | grep -qF "Send this email?"; do
    ((SECONDS <= deadline)) || fail "the key prompt did not end the run"
    keys Space
    sleep 0.5
done
keys p
drafts() { [ -n "$(ls "$work/mail/Drafts/cur" "$work/mail/Drafts/new")" ]; }
wait_until "the postponed draft" 15 drafts
keys ':cf Drafts' Enter
wait_for "Recall test" 15
keys ':recall' Enter
# The editor runs again on the draft: ZELTO finds the signature there and offers the menu.
wait_for "My tagline" 15
# A recalled draft opens with the embedded terminal in focus.
keys Enter
wait_for "Send this email?" 15
keys y
sent() { [ -e "$work/out/mail" ]; }
wait_until "the sent mail" 15 sent

mail="$work/out/mail"
[ "$(grep -c 'Rec User' "$mail")" -eq 1 ] || fail "not exactly one signature: $(cat "$mail")"
[ "$(grep -c 'My tagline' "$mail")" -eq 1 ] || fail "not exactly one stamp: $(cat "$mail")"
echo "aerc postpone and :recall: one signature and one stamp"
