#!/usr/bin/env bash
# A user forwards, inline, a mail that someone else signed with ZELTO: mutt (f) puts their
# message, with their signature, separator and stamp, unquoted in the body between its forward
# lines. ZELTO must sign the forward as usual: the menu is shown, and the mail that goes out ends
# with the user's own signature and stamp, once.
# Usage: mutt_forward.sh ZELTO-BINARY. Exits 77 (a skip for CTest) when mutt or tmux is missing.
set -euo pipefail
zelto=$(realpath "$1")
client=mutt
session="zelto-mutt-forward-$$"
source "$(dirname "$0")/neomutt_common.sh"

printf '%s\n' "true" > "$data/EDITOR.ZL"
printf -- '-- \nJohn Doe\n' > "$data/SIGNTURE.ZL"
printf 'My own tagline\n' > "$data/TAGLINES.ZL"
cat > "$work/mail/inbox" <<'MAIL'
From other@example.com Sat Jan  2 10:00:00 2027
From: Other Person <other@example.com>
To: me@example.com
Subject: Their news
Date: Sat, 2 Jan 2027 10:00:00 +0000
Message-ID: <their-news@example.com>
MIME-Version: 1.0
Content-Type: text/plain; charset=utf-8
Content-Transfer-Encoding: 8bit

Their text.

-- 
Other Person
---
 ■ ZELTO 2.0 ■ Their tagline

MAIL
write_muttrc <<RC
set record=""
set copy=no
set mime_forward=no
set forward_decode=yes
RC

start_reading
wait_for "Their news" 15
tmux -S "$socket" send-keys -t "$session" f
wait_for "To:" 15
tmux -S "$socket" send-keys -t "$session" "you@example.com" Enter
# A subject prompt, when mutt asks for one, keeps the one it offers.
deadline=$((SECONDS + 15))
until screen | grep -qF "My own tagline"; do
    ((SECONDS <= deadline)) || { echo "the menu was not shown for the forward" >&2; screen >&2; exit 1; }
    screen | grep -qF "Subject:" && tmux -S "$socket" send-keys -t "$session" Enter
    sleep 0.2
done
tmux -S "$socket" send-keys -t "$session" Enter
wait_for "y:Send" 15
tmux -S "$socket" send-keys -t "$session" y
deadline=$((SECONDS + 15))
until [ -e "$work/out/mail" ]; do
    ((SECONDS <= deadline)) || { echo "no mail was sent" >&2; screen >&2; exit 1; }
    sleep 0.1
done

mail="$work/out/mail"
body=$(sed '1,/^$/d' "$mail")
fail() { echo "FAIL: $1" >&2; echo "--- body:" >&2; printf '%s\n' "$body" >&2; exit 1; }
grep -qF 'Their tagline' <<<"$body" || fail "their message is not in the forward"
[ "$(grep -c 'My own tagline' <<<"$body")" -eq 1 ] || fail "not exactly one stamp of ours"
[ "$(grep -c '^John Doe$' <<<"$body")" -eq 1 ] || fail "not exactly one signature of ours"
ending=$'\n-- \nJohn Doe\n---\n \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 My own tagline'
[[ "$body" == *"$ending" ]] || fail "the forward does not end with the user's signature and stamp"
echo "mutt inline forward of a stamped mail: signed once, with the user's own stamp at the end"
