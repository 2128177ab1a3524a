#!/usr/bin/env bash
# Installs what building, running and testing Quorvel needs on Debian 12.
# Only packages that are missing are installed.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-svg-dev libgl-dev
  libsqlite3-dev sqlite3 zlib1g-dev libjpeg62-turbo-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth poppler-utils
  # the interface's sans-serif font (fontconfig's first choice for it), and
  # the metric-compatible faces the forms' and reports' "Arial" maps to
  fonts-dejavu-core fonts-liberation2
  qpdf
  imagemagick
  # srec_cat, used only by tests to cross-check the TI-TXT firmware reader
  srecord
  # the dongle's USB boot-strap loader is a HID device, reached through hidraw
  libhidapi-dev
  # the remote control finds a host's window and embeds the main window in it (X11)
  libxcb1-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Lets the logged-in user (and the plugdev group) open the dongle's USB
# boot-strap loader for firmware upgrades; without it only root can.
rule_src="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/dist/udev/70-quorvel-usb-loader.rules"
rule_dst=/etc/udev/rules.d/70-quorvel-usb-loader.rules
if [ -f "$rule_src" ] && ! cmp -s "$rule_src" "$rule_dst" 2>/dev/null; then
  echo "Installing the udev rule $rule_dst"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" install -D -m 0644 "$rule_src" "$rule_dst"
  if command -v udevadm >/dev/null 2>&1; then
    "${sudo_cmd[@]}" udevadm control --reload-rules 2>/dev/null || true
    "${sudo_cmd[@]}" udevadm trigger --subsystem-match=hidraw 2>/dev/null || true
  fi
fi
