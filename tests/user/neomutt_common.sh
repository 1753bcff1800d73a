# Shared by the neomutt and mutt round trips (neomutt_send.sh, neomutt_collect.sh,
# mutt_forward.sh), sourced after `zelto` and `session` are set (and `client`, for mutt): a temporary home in a temporary folder with ZELTO's data folder and
# neomutt's draft folder, a "sendmail" that saves the mail under its name once it is whole, the
# settings both runs use, and the screen and wait helpers.
client=${client:-neomutt}
command -v "$client" >/dev/null || { echo "$client is not installed" >&2; exit 77; }
command -v tmux >/dev/null || { echo "tmux is not installed" >&2; exit 77; }

work=$(mktemp -d)
socket="$work/tmux.sock"
cleanup() { tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/home/.config/zelto" "$work/home/.cache/neomutt" "$work/mail" "$work/out"
touch "$work/mail/inbox"
data="$work/home/.config/zelto"
cat > "$work/save-mail" <<SAVE
#!/bin/sh
cat > "$work/out/mail.part" && mv "$work/out/mail.part" "$work/out/mail"
SAVE
chmod +x "$work/save-mail"

# The settings of both runs, then the caller's own lines (standard input).
write_muttrc() {
    cat > "$work/muttrc" <<RC
set sendmail="$work/save-mail"
set editor="$zelto"
set from="me@example.com"
set use_from=yes
set charset="utf-8"
set send_charset="utf-8"
set edit_headers=no
set autoedit=no
set fast_reply=yes
set folder="$work/mail"
set spoolfile="$work/mail/inbox"
set mbox_type=mbox
# Its drafts under a dot folder, as a real setup keeps them.
set tmpdir="$work/home/.cache/neomutt"
RC
    cat >> "$work/muttrc"
}

source "$(dirname "${BASH_SOURCE[0]}")/tmux_screen.sh"

# Composes a mail with that subject in a clean environment, started from a directory without
# data files: the data come from ~/.config/zelto.
start_neomutt() {  # subject
    cd "$work"
    tmux -S "$socket" new-session -d -s "$session" -x 80 -y 25 \
        "env -i PATH=/usr/bin:/bin HOME=$work/home LANG=C.UTF-8 TERM=xterm \
         $client -n -F $work/muttrc -s '$1' you@example.com; sleep 60"
}

# Opens the inbox, as a user reading mail does.
start_reading() {
    cd "$work"
    tmux -S "$socket" new-session -d -s "$session" -x 80 -y 25 \
        "env -i PATH=/usr/bin:/bin HOME=$work/home LANG=C.UTF-8 TERM=xterm \
         $client -n -F $work/muttrc; sleep 60"
}
