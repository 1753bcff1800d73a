# Shared by the news reader round trips (tin_post.sh, slrn_post.sh), sourced after `zelto` is
# set: a temporary home in a temporary folder, a tmux session to drive the reader in, ZELTO's
# data in ~/.config/zelto with an "editor" that records the words it was given and adds a line
# to the article as a user typing would, and the screen and wait helpers.
work=$(mktemp -d)
session="zelto-news-$$"
socket="$work/tmux.sock"
# A reader ended by the server's hangup may still write its files while they are removed.
cleanup() {
    tmux -S "$socket" kill-server 2>/dev/null || true
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        rm -rf "$work" 2>/dev/null && return 0
        sleep 0.2
    done
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home/.config/zelto" "$work/spool/local/test" "$work/lib"
printf 'local.test 0000000000 0000000001 y\n' > "$work/lib/active"
touch "$work/lib/newsgroups" "$work/lib/active.times"
data="$work/home/.config/zelto"
cat > "$work/edit.sh" <<EDIT
printf '[%s]' "\$@" >> "$work/words"
echo >> "$work/words"
for article; do :; done
# Typed only the first time: the second edit looks the article over and leaves it as it is.
[ "\$(wc -l <"$work/words")" -gt 1 ] || printf 'Typed in the editor\n' >> "\$article"
EDIT
printf '%s\n' "sh $work/edit.sh" > "$data/EDITOR.ZL"
printf -- '-- \nJohn Doe\n' > "$data/SIGNTURE.ZL"
printf 'Only tagline\n' > "$data/TAGLINES.ZL"
# What the article's body holds after the first edit: what the reader put there (body_lead, set
# by the reader's script: tin leaves an empty line for typing), the editor's line, ZELTO's
# additions.
body_lead=""
signed_body=$'Typed in the editor\n\n-- \nJohn Doe\n---\n \xe2\x96\xa0 ZELTO 2.0 \xe2\x96\xa0 Only tagline'

source "$(dirname "${BASH_SOURCE[0]}")/tmux_screen.sh"
keys() { tmux -S "$socket" send-keys -t "$session" "$@"; }
fail() { echo "FAIL: $1" >&2; screen >&2; exit 1; }
edits() { [ -f "$work/words" ] && wc -l <"$work/words" || echo 0; }
body_of() { sed '1,/^$/d' "$1"; }

# The reader's first edit: ZELTO's menu, accepted, then the reader's prompt (its text given);
# the editor must have had a line number before the article.
first_edit() {  # article, prompt
    wait_for "Only tagline" 15
    keys Enter
    wait_for "$2" 15
    [ -f "$1" ] || fail "the reader kept no article at $1"
    case $(head -n 1 "$work/words") in
        "[+"*"][$1]") ;;
        *) fail "the editor was given $(head -n 1 "$work/words"), not a line number and $1" ;;
    esac
    [ "$(body_of "$1")" = "$body_lead$signed_body" ] || fail "the body after the first edit: $(body_of "$1")"
}

# Edited again from the reader's prompt without a change: ZELTO sees that the article ends with
# its own block and adds nothing more, and shows no menu.
second_edit() {  # article, prompt, edit key
    keys "$3"
    local deadline=$((SECONDS + 15))
    until [ "$(edits)" -eq 2 ] && screen | grep -qF "$2" && ! screen | grep -qF "Loading"; do
        ((SECONDS <= deadline)) || fail "the second edit did not come back"
        sleep 0.1
    done
    screen | grep -qF "Only tagline" && fail "the menu was shown again"
    [ "$(body_of "$1")" = "$body_lead$signed_body" ] ||
        fail "the body after the second edit: $(body_of "$1")"
}
