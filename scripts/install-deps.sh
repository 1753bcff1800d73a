#!/usr/bin/env bash
# Installs what building and testing ZELTO needs on Debian: as root through apt-get, otherwise
# it names the packages to install.
set -euo pipefail

packages=(cmake g++ make pkg-config googletest libgtest-dev libbenchmark-dev libvterm-dev
          faketime libfaketime vim-tiny clang-format groff-base man-db mandoc dpkg-dev file
          git clang libclang-rt-14-dev neomutt mutt aerc slrn tin tmux libgmime-3.0-dev lintian
          devscripts bash-completion)
packages+=(unicode-data)  # the character database that scripts/cell_width_table.py reads

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
else
    echo "Please install these Debian packages first: ${missing[*]}" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
fi
