# Installs Debian packages that are missing (sourced, not run).
#   install_missing PACKAGE...   installs those not yet installed, through sudo when not root
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "ok installed"; }

install_missing() {
  missing=""
  for p in "$@"; do installed "$p" || missing="$missing $p"; done
  [ -n "$missing" ] || return 0
  if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
  echo "Installing:$missing"
  $sudo apt-get update -qq
  if ! DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing; then
    # An install that was interrupted leaves dpkg asking to be finished first.
    echo "Finishing an interrupted install, then trying again"
    DEBIAN_FRONTEND=noninteractive $sudo dpkg --configure -a
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q $missing
  fi
}
