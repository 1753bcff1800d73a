#!/usr/bin/env bash
# A user's round trip with slrn, in a real terminal (tmux): slrn posts with its editor_command
# set to "zelto +%d '%s'", so ZELTO gets a line number before the article; ZELTO signs the
# article slrn handed over. Then the user edits it again (Edit at slrn's prompt): ZELTO sees its
# stamp and adds nothing. The news spool is a local one in a temporary folder; nothing is
# posted.
# Usage: slrn_post.sh ZELTO-BINARY. Exits 77 (a skip for CTest) when slrn or tmux is missing.
set -euo pipefail
zelto=$(realpath "$1")
command -v slrn >/dev/null || { echo "slrn is not installed" >&2; exit 77; }
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 77; }
source "$(dirname "$0")/news_common.sh"

printf 'local.test:\n' > "$work/home/.jnewsrc"
cat > "$work/home/.slrnrc" <<RC
set spool_inn_root "$work/lib"
set spool_root "$work/spool"
set spool_nov_root "$work/spool"
set spool_active_file "active"
set spool_activetimes_file "active.times"
set spool_newsgroups_file "newsgroups"
set editor_command "$zelto +%d '%s'"
set signature ""
set hostname "example.com"
set username "me"
set realname "Me"
RC
cd "$work"
tmux -S "$socket" new-session -d -s "$session" -x 80 -y 25 \
    "env -i PATH=/usr/bin:/bin HOME=$work/home LANG=C.UTF-8 TERM=xterm \
     slrn --spool -f $work/home/.jnewsrc; sleep 60"
wait_for "p:Post" 15
keys p
wait_for "want to post" 10
keys y
wait_for "Newsgroup:" 10
keys local.test Enter
wait_for "Subject:" 10
keys "Round trip" Enter
first_edit "$work/home/.article" "Post the message?"
second_edit "$work/home/.article" "Post the message?" e
keys n
echo "slrn round trip: the editor ran with slrn's line number, the article carries one" \
    "signature and one stamp after two edits"
