#!/usr/bin/env bash
# Installs what is missing, builds Quorvel and starts it.
# The program INI with every setting at its default is installed into the data
# folder when none is there; an existing one is never overwritten.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
data_dir="${XDG_CONFIG_HOME:-$HOME/.config}/Quorvel"
mkdir -p "$data_dir"
[ -f "$data_dir/quorvel.INI" ] || cp dist/quorvel.INI "$data_dir/quorvel.INI"
exec build/bin/quorvel "$@"
