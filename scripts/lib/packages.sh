# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the scripts that install what they need. Source it, then:
#   install_missing PACKAGE...
# installs with apt-get (through sudo when not root) those of the Debian packages named that are
# not installed yet, and nothing when all are (PACKAGE:ARCH for another architecture's);
#   add_architecture ARCH
# lets dpkg install packages of another architecture (its lists come with install_missing's
# update).

install_missing() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  # Another of these scripts may be installing at the same moment: wait for its lock.
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
}

add_architecture() {
  dpkg --print-foreign-architectures | grep -qx "$1" && return 0
  echo "Adding the package architecture $1"
  if [ "$(id -u)" -ne 0 ]; then sudo dpkg --add-architecture "$1"; else dpkg --add-architecture "$1"; fi
}
