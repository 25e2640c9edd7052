#!/usr/bin/env bash
# Builds the Debian package from a finished build, checks it with lintian, unpacks it into a
# scratch root (dpkg -x: no root rights, no container) and plays a headless run from there,
# screenshot included.
# Usage: install_and_run.sh <build folder>
set -euo pipefail
build=$(cd "$1" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack -G DEB -B "$scratch/out" --config "$build/CPackConfig.cmake" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; exit 1; }
deb=$(find "$scratch/out" -maxdepth 1 -name 'tarvolin_*.deb' | head -n 1)
[[ -n $deb ]] || { echo "no .deb was made"; cat "$scratch/cpack.log"; exit 1; }

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
if grep -q -- '-dev' <<<"$depends"; then echo "a build package is among the dependencies"; exit 1; fi
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 fonts-nanum; do
  grep -q "$lib" <<<"$depends" || { echo "missing dependency $lib"; exit 1; }
done

# Every error and warning fails; the overrides the package ships are the only ones taken.
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning --info "$deb" ||
    { echo "lintian finds errors or warnings in the package"; exit 1; }
  echo "lintian: no errors or warnings"
else
  echo "SKIPPED the lintian check: lintian is not installed (scripts/bootstrap test installs it)"
fi

root="$scratch/root"
dpkg -x "$deb" "$root"
for file in usr/games/tarvolin usr/games/tarvolin-records usr/share/tarvolin/CSV usr/share/tarvolin/Sounds \
            usr/share/applications/tarvolin.desktop usr/share/icons/hicolor/scalable/apps/tarvolin.svg \
            usr/share/man/man6/tarvolin.6.gz usr/share/man/man1/tarvolin-records.1.gz \
            usr/share/doc/tarvolin/copyright usr/share/doc/tarvolin/changelog.Debian.gz; do
  [[ -e "$root/$file" ]] || { echo "the package lacks $file"; exit 1; }
done
# The top changelog entry names the version being packaged.
version=$(dpkg-deb -f "$deb" Version)
zcat "$root/usr/share/doc/tarvolin/changelog.Debian.gz" | head -n 1 | grep -qF "tarvolin ($version)" ||
  { echo "the changelog's top entry is not version $version"; exit 1; }
# The game's man page is made from its --help, so its options show there.
man_text=$(zcat "$root/usr/share/man/man6/tarvolin.6.gz")
for option in --headless --replay --data-dir; do
  grep -qF -- "${option//-/\\-}" <<<"$man_text" || { echo "the game's man page lacks $option"; exit 1; }
done

shot="$scratch/shot.png"
"$root/usr/games/tarvolin" --headless --frames 120 --taps-per-second 8 --window 180x320 \
  --data-dir "$scratch/data" --screenshot "$shot"
[[ -s $shot ]] || { echo "the installed game wrote no screenshot"; exit 1; }
"$root/usr/games/tarvolin-records" --data-dir "$scratch/data" dump >"$scratch/dump.json"
grep -q '"steel"' "$scratch/dump.json" || { echo "the installed records tool shows no save"; exit 1; }
echo "installed and ran from $root"
