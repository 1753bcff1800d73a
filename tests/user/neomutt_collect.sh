#!/usr/bin/env bash
# A user's way of growing the tagline collection: neomutt, in a real terminal (tmux), sends a
# message signed by zelto, quoted-printable as alpine sends one, and keeps a copy in an mbox;
# zelto --collect takes its tagline into an empty tagline file, and the next run offers it.
# Usage: neomutt_collect.sh ZELTO-BINARY. Exits 77 (a skip for CTest) when neomutt or tmux is
# missing.
set -euo pipefail
zelto=$(realpath "$1")
session="zelto-collect-$$"
source "$(dirname "$0")/neomutt_common.sh"

mkdir -p "$work/fresh"
printf '%s\n' "printf 'Hello\\n' >>" > "$data/EDITOR.ZL"
printf -- '-- \nJohn Doe\n' > "$data/SIGNTURE.ZL"
tagline=$'Na\xc3\xafve caf\xc3\xa9 tagline, worth keeping'
printf '%s\n' "$tagline" > "$data/TAGLINES.ZL"
write_muttrc <<RC
# No 8-bit body: it goes out quoted-printable, and so does the copy kept.
set allow_8bit=no
set record="$work/mail/sent"
set copy=yes
RC

start_neomutt 'Keep this'
wait_for "Tag: " 15
wait_for "worth keeping" 5
tmux -S "$socket" send-keys -t "$session" Enter
wait_for "y:Send" 15
tmux -S "$socket" send-keys -t "$session" y
deadline=$((SECONDS + 15))
until [ -s "$work/out/mail" ] && grep -q '^Subject: Keep this' "$work/mail/sent" 2>/dev/null; do
    ((SECONDS <= deadline)) || { echo "no copy was kept" >&2; screen >&2; exit 1; }
    sleep 0.1
done
tmux -S "$socket" kill-server 2>/dev/null || true

fail() { echo "FAIL: $1" >&2; echo "--- mbox:" >&2; cat "$work/mail/sent" >&2; exit 1; }
sent="$work/mail/sent"
grep -q '^Content-Transfer-Encoding: quoted-printable' "$sent" || fail "the copy is not quoted-printable"
grep -q '=E2=96=A0 ZELTO 2.0 =E2=96=A0' "$sent" || fail "the copy holds no encoded stamp"

# An empty tagline file in another data folder takes the tagline from the mbox.
fresh="$work/fresh"
printf 'true\n' > "$fresh/EDITOR.ZL"
printf 'Ann\n' > "$fresh/SIGNTURE.ZL"
: > "$fresh/TAGLINES.ZL"
export ZELTO_HOME=$fresh ZELTO_TEXT=unix
report=$("$zelto" --collect "$sent")
expected_report="$sent: 1 tagline found: 1 added, 0 already there
1 tagline found in 1 file: 1 added, 0 already there"
[ "$report" = "$expected_report" ] || fail "the collect said: $report"
[ "$(cat "$fresh/TAGLINES.ZL")" = "$tagline" ] || fail "the tagline file holds: $(od -c "$fresh/TAGLINES.ZL")"

# The next run offers it: accepted with Enter, it is the message's stamp.
: > "$work/next"
printf '\r' | "$zelto" "$work/next" >/dev/null
expected=$'\nAnn\n---\n \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 '"$tagline"
[ "$(cat "$work/next")" = "$expected" ] || fail "the next run stamped: $(od -c "$work/next")"
echo "neomutt collect: the tagline of a quoted-printable copy was taken and offered again"
