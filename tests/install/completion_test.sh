#!/usr/bin/env bash
# The bash completion: sourced (after bash-completion's own functions when they are installed,
# and without them), `complete -p zelto` names its function; the first word completes to
# exactly the options that `zelto --help` names, or to file names; --collect and a run's
# arguments complete file names; --add and the options that take nothing complete nothing.
# Usage: completion_test.sh COMPLETION-FILE ZELTO
set -u
completion=$1
zelto=$2

fail() {
    printf 'FAIL: %s\n' "$1" >&2
    exit 1
}

work=$(mktemp -d) || fail "no temporary folder"
trap 'rm -rf "$work"' EXIT
mkdir "$work/Mail" && touch "$work/Mail/inbox" "$work/Mail/sent" "$work/message.txt"

# The options --help names: on its lines that show a command ("zelto --init ...") and on its
# indented option lines ("  -h, --help ..."), every word that is an option.
help_options=$(ZELTO_TEXT=unix "$zelto" --help |
    grep -E 'zelto -|^ +-' |
    grep -oE '(^|[^[:alnum:]-])(-[[:alpha:]]|--[[:alpha:]][[:alnum:]-]*)\b' |
    sed 's/^[^-]*//' | LC_ALL=C sort -u)
[ -n "$help_options" ] || fail "zelto --help names no option"

# Completes the words (the last one is completed) in a fresh bash, with or without the
# functions of bash-completion; prints the candidates one a line, sorted.
complete_words() {  # with-bash-completion word...
    local with=$1
    shift
    WORK=$work COMPLETION=$completion WITH=$with bash --norc --noprofile -c '
        [ "$WITH" = yes ] && . /usr/share/bash-completion/bash_completion
        . "$COMPLETION"
        cd "$WORK" || exit 1
        COMP_WORDS=("$@")
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
        COMP_LINE="${COMP_WORDS[*]}"
        COMP_POINT=${#COMP_LINE}
        _zelto zelto "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
        printf "%s\n" "${COMPREPLY[@]}"' bash "$@" | sed '/^$/d' | LC_ALL=C sort
}

variants=no
[ -r /usr/share/bash-completion/bash_completion ] && variants="no yes"
for with in $variants; do
    registered=$(bash --norc --noprofile -c '. "$1"; complete -p zelto' bash "$completion") ||
        fail "complete -p zelto names nothing after sourcing $completion"
    case $registered in
        *"-F _zelto"*" zelto") ;;
        *) fail "complete -p zelto: $registered" ;;
    esac
    options=$(complete_words "$with" zelto - | grep -vx -- '--')
    [ "$options" = "$help_options" ] || fail "the completed options (bash-completion: $with):
$options
--help names:
$help_options"
    [ "$(complete_words "$with" zelto --in)" = "--init" ] || fail "zelto --in does not complete to --init"
    [ "$(complete_words "$with" zelto mess)" = "message.txt" ] ||
        fail "the first word does not complete file names: $(complete_words "$with" zelto mess)"
    collected=$(complete_words "$with" zelto --collect Mail/)
    [ "$collected" = "$(printf 'Mail/inbox\nMail/sent')" ] ||
        fail "--collect does not complete file names (bash-completion: $with): $collected"
    [ "$(complete_words "$with" zelto +12 mess)" = "message.txt" ] ||
        fail "a run's message file does not complete after +12"
    for option in --add --check --init --pick --help --version; do
        [ -z "$(complete_words "$with" zelto "$option" "")" ] ||
            fail "$option completes words: $(complete_words "$with" zelto "$option" "")"
    done
done
echo "completion: the options of --help, file names after them and for --collect"
