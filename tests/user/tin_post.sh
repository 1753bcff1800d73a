#!/usr/bin/env bash
# A user's round trip with tin, in a real terminal (tmux): tin's quick post (tin -w) calls its
# editor as its default editor_format says, "%E +%N %F", so ZELTO gets a line number before the
# article; the editor runs with it and ZELTO signs the article tin handed over. Then the user
# edits the article again (e): ZELTO sees its stamp and adds nothing. The news spool is a local
# one in a temporary folder; nothing is posted.
# Usage: tin_post.sh ZELTO-BINARY. Exits 77 (a skip for CTest) when tin or tmux is missing.
set -euo pipefail
zelto=$(realpath "$1")
command -v tin >/dev/null || { echo "tin is not installed" >&2; exit 77; }
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 77; }
source "$(dirname "$0")/news_common.sh"

body_lead=$'\n'
mkdir -p "$work/home/.tin"
printf 'local.test: \n' > "$work/home/.newsrc"
printf 'mail_address=me@example.com\nmm_network_charset=UTF-8\n' > "$work/home/.tin/tinrc"
cd "$work"
tmux -S "$socket" new-session -d -s "$session" -x 80 -y 25 \
    "env -i PATH=/usr/bin:/bin HOME=$work/home LANG=C.UTF-8 TERM=xterm EDITOR=$zelto \
     TIN_SPOOLDIR=$work/spool TIN_LIBDIR=$work/lib TIN_ACTIVEFILE=$work/lib/active \
     tin -w -n; touch $work/ended; sleep 60"
wait_for "Post to newsgroup" 15
keys local.test Enter
wait_for "Post subject" 10
keys "Round trip" Enter
wait_for "Only tagline" 15
article=$(ls "$work"/home/.article* 2>/dev/null | head -n 1)
first_edit "$article" "e=edit"
second_edit "$article" "e=edit" e
keys q
deadline=$((SECONDS + 15))
until [ -e "$work/ended" ]; do
    ((SECONDS <= deadline)) || fail "tin did not end"
    sleep 0.1
done
echo "tin round trip: the editor ran with tin's line number, the article carries one" \
    "signature and one stamp after two edits"
