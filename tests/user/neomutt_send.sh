#!/usr/bin/env bash
# A user's whole round trip: neomutt composes a message with zelto as its editor, in a real
# terminal (tmux), and sends it to a local script that saves the mail. Checks that the mail
# body is valid UTF-8, carries the stamp's squares as U+25A0, and has no CR in its LF body.
# With "twice", the user edits the message once more from the compose menu (e) before sending,
# and the mail still holds one signature and one stamp.
# Usage: neomutt_send.sh ZELTO-BINARY [twice]. Exits 77 (a skip for CTest) when neomutt or tmux
# is missing.
set -euo pipefail
zelto=$(realpath "$1")
edits=1
[ "${2:-}" = twice ] && edits=2
session="zelto-neomutt-$$"
source "$(dirname "$0")/neomutt_common.sh"

# The "editor" appends a line of text to the draft the first time, as a user typing would, and
# counts its runs; the second time the user looks the draft over and leaves it as it is.
cat > "$work/edit.sh" <<EDIT
[ -e "$work/edits" ] || printf 'Caf\303\251 body\n' >> "\$1"
echo edited >> "$work/edits"
EDIT
printf '%s\n' "sh $work/edit.sh" > "$data/EDITOR.ZL"
printf -- '-- \nJohn Doe\n' > "$data/SIGNTURE.ZL"
printf 'Na\303\257ve caf\303\251 tagline\n' > "$data/TAGLINES.ZL"
write_muttrc <<RC
set record=""
set copy=no
RC

start_neomutt 'Round trip'
wait_for "Tag: " 15
wait_for "tagline" 5
tmux -S "$socket" send-keys -t "$session" Enter
wait_for "y:Send" 15
if ((edits == 2)); then
    # Edited again: the editor runs, ZELTO sees its own block at the end, adds nothing and shows
    # no menu.
    tmux -S "$socket" send-keys -t "$session" e
    deadline=$((SECONDS + 15))
    until [ "$(wc -l <"$work/edits")" -eq 2 ] && screen | grep -qF "y:Send" &&
        ! screen | grep -qF "Loading"; do
        ((SECONDS <= deadline)) || { echo "the second edit did not come back" >&2; screen >&2; exit 1; }
        sleep 0.1
    done
    screen | grep -qF "Tag: " && { echo "the menu was shown again" >&2; exit 1; }
fi
tmux -S "$socket" send-keys -t "$session" y
deadline=$((SECONDS + 15))
until [ -e "$work/out/mail" ]; do
    ((SECONDS <= deadline)) || { echo "no mail was sent" >&2; screen >&2; exit 1; }
    sleep 0.1
done

mail="$work/out/mail"
body=$(sed '1,/^$/d' "$mail")
fail() { echo "FAIL: $1" >&2; echo "--- mail:" >&2; od -c "$mail" >&2; exit 1; }
iconv -f UTF-8 -t UTF-8 "$mail" >/dev/null 2>&1 || fail "the mail is not valid UTF-8"
grep -q $'\r' <<<"$body" && fail "the LF body holds a CR"
expected=$'Caf\xc3\xa9 body\n\n-- \nJohn Doe\n---\n \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 Na\xc3\xafve caf\xc3\xa9 tagline'
[ "$body" = "$expected" ] || fail "the body is not what the user chose"
grep -q '^Content-Type: text/plain; charset=utf-8' "$mail" || fail "the mail is not labelled UTF-8"
echo "neomutt round trip ($edits edits): the body is valid UTF-8 with one signature, one stamp" \
    "and no CR"
