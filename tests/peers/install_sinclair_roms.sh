#!/bin/sh
# Installs Debian's spectrum-roms (the Sinclair ROMs, in the non-free
# section) for the real-ROM checks, without changing the system's apt
# configuration: apt reads a copy of the system's own sources with non-free
# added, into package lists of its own, for this one install. It never
# fails the test command: when that archive cannot be reached, the runs on
# the Sinclair ROMs are skipped, and this says so. SUDO is the command that
# makes apt root (empty for root).
set -u
SUDO=${SUDO:-}
if dpkg -s spectrum-roms >/dev/null 2>&1 && [ -z "${FORCE:-}" ]; then exit 0; fi
if ! command -v apt-get >/dev/null 2>&1; then
  echo "note: no apt-get here: the real-ROM runs on the Sinclair ROMs will be skipped"
  exit 0
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/brimvex-roms.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/parts" "$work/lists/partial"
count=0
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] || continue
  count=$((count + 1))
  # One-line sources: non-free added to every deb line without it.
  sed -E '/^[[:space:]]*deb[[:space:]]/ { / non-free([[:space:]]|$)/! s/[[:space:]]*$/ non-free/ }' "$file" \
    >"$work/parts/$count.list"
done
for file in /etc/apt/sources.list.d/*.sources; do
  [ -f "$file" ] || continue
  count=$((count + 1))
  # deb822 sources: non-free added to every Components line without it.
  sed -E '/^Components:/ { / non-free([[:space:]]|$)/! s/[[:space:]]*$/ non-free/ }' "$file" \
    >"$work/parts/$count.sources"
done
set -- -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$work/parts" \
  -o Dir::State::Lists="$work/lists" -o DPkg::Lock::Timeout=300
echo "Installing: spectrum-roms (non-free)"
if $SUDO env DEBIAN_FRONTEND=noninteractive apt-get "$@" update -q >"$work/log" 2>&1 &&
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get "$@" install -y -q --no-install-recommends spectrum-roms \
    >>"$work/log" 2>&1; then
  exit 0
fi
echo "note: spectrum-roms could not be installed (the non-free archive is not reachable?):" \
  "the real-ROM runs on the Sinclair ROMs will be skipped"
tail -n 3 "$work/log"
exit 0
