#!/usr/bin/env bash
# Reminders reach a real notification server: the game runs in a window on a virtual display,
# on a private session bus with dunst answering it. Leaving the game shows the reminder when it
# is due; coming back closes it, and cancels one not yet due. Then with a desktop scheduler (a
# stand-in systemd-run and systemctl that keep a timer as a sleeping job): quitting leaves the
# reminder, which arrives after the game has gone, and a reminder cancelled by coming back never
# arrives.
#   reminder_test.sh GAME_BINARY
# Re-runs itself under dbus-run-session and xvfb-run.
set -uo pipefail
game="$1"
for tool in dbus-run-session dunst dunstctl xvfb-run notify-send; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing (scripts/setup test installs it)"
    exit 1
  fi
done
if [ -z "${TUBESORT_REMINDER_TEST_INSIDE:-}" ]; then
  export TUBESORT_REMINDER_TEST_INSIDE=1
  exec dbus-run-session -- xvfb-run -a -s "-screen 0 640x960x24" bash "$0" "$@"
fi

work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT
fail=0
say() { echo "$@"; }
check() {  # name, condition...
  local name="$1"
  shift
  if "$@"; then say "ok   $name"; else say "FAIL $name"; fail=1; fi
}

# dunst runs a script for every notification it receives: the record of what arrived.
cat >"$work/record.sh" <<EOF
#!/bin/sh
echo "\$1|\$2|\$3" >>"$work/arrived"
EOF
chmod +x "$work/record.sh"
cat >"$work/dunstrc" <<EOF
[global]
    timeout = 0
[record]
    appname = "*"
    script = $work/record.sh
EOF
touch "$work/arrived"
dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
for _ in $(seq 50); do dunstctl count displayed >/dev/null 2>&1 && break; sleep 0.1; done

arrived() { grep -c "^tubesort|" "$work/arrived"; }
run_game() {  # data folder, script text, extra PATH, preferences, reminder delay (s)
  mkdir -p "$1"
  local prefs='{"EulaAccepted": 1, "IsTutorialOn": 0}'
  [ -n "${4:-}" ] && prefs="$4"
  printf '%s' "$prefs" >"$1/prefs.json"
  printf '{"notifications": {"delay_seconds": %s}}' "${5:-1}" >"$1/services.json"
  printf '%s\n' "$2" >"$1/script.txt"
  PATH="${3:+$3:}$PATH" TUBESORT_LOG=all timeout 60 "$game" --data-dir "$1" --software --size 270x480 \
    --script "$1/script.txt" >"$1/out.log" 2>&1
}

# 1. No user systemd: the game keeps the timer.
run_game "$work/own" "wait 1
pause
wait 2.5
resume
wait 0.3
pause
wait 0.3
resume
wait 1.7
quit"
check "the game ran its script" grep -q "a reminder is kept in the game" "$work/own/out.log"
check "the reminder arrived once (the second was cancelled before it was due)" test "$(arrived)" -eq 1
check "the reminder is one of the game's texts" grep -q "^tubesort|.\+|.\+" "$work/arrived"
check "coming back closed it" test "$(dunstctl count displayed)" -eq 0

# 2. A desktop scheduler: a stand-in systemd-run keeps the timer as a job that outlives the game.
bin="$work/bin"
mkdir -p "$bin"
cat >"$bin/systemctl" <<'EOF'
#!/bin/bash
# systemctl --user show-environment | stop UNIT.timer UNIT.service
[ "$1" = "--user" ] || exit 1
case "$2" in
  show-environment) exit 0 ;;
  stop) for u in "${@:3}"; do f="$FAKE_SYSTEMD/${u%.*}.pid"; [ -f "$f" ] && kill "$(cat "$f")" 2>/dev/null; rm -f "$f"; done; exit 0 ;;
esac
exit 1
EOF
cat >"$bin/systemd-run" <<'EOF'
#!/bin/bash
# systemd-run --user ... --unit=NAME --on-active=Ns ... COMMAND...: COMMAND N s later.
unit="" delay=0
while [ $# -gt 0 ] && [ "${1#--}" != "$1" ]; do
  case "$1" in
    --unit=*) unit="${1#--unit=}" ;;
    --on-active=*) delay="${1#--on-active=}"; delay="${delay%s}" ;;
    --setenv=*) export "${1#--setenv=}" ;;
  esac
  shift
done
echo "systemd-run $unit in ${delay}s: $*" >>"$FAKE_SYSTEMD/calls"
( sleep "$delay"; exec "$@" ) >/dev/null 2>&1 &
echo $! >"$FAKE_SYSTEMD/$unit.pid"
EOF
chmod +x "$bin/systemctl" "$bin/systemd-run"
export FAKE_SYSTEMD="$work"
before=$(arrived)
run_game "$work/timer" "wait 1
pause
quit" "$bin" "" 2
check "the scheduler took the reminder" grep -q "systemd-run tubesort-reminder in 2s: notify-send" "$work/calls"
check "nothing before it is due" test "$(arrived)" -eq "$before"
sleep 3
check "it arrived after the game had quit" test "$(arrived)" -eq $((before + 1))
run_game "$work/back" "wait 1
pause
wait 0.3
resume
wait 1.7
quit" "$bin"
check "a reminder cancelled by coming back never arrives" test "$(arrived)" -eq $((before + 1))
# A quit leaves one due in 3 s; starting again (reminders switched off, so that run's own quit
# sets none) is coming back and cancels it.
run_game "$work/leave" "wait 0.5
quit" "$bin" "" 3
run_game "$work/again" "wait 3.5
quit" "$bin" '{"EulaAccepted": 1, "IsTutorialOn": 0, "NotificationsOn": 0}'
check "starting the game again cancelled the reminder of the last quit" test "$(arrived)" -eq $((before + 1))
sed 's/^/received by dunst: /' "$work/arrived"
exit $fail
