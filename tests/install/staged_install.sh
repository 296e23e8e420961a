#!/bin/sh
# Installs a build into a fresh prefix and starts the installed game: it brings its menu entry and icon,
# leaves the asset generators behind, finds the installed assets (not the source tree's) and they pass
# the asset check.
# usage: staged_install.sh CMAKE BUILD_DIR STAGE_DIR
set -eu
cmake=$1 build=$2 stage=$3
rm -rf "$stage"
"$cmake" --install "$build" --prefix "$stage" >/dev/null
for f in bin/tumbleward share/applications/tumbleward.desktop share/icons/hicolor/scalable/apps/tumbleward.svg \
         share/tumbleward/assets/build.json; do
  [ -f "$stage/$f" ] || { echo "not installed: $f"; exit 1; }
done
# The menu entry starts the installed binary and shows the installed icon.
grep -qx 'Exec=tumbleward' "$stage/share/applications/tumbleward.desktop" || { echo "Exec does not name bin/tumbleward"; exit 1; }
grep -qx 'Icon=tumbleward' "$stage/share/applications/tumbleward.desktop" || { echo "Icon does not name the icon"; exit 1; }
generators=$(find "$stage/share/tumbleward" -name '*.py' -o -name '*.sh' -o -name '*.md')
[ -z "$generators" ] || { echo "installed with the assets: $generators"; exit 1; }

cd "$stage"
unset TW_ASSETS
"$stage/bin/tumbleward" --check-assets
printf 'frames 30\nexpect log Assets: %s/share/tumbleward/assets\n' "$stage" > "$stage/run.tws"
SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$stage/bin/tumbleward" --headless --script "$stage/run.tws" \
  --data-dir "$stage/data"
