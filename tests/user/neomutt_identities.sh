#!/usr/bin/env bash
# One data folder per identity, as a user with a private and a work address sets it up:
# neomutt's send-hook gives the work address its own ZELTO_HOME (made with zelto --init), and
# each identity's mail, composed in a real terminal (tmux), goes out with its own signature
# and a tagline from its own tagline file.
# Usage: neomutt_identities.sh ZELTO-BINARY. Exits 77 (a skip for CTest) when neomutt or tmux
# is missing.
set -euo pipefail
zelto=$(realpath "$1")
session="zelto-identities-$$"
source "$(dirname "$0")/neomutt_common.sh"

# The private folder is the default ~/.config/zelto; the work one is made by zelto --init
# and then made the user's own.
work_data="$work/home/.config/zelto/work"
env -i PATH=/usr/bin:/bin HOME="$work/home" ZELTO_HOME="$work_data" "$zelto" --init >/dev/null
[ -f "$work_data/SIGNTURE.ZL" ] || { echo "FAIL: zelto --init made no work folder" >&2; exit 1; }
for folder in "$data" "$work_data"; do
    printf '%s\n' "printf 'Body\\n' >>" > "$folder/EDITOR.ZL"
done
printf -- '-- \nJohn Doe\n' > "$data/SIGNTURE.ZL"
printf 'A private tagline\n' > "$data/TAGLINES.ZL"
printf -- '-- \nJohn Doe, Example Corp\n' > "$work_data/SIGNTURE.ZL"
printf 'A work tagline\n' > "$work_data/TAGLINES.ZL"
# The lines of the manual page: the default editor first, then the work address's own.
write_muttrc <<RC
set record=""
set copy=no
send-hook . 'set editor="$zelto"'
send-hook '~f work@example.com' 'set editor="ZELTO_HOME=~/.config/zelto/work $zelto"'
RC

# Sends one mail from the address; its body on standard output.
send_from() {  # address tagline
    rm -f "$work/out/mail"
    cd "$work"
    tmux -S "$socket" new-session -d -s "$session" -x 80 -y 25 \
        "env -i PATH=/usr/bin:/bin HOME=$work/home LANG=C.UTF-8 TERM=xterm \
         neomutt -n -F $work/muttrc -e 'set from=$1' -s 'From $1' you@example.com; sleep 60"
    wait_for "Tag: " 15
    wait_for "$2" 5
    tmux -S "$socket" send-keys -t "$session" Enter
    wait_for "y:Send" 15
    tmux -S "$socket" send-keys -t "$session" y
    local deadline=$((SECONDS + 15))
    until [ -e "$work/out/mail" ]; do
        ((SECONDS <= deadline)) || { echo "no mail was sent from $1" >&2; screen >&2; exit 1; }
        sleep 0.1
    done
    tmux -S "$socket" kill-server 2>/dev/null || true
    sed '1,/^$/d' "$work/out/mail"
}

check_body() {  # address body expected
    [ "$2" = "$3" ] || {
        echo "FAIL: the mail from $1 is not signed as that identity:" >&2
        printf '%s\n--- expected:\n%s\n' "$2" "$3" >&2
        exit 1
    }
}

square=$'\xe2\x96\xa0'
private=$(send_from me@example.com "A private tagline")
check_body me@example.com "$private" \
    "Body

-- 
John Doe
---
 $square ZELTO 2.0 $square A private tagline"
work_mail=$(send_from work@example.com "A work tagline")
check_body work@example.com "$work_mail" \
    "Body

-- 
John Doe, Example Corp
---
 $square ZELTO 2.0 $square A work tagline"
# And back: the default hook gives the next private mail the private folder again.
again=$(send_from me@example.com "A private tagline")
check_body me@example.com "$again" "$private"
echo "neomutt identities: each address's mail carries its own signature and tagline"
