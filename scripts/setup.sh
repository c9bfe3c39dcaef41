#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demonstration need, and the
# zh_CN.UTF-8 locale Wine needs to map code page 936 names. Safe to run again: it only installs
# what is missing.
set -euo pipefail

packages=(
  cmake make git ca-certificates
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  g++-mingw-w64-i686-posix mingw-w64-i686-dev
  googletest
  wine wine64 xvfb xauth x11-utils
  locales fonts-wqy-microhei fonts-dejavu-core
  imagemagick xdotool curl file python3 openssl clang-format
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# wine32 makes /usr/bin/wine prefer a 32-bit loader this kernel cannot execute.
if dpkg-query -W -f='${Status}' wine32 2>/dev/null | grep -q "install ok installed"; then
  echo "setup: wine32 is installed; the scripts call wine64 directly" >&2
fi

if ! locale -a 2>/dev/null | grep -qi '^zh_CN\.utf-\?8$'; then
  echo "setup: generating the zh_CN.UTF-8 locale"
  $sudo localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
