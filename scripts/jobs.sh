# Sourced by the build scripts: sets `jobs` to ZELTO_JOBS when set, else the number of
# processors, and refuses a value that is not a number of jobs above 0.
jobs=${ZELTO_JOBS:-$(nproc 2>/dev/null || echo 2)}
case $jobs in
    '' | *[!0-9]* | 0)
        echo "ZELTO_JOBS must be a number of jobs above 0, not \"$jobs\"" >&2
        exit 2
        ;;
esac
