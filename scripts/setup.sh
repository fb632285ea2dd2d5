#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, when they are missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev
  libsdl2-dev libx11-dev libxext-dev libfreetype-dev libfontconfig-dev fonts-liberation2
  libjpeg62-turbo-dev libasound2-dev libcairo2-dev libpng-dev
  googletest libgtest-dev libbenchmark-dev
  xvfb xauth xdotool x11-utils imagemagick openssl openbox xrestop procps
)
# One query for them all: a query per package took seconds at every start of the game.
declare -A installed=()
while read -r want ok state name; do
  [ "$want $ok $state" = "install ok installed" ] && installed[$name]=1
done < <(dpkg-query -W -f='${Status} ${Package}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" = 0 ] || SUDO=sudo
  echo "Installing: ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${missing[@]}"
fi
