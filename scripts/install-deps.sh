#!/usr/bin/env bash
# Installs the Debian packages needed to build, test and try KovalinOrvessa,
# and the udev rule that lets the logged-in user open the device.
# Does nothing when everything is already in place.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  qtbase5-dev qtbase5-private-dev libqt5charts5-dev
  libhidapi-dev libarchive-dev libudev-dev
  lld
  xvfb xauth
  xdotool python3
  fonts-wqy-microhei
  openssl osslsigncode
)

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Device access. The program opens the device's /dev/hidraw* node, which
# belongs to root; this rule gives the user logged in at the seat read and
# write access to it (vendor 0x2B47, product 0x7C51). "uaccess" is applied by
# the seat rules numbered 73, so this file must sort before them.
rule_file=/etc/udev/rules.d/70-kovalinorvessa.rules
rule='# KovalinOrvessa: the logged-in user may open the equalizer device.
SUBSYSTEM=="hidraw", ATTRS{idVendor}=="2b47", ATTRS{idProduct}=="7c51", TAG+="uaccess"'

if [[ ! -f "$rule_file" ]] || [[ "$(cat "$rule_file")" != "$rule" ]]; then
  echo "Installing the device access rule: $rule_file"
  "${sudo[@]}" mkdir -p "$(dirname "$rule_file")"
  printf '%s\n' "$rule" | "${sudo[@]}" tee "$rule_file" >/dev/null
  # Only where udev runs (not in a container without it): load the rule and
  # apply it to a device that is already plugged in.
  if command -v udevadm >/dev/null 2>&1 && "${sudo[@]}" udevadm control --ping >/dev/null 2>&1; then
    "${sudo[@]}" udevadm control --reload-rules
    "${sudo[@]}" udevadm trigger --action=change --subsystem-match=hidraw || true
  fi
fi
