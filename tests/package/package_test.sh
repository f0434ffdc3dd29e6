#!/usr/bin/env bash
# The Debian package as a player gets it: built by cpack, installed by dpkg into a fresh root,
# its desktop entry and metadata validated, and the installed programs run from there: the
# version, the headless runner winning level 1 from the installed assets, the game window from
# the desktop entry's command (on a virtual display, when xvfb-run is there).
#   package_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src="$1"
build="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
ok() { echo "ok   $*"; }
bad() {
  echo "FAIL $*"
  fail=1
}

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log"
  bad "cpack"
  exit 1
}
deb=$(ls "$work"/pkg/tubesort_*.deb)
ok "built $(basename "$deb")"
depends=$(dpkg-deb -f "$deb" Depends)
for need in libsdl2-2.0-0 libsdl2-ttf-2.0-0 libpng16-16 libfontconfig1 fonts-dejavu-core; do
  [[ "$depends" == *"$need"* ]] || bad "Depends lacks $need: $depends"
done
ok "Depends: $depends"

# Every dependency is a package apt can install here (a simulation: nothing changes).
if command -v apt-get >/dev/null && apt-cache show libc6 >/dev/null 2>&1; then
  if out=$(apt-get install -s "$deb" 2>&1) && grep -q "^Inst tubesort" <<<"$out"; then
    ok "apt-get install -s $(basename "$deb"): the dependencies resolve"
  else
    bad "apt-get install -s: $out"
  fi
fi

# A fresh root: an empty dpkg database, nothing else. The libraries the package depends on are
# the host's, so dependencies are only recorded, not installed.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
if dpkg --root="$root" --force-not-root --force-depends -i "$deb" >"$work/dpkg.log" 2>&1 &&
  dpkg --root="$root" -s tubesort | grep -q "install ok installed"; then
  ok "dpkg --root installed it"
else
  cat "$work/dpkg.log"
  bad "dpkg install"
  exit 1
fi
bin="$root/usr/bin"

for file in "$bin"/*; do
  if grep -q -F "$src" "$file"; then bad "$(basename "$file") holds the source path $src"; fi
done
ok "no source path in the programs"

desktop="$root/usr/share/applications/com.example.tubesort.desktop"
if command -v desktop-file-validate >/dev/null; then
  out=$(desktop-file-validate "$desktop" 2>&1) && [ -z "$out" ] && ok "desktop-file-validate" || bad "desktop-file-validate: $out"
fi
if command -v appstreamcli >/dev/null; then
  out=$(appstreamcli validate --no-net "$root/usr/share/metainfo/com.example.tubesort.metainfo.xml" 2>&1) &&
    ok "appstreamcli validate --no-net" || bad "appstreamcli: $out"
fi
for size in 16 32 48 64 128 256 512; do
  [ -s "$root/usr/share/icons/hicolor/${size}x${size}/apps/tubesort.png" ] || bad "no ${size}x${size} icon"
done

# Run away from the build tree and with no assets override, so only the installed assets count.
cd "$work"
unset TUBESORT_ASSETS_DIR
for program in tubesort tubesort-headless tubesort-levels; do
  out=$("$bin/$program" --version 2>&1)
  status=$?
  if [ "$status" -eq 0 ] && [[ "$out" == "$program "[0-9]* ]]; then ok "$out"; else bad "$program --version: $status $out"; fi
done

out=$(TUBESORT_LOG=all "$bin/tubesort-headless" --pref EulaAccepted=1 --pref IsTutorialOn=0 \
  "$src/tests/scripts/play_level1.txt" 2>&1)
status=$?
if [ "$status" -eq 0 ] && [[ "$out" == *"Assets: $root/usr/share/tubesort"* ]] &&
  [[ "$(grep -o '"storedLevel":[0-9]*' <<<"$out" | tail -1)" == '"storedLevel":1' ]]; then
  ok "installed runner won level 1 from $root/usr/share/tubesort"
else
  echo "$out" | tail -20
  bad "installed runner on level 1 (status $status)"
fi

# The programs moved away from their assets say where they looked.
mkdir -p "$work/moved"
cp "$bin/tubesort-headless" "$work/moved/"
out=$("$work/moved/tubesort-headless" </dev/null 2>&1)
status=$?
if [ "$status" -eq 2 ] && [[ "$out" == *"$work/moved/assets"* ]] && [[ "$out" == *TUBESORT_ASSETS_DIR* ]]; then
  ok "moved program: exit 2, names where it looked"
else
  bad "moved program: status $status: $out"
fi

# The game from its menu command, on a virtual display: a screenshot of the first screen.
if command -v xvfb-run >/dev/null; then
  exec_line=$(sed -n 's/^Exec=//p' "$desktop")
  mkdir -p "$work/data"
  if PATH="$bin:$PATH" TUBESORT_DATA_DIR="$work/data" SDL_AUDIODRIVER=dummy \
    xvfb-run -a -s "-screen 0 1280x1024x24" sh -c "$exec_line --screenshot '$work/menu.png' --after 2" \
    >"$work/game.log" 2>&1 && [ -s "$work/menu.png" ]; then
    ok "started '$exec_line' from the desktop entry: screenshot $(stat -c %s "$work/menu.png") bytes"
    if [ -n "${TUBESORT_PACKAGE_SCREENSHOT:-}" ]; then cp "$work/menu.png" "$TUBESORT_PACKAGE_SCREENSHOT"; fi
  else
    cat "$work/game.log"
    bad "the desktop entry's command under xvfb-run"
  fi
fi
exit "$fail"
