# bash completion for zelto: its options as the first word, then file names (message files,
# and the mail that --collect reads). Installed as share/bash-completion/completions/zelto,
# where bash-completion loads it the first time zelto is completed; `source` it to try it.

_zelto_options="--help -h --version --check --init --add --collect --pick"

_zelto_files() {
    if declare -F _filedir >/dev/null; then
        _filedir
    else
        local IFS=$'\n'
        COMPREPLY=($(compgen -f -- "$1"))
    fi
}

_zelto() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    COMPREPLY=()
    if ((COMP_CWORD == 1)); then
        if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "$_zelto_options --" -- "$cur"))
        else
            _zelto_files "$cur"
        fi
        return 0
    fi
    case ${COMP_WORDS[1]} in
        --help | -h | --version | --check | --init | --pick | --add)
            # Nothing follows these, or a tagline's own words do.
            ;;
        *)
            # --collect's mail files, a run's message file and the editor's arguments.
            _zelto_files "$cur"
            ;;
    esac
    return 0
}

complete -o filenames -F _zelto zelto
