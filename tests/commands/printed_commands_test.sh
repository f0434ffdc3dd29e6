#!/usr/bin/env bash
# The commands the README and the programs print, run as pasted: from a scratch copy of the
# source folder (its build folder linked in), with a scratch home, so nothing of the checkout
# or the user's files changes. Windowed ones run on a virtual display when xvfb-run is there.
#   printed_commands_test.sh SOURCE_DIR BUILD_DIR
set -uo pipefail
src="$1"
build="$2"
preset=$(basename "$build")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
ok() { echo "ok   $*"; }
bad() {
  echo "FAIL $*"
  fail=1
}

tree="$work/tree"
mkdir -p "$tree/build"
ln -s "$build" "$tree/build/$preset"
ln -s "$src/scripts" "$tree/scripts"
ln -s "$src/tests" "$tree/tests"
ln -s "$src/assets" "$tree/assets"
cp -r "$src/docs" "$tree/docs"
export HOME="$work/home" SDL_AUDIODRIVER=dummy
unset XDG_DATA_HOME TUBESORT_DATA_DIR TUBESORT_ASSETS_DIR
mkdir -p "$HOME"
cd "$tree"
have_x=0
if command -v xvfb-run >/dev/null; then have_x=1; fi
windowed() { timeout 60 xvfb-run -a -s "-screen 0 1280x1024x24" "$@"; }

# A README command, checked to be in the README word for word, then run.
readme() {
  if ! grep -q -F -- "$1" "$src/README.md"; then
    bad "the README no longer holds: $1"
    return 1
  fi
}

# What `make play` prints without a display, and each command it suggests.
hint=$(env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER bash scripts/play "./build/$preset/tubesort" 2>&1)
status=$?
[ "$status" -eq 1 ] && ok "scripts/play without a display: status 1" || bad "scripts/play status $status"
runner_line=$(grep -o 'play:   .*tubesort-headless[^(]*' <<<"$hint" | sed 's/^play:   //; s/ *$//')
typed=$(grep -o 'then type[^)]*' <<<"$hint" | sed 's/^then type[^:]*: //')
if [ -z "$runner_line" ] || [ -z "$typed" ]; then
  bad "no runner hint in: $hint"
else
  out=$(sed 's/, /\n/g' <<<"$typed" | bash -c "$runner_line" 2>&1)
  status=$?
  if [ "$status" -eq 0 ] && [[ "$out" != *"error:"* ]] && [[ "$out" == *'"screen":"game"'* ]] &&
    [[ "$out" == *'"selected":1'* ]]; then
    ok "hint: $runner_line, then $typed"
  else
    bad "hint: $runner_line, then $typed: status $status: $out"
  fi
fi
if [ "$have_x" -eq 1 ]; then
  xvfb_line=$(grep -o 'xvfb-run .*' <<<"$hint")
  if (eval "timeout 60 $xvfb_line") >"$work/x.log" 2>&1 && [ -s shot.png ]; then ok "hint: $xvfb_line"; else bad "hint: $xvfb_line: $(cat "$work/x.log")"; fi
fi

# The README's own command lines.
run() {  # expected status, command
  local want="$1" cmd="$2"
  readme "$cmd" || return
  out=$(bash -c "$cmd" 2>&1)
  status=$?
  if [ "$status" -eq "$want" ]; then ok "$cmd"; else bad "$cmd: status $status (want $want): $out"; fi
}
run 0 "build/$preset/tubesort-levels generate --count 20 --seed 7 --min-tubes 5 --max-tubes 9 --out my_levels.json"
run 0 "build/$preset/tubesort-headless --pref EulaAccepted=1 --pref IsTutorialOn=0 tests/scripts/play_level1.txt"
run 0 "build/$preset/tubesort-ratingplot docs/level-ratings.txt docs/level-ratings.png"
if [ "$have_x" -eq 1 ]; then
  # The game runs until closed: three seconds of it count.
  cmd="build/$preset/tubesort --catalogue my_levels.json"
  if readme "$cmd"; then
    windowed timeout 3 bash -c "$cmd" >"$work/g.log" 2>&1
    status=$?
    if [ "$status" -eq 124 ] && ! grep -q -i "error\|warning" "$work/g.log"; then ok "$cmd"; else bad "$cmd: status $status: $(cat "$work/g.log")"; fi
  fi
  # The level writer's two lines: five new levels written to the folder.
  setup_line="mkdir -p writer-data && echo '{\"EulaAccepted\": 1, \"IsTutorialOn\": 0}' > writer-data/prefs.json"
  cmd="build/$preset/tubesort --data-dir writer-data --level-writer 1005"
  if readme "$setup_line" && readme "$cmd"; then
    out=$(windowed timeout 60 bash -c "$setup_line && $cmd" 2>&1)
    if grep -q "the level writer wrote 1005 levels" <<<"$out"; then ok "$cmd"; else bad "$cmd: $out"; fi
  fi
  # Without a sound card: one line says so, not alsa-lib's own.
  windowed env -u SDL_AUDIODRIVER "build/$preset/tubesort" --seconds 1 >"$work/a.log" 2>&1
  if grep -q "^ALSA lib" "$work/a.log" || [ "$(grep -c . "$work/a.log")" -gt 1 ]; then
    bad "the game's start without sound: $(cat "$work/a.log")"
  else
    ok "the game's start without sound: $(cat "$work/a.log")"
  fi
  # The key flight replay: its header's lines, as they stand.
  block=$(sed -n 's/^#   //p' docs/scripts/key_flight.txt)
  rm -f docs/screenshots/key_flight.png
  if windowed bash -ec "$block" >"$work/k.log" 2>&1 && [ -s docs/screenshots/key_flight.png ]; then
    ok "docs/scripts/key_flight.txt as its header runs it"
    if [ -n "${TUBESORT_KEEP_KEY_FLIGHT:-}" ]; then cp docs/screenshots/key_flight.png "$TUBESORT_KEEP_KEY_FLIGHT"; fi
  else
    bad "docs/scripts/key_flight.txt: $(cat "$work/k.log")"
  fi
fi
exit "$fail"
