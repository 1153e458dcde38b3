# The Windows build's library sources: the submodules under third_party/ (sourced, not run).
#   third_party_mirrors    prints the folder of local mirror repositories, if there is one:
#                          $RONDIVALE_THIRD_PARTY, else ../shared/third_party beside the project,
#                          else beside the origin remote when that is a folder on this machine
#   third_party_ready      true when every submodule is checked out at its pinned commit
#   third_party_available  true when the sources are here or a mirror folder was found
#   third_party_fetch      checks the submodules out: from upstream when it answers quickly,
#                          else from the mirrors (git's url.<mirror>.insteadOf=<upstream>)
# Call them from the project's root folder.
upstream_timeout=15      # s: one quick look at an upstream host before falling back

third_party_mirrors() {
  for dir in "${RONDIVALE_THIRD_PARTY:-}" ../shared/third_party; do
    [ -n "$dir" ] && [ -d "$dir" ] && { (cd "$dir" && pwd); return 0; }
  done
  origin=$(git config --get remote.origin.url 2>/dev/null) || return 1
  case "$origin" in
    file://*) origin=${origin#file://} ;;
    /*) ;;
    *) return 1 ;;
  esac
  [ -d "$origin/../shared/third_party" ] || return 1
  (cd "$origin/../shared/third_party" && pwd)
}

third_party_ready() {
  [ -f .gitmodules ] || return 1
  # A leading "-" marks a submodule not checked out, "+" one at another commit.
  status=$(git submodule status 2>/dev/null) || return 1
  [ -n "$status" ] && ! printf '%s\n' "$status" | grep -q '^[-+U]'
}

third_party_available() { third_party_ready || third_party_mirrors >/dev/null; }

third_party_fetch() {
  third_party_ready && return 0
  git submodule init -q
  first=$(git config -f .gitmodules --get-regexp '^submodule\..*\.url$' | head -n 1 | cut -d' ' -f2)
  if GIT_TERMINAL_PROMPT=0 timeout "$upstream_timeout" git ls-remote "$first" HEAD >/dev/null 2>&1; then
    echo "Fetching the library sources from upstream"
    git submodule update --init
    return
  fi
  mirrors=$(third_party_mirrors) || {
    echo "The library sources cannot be fetched: upstream does not answer and no local mirrors" \
         "were found (set RONDIVALE_THIRD_PARTY to their folder)" >&2
    return 1
  }
  echo "Upstream does not answer: fetching the library sources from $mirrors"
  # Each upstream address stands for the mirror named like its submodule's folder.
  set -- -c protocol.file.allow=always
  for key in $(git config -f .gitmodules --name-only --get-regexp '^submodule\..*\.url$'); do
    path=$(git config -f .gitmodules --get "${key%.url}.path")
    url=$(git config -f .gitmodules --get "$key")
    set -- "$@" -c "url.$mirrors/${path##*/}.git.insteadOf=$url"
  done
  git "$@" submodule update --init
}
