#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages Corvane needs to build, run and test, only those missing, so a
# prepared machine never touches the network. What the build and its tests need is the
# Build-Depends of debian/control, every build profile included; the tools of the other checks
# (run.sh, fuzzing, the package's checks) are listed here.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

# The Build-Depends field, one package a line: the first of alternatives, without versions,
# architectures or build profiles; debhelper-compat is provided by debhelper.
build_depends() {
  awk '
    /^Build-Depends(-Arch|-Indep)?:/ { inside = 1; sub(/^[^:]*:/, ""); print; next }
    inside && /^[ \t]/ { print; next }
    { inside = 0 }
    /^$/ { exit }
  ' "$here/debian/control" | tr ',' '\n' | sed -E 's/\|.*//; s/\([^)]*\)//g; s/\[[^]]*\]//g;
      s/<[^>]*>//g; s/[[:space:]]//g; s/^debhelper-compat$/debhelper/' | grep -v '^$'
}

mapfile -t packages < <(build_depends)
[ ${#packages[@]} -gt 0 ] || { echo "install-deps.sh: no Build-Depends in debian/control" >&2; exit 1; }
packages+=(
  build-essential ninja-build
  clang libclang-rt-14-dev
  dpkg-dev file lintian autopkgtest appstream libglib2.0-bin man-db xdg-utils
  libfile-mimeinfo-perl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg -s "$p" 2>/dev/null | grep -q '^Status: install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
