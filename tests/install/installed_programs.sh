# What the install test and the package test both ask of the programs they put in place: zelto
# prints its version first, and hands `--collect` to the collect program installed beside it,
# which takes the tagline of a stamp. Sourced by those tests, which give fail() and $work.
# Usage: check_installed_programs ZELTO VERSION WHAT (WHAT names the program in a failure)
check_installed_programs() {
    checked=$1
    expected=$2
    what=$3
    printed=$("$checked" --version) || fail "$what --version failed"
    first=$(printf '%s\n' "$printed" | sed -n 1p)
    [ "$first" = "zelto $expected" ] ||
        fail "$what --version printed \"$first\" first, expected \"zelto $expected\""
    printf 'From: a@example.org\n\n-- \n \342\226\240 ZELTO 2.0 \342\226\240 Taken from the mail\n' \
        >"$work/mail.eml"
    collected=$(cd "$work" && ZELTO_HOME=$work ZELTO_TEXT=unix "$checked" --collect mail.eml 2>&1) ||
        fail "$what --collect failed: $collected"
    [ "$(cat "$work/TAGLINES.ZL")" = "Taken from the mail" ] ||
        fail "$what --collect took no tagline: $collected"
    rm "$work/TAGLINES.ZL" "$work/mail.eml"
}
