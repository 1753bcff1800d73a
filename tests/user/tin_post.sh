#!/usr/bin/env bash
# A user's round trip with tin, in a real terminal (tmux): tin's quick post (tin -w) calls its
# editor as its default editor_format says, "%E +%N %F", so ZELTO gets a line number before the
# article; the editor runs at that line and ZELTO signs the article tin handed over. Then the
# user edits the article again (e): ZELTO sees its stamp and adds nothing. The news spool is a
# local one in a temporary folder; nothing is posted.
# Usage: tin_post.sh ZELTO-BINARY. Exits 77 (a skip for CTest) when tin or tmux is missing.
set -euo pipefail
zelto=$(realpath "$1")
command -v tin >/dev/null || { echo "tin is not installed" >&2; exit 77; }
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 77; }

work=$(mktemp -d)
session="zelto-tin-$$"
socket="$work/tmux.sock"
cleanup() { tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/home/.config/zelto" "$work/home/.tin" "$work/spool/local/test" "$work/lib"
printf 'local.test 0000000000 0000000001 y\n' > "$work/lib/active"
touch "$work/lib/newsgroups"
printf 'local.test: \n' > "$work/home/.newsrc"
printf 'mail_address=me@example.com\nmm_network_charset=UTF-8\n' > "$work/home/.tin/tinrc"
data="$work/home/.config/zelto"
# The "editor" records the words it was given and adds a line to the article, as a user would.
cat > "$work/edit.sh" <<EDIT
printf '[%s]' "\$@" >> "$work/words"
echo >> "$work/words"
for article; do :; done
printf 'Typed in the editor\n' >> "\$article"
EDIT
printf '%s\n' "sh $work/edit.sh" > "$data/EDITOR.ZL"
printf -- '-- \nJohn Doe\n' > "$data/SIGNTURE.ZL"
printf 'Only tagline\n' > "$data/TAGLINES.ZL"

screen() { tmux -S "$socket" capture-pane -p -t "$session"; }
wait_for() {  # text, seconds
    local deadline=$((SECONDS + $2))
    until screen | grep -qF -- "$1"; do
        if ((SECONDS > deadline)); then
            echo "timed out waiting for: $1" >&2
            screen >&2
            exit 1
        fi
        sleep 0.1
    done
}
edits() { [ -f "$work/words" ] && wc -l <"$work/words" || echo 0; }
fail() { echo "FAIL: $1" >&2; screen >&2; exit 1; }

cd "$work"
tmux -S "$socket" new-session -d -s "$session" -x 80 -y 25 \
    "env -i PATH=/usr/bin:/bin HOME=$work/home LANG=C.UTF-8 TERM=xterm EDITOR=$zelto \
     TIN_SPOOLDIR=$work/spool TIN_LIBDIR=$work/lib TIN_ACTIVEFILE=$work/lib/active \
     tin -w -n; sleep 60"
wait_for "Post to newsgroup" 15
tmux -S "$socket" send-keys -t "$session" local.test Enter
wait_for "Post subject" 10
tmux -S "$socket" send-keys -t "$session" "Round trip" Enter
wait_for "Only tagline" 15
tmux -S "$socket" send-keys -t "$session" Enter
wait_for "e=edit" 15
article=$(ls "$work"/home/.article* 2>/dev/null | head -n 1)
[ -n "$article" ] || fail "tin kept no article file"
words=$(head -n 1 "$work/words")
case $words in
    "[+"*"][$article]") ;;
    *) fail "the editor was given $words, not a line number and $article" ;;
esac
body=$(sed '1,/^$/d' "$article")
# tin's body begins with the empty line it leaves for typing.
expected=$'\nTyped in the editor\n\n-- \nJohn Doe\n---\n \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 Only tagline'
[ "$body" = "$expected" ] || fail "the article body after the first edit: $body"

# Edited again: the editor adds its line, ZELTO sees its own stamp and adds nothing more.
tmux -S "$socket" send-keys -t "$session" e
deadline=$((SECONDS + 15))
until [ "$(edits)" -eq 2 ] && screen | grep -qF "e=edit" && ! screen | grep -qF "Loading"; do
    ((SECONDS <= deadline)) || fail "the second edit did not come back"
    sleep 0.1
done
screen | grep -qF "Only tagline" && fail "the menu was shown again"
body=$(sed '1,/^$/d' "$article")
[ "$body" = "$expected"$'\nTyped in the editor' ] || fail "the article body after the second edit: $body"
tmux -S "$socket" send-keys -t "$session" q
echo "tin round trip: the editor ran at tin's line number, the article carries one signature" \
    "and one stamp after two edits"
