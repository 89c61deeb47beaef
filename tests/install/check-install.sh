#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks it as a desktop would see it: the installed
# game starts from another folder on its installed data alone, QUILLO_DATA_DIR still wins, the
# desktop entry and the AppStream metainfo validate, and the icon exists in every size it claims.
#   check-install.sh CMAKE BUILD_DIR
set -euo pipefail
cmake_bin=$1
build=$2

prefix=$(mktemp -d)
elsewhere=$(mktemp -d)
trap 'rm -rf "$prefix" "$elsewhere"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

"$cmake_bin" --install "$build" --prefix "$prefix" >/dev/null

for f in bin/quillo bin/quillo-level share/quillo/catalogue.json share/quillo/config.json \
         share/applications/game.quillo.quillo.desktop share/metainfo/game.quillo.quillo.metainfo.xml; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done

# From a folder unrelated to the build or the source tree, with nothing pointing at the data.
cd "$elsewhere"
out=$(env -u QUILLO_DATA_DIR SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
      "$prefix/bin/quillo" --headless --frames 60 --data-dir "$elsewhere/save" --stats "$elsewhere/stats.json" 2>&1) \
  || fail "the installed game failed: $out"
grep -qF "data assets from $prefix/share/quillo" <<<"$out" || fail "the installed game did not read its installed data: $out"
grep -q '"levelIndex": 0' "$elsewhere/stats.json" || fail "no level was loaded: $(cat "$elsewhere/stats.json")"

# The environment variable still comes first.
cp -r "$prefix/share/quillo" "$elsewhere/data-copy"
out=$(QUILLO_DATA_DIR="$elsewhere/data-copy" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
      "$prefix/bin/quillo" --headless --frames 5 --data-dir "$elsewhere/save" 2>&1) || fail "the game failed: $out"
grep -qF "data assets from $elsewhere/data-copy" <<<"$out" || fail "QUILLO_DATA_DIR was not used first: $out"

desktop-file-validate "$prefix/share/applications/game.quillo.quillo.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/game.quillo.quillo.metainfo.xml" >/dev/null \
  || fail "metainfo: $(appstreamcli validate --no-net "$prefix/share/metainfo/game.quillo.quillo.metainfo.xml")"

# Every size folder holds a PNG of exactly that size (width and height from the IHDR chunk).
sizes=0
for dir in "$prefix"/share/icons/hicolor/*x*; do
  n=${dir##*/}; n=${n%%x*}
  png="$dir/apps/quillo.png"
  [ -f "$png" ] || fail "no icon in $dir"
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$png")
  w=$(( (w0 << 24) | (w1 << 16) | (w2 << 8) | w3 )); h=$(( (h0 << 24) | (h1 << 16) | (h2 << 8) | h3 ))
  [ "$w" = "$n" ] && [ "$h" = "$n" ] || fail "$png is ${w}x${h}, not ${n}x${n}"
  sizes=$((sizes + 1))
done
[ "$sizes" -ge 4 ] || fail "only $sizes icon sizes installed"
echo "install check: passed ($sizes icon sizes)"
