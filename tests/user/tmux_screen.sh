# Reading the tmux pane a user test drives, sourced after `socket` and `session` are set: the
# pane's text, and a wait until it shows a text (failing with the pane shown after that many
# seconds).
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
