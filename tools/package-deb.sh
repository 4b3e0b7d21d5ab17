#!/usr/bin/env bash
# Makes the Debian package with CPack from the build with Debian's flags
# (tools/build-debian-flags.sh: hardened, stripped when packed) and shows
# its control fields and contents: build/debian-flags/vantorel_<version>_<arch>.deb.
#   bash tools/package-deb.sh            build and package
#   bash tools/package-deb.sh --check    then package once more, later and with the
#                                        build's files touched, and require the same
#                                        bytes; and require lintian to find nothing
#                                        that README.md does not justify
# The Maintainer is the last commit's author unless VANTOREL_PACKAGE_MAINTAINER
# names one ("Name <address>").
set -euo pipefail
cd "$(dirname "$0")/.."
check=false
case "${1:-}" in
  --check) check=true ;;
  "") ;;
  *) echo "usage: $0 [--check]" >&2; exit 2 ;;
esac

build=build/debian-flags
bash tools/build-debian-flags.sh

# Packs into the folder $1, quietly unless CPack fails; prints the package's
# path. CPack gives the members of the .deb the modes of the files it made,
# so the umask is Debian's.
pack() {
  local out=$1 log=$1/cpack.log
  umask 022
  rm -rf "$out" && mkdir -p "$out"
  (cd "$build" && cpack -G DEB -B "$PWD/../../$out") >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
  ls "$out"/vantorel_*.deb
}

deb=$(pack "$build/package")
cp "$deb" "$build/"
deb=$build/$(basename "$deb")
dpkg-deb --field "$deb"
dpkg-deb --contents "$deb"
sha256sum "$deb"

if $check; then
  sleep 1
  touch "$build"/bin/* "$build"/packaged/*
  again=$(pack "$build/package-again")
  if ! cmp -s "$deb" "$again"; then
    echo "package-deb: two packages of one build differ: $deb $again" >&2
    exit 1
  fi
  echo "package-deb: packed twice, the same bytes"

  # Every tag lintian reports at error or warning level fails; an
  # informational or pedantic one only when README.md does not name it.
  report=$build/lintian.txt
  lintian -i -I --pedantic "$deb" >"$report" 2>/dev/null || true
  failed=false
  while read -r level tag; do
    case "$level" in
      E | W) failed=true ;;
      *) grep -q "\`$tag" README.md || failed=true ;;
    esac
  done < <(sed -n 's/^\([EWIPX]\): vantorel[^:]*: \([^ ]*\).*/\1 \2/p' "$report" | sort -u)
  grep '^[EWIPX]:' "$report" || true
  if $failed; then
    echo "package-deb: lintian reports a tag that README.md does not justify: $report" >&2
    exit 1
  fi
  echo "package-deb: lintian reports only what README.md justifies"
fi
echo "$deb"
