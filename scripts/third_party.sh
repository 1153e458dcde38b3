# The Windows build's library sources: the submodules under third_party/ (sourced, not run).
#   third_party_mirrors    prints the folder of local mirror repositories, if there is one:
#                          $RONDIVALE_THIRD_PARTY, else ../shared/third_party beside the project,
#                          else beside the tp_origin remote when that is a folder on this machine
#   third_party_ready      true when every submodule is checked out at its pinned commit
#   third_party_available  true when the sources are here or a mirror folder was found
#   third_party_fetch      checks the submodules out: from upstream when it answers quickly,
#                          else from the mirrors (git's url.<mirror>.insteadOf=<upstream>)
# Call them from the project's root folder.
tp_upstream_timeout=15      # s: one quick look at an upstream host before falling back

third_party_mirrors() {
  for tp_dir in "${RONDIVALE_THIRD_PARTY:-}" ../shared/third_party; do
    [ -n "$tp_dir" ] && [ -d "$tp_dir" ] && { (cd "$tp_dir" && pwd); return 0; }
  done
  tp_origin=$(git config --get remote.origin.url 2>/dev/null) || return 1
  case "$tp_origin" in
    file://*) tp_origin=${tp_origin#file://} ;;
    /*) ;;
    *) return 1 ;;
  esac
  [ -d "$tp_origin/../shared/third_party" ] || return 1
  (cd "$tp_origin/../shared/third_party" && pwd)
}

third_party_ready() {
  [ -f .gitmodules ] || return 1
  # A leading "-" marks a submodule not checked out, "+" one at another commit.
  tp_status=$(git submodule status 2>/dev/null) || return 1
  [ -n "$tp_status" ] && ! printf '%s\n' "$tp_status" | grep -q '^[-+U]'
}

third_party_available() { third_party_ready || third_party_mirrors >/dev/null; }

third_party_fetch() {
  third_party_ready && return 0
  git submodule init -q
  tp_first=$(git config -f .gitmodules --get-regexp '^submodule\..*\.url$' | head -n 1 | cut -d' ' -f2)
  if GIT_TERMINAL_PROMPT=0 timeout "$tp_upstream_timeout" git ls-remote "$tp_first" HEAD >/dev/null 2>&1; then
    echo "Fetching the library sources from upstream"
    git submodule update --init
    return
  fi
  tp_mirrors=$(third_party_mirrors) || {
    echo "The library sources cannot be fetched: upstream does not answer and no local mirrors" \
         "were found (set RONDIVALE_THIRD_PARTY to their folder)" >&2
    return 1
  }
  echo "Upstream does not answer: fetching the library sources from $tp_mirrors"
  # Each upstream address stands for the mirror named like its submodule's folder.
  set -- -c protocol.file.allow=always
  for tp_key in $(git config -f .gitmodules --name-only --get-regexp '^submodule\..*\.url$'); do
    tp_path=$(git config -f .gitmodules --get "${tp_key%.url}.path")
    tp_url=$(git config -f .gitmodules --get "$tp_key")
    set -- "$@" -c "url.$tp_mirrors/${tp_path##*/}.git.insteadOf=$tp_url"
  done
  git "$@" submodule update --init
}
