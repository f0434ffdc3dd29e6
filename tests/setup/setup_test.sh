#!/usr/bin/env bash
# scripts/setup on a machine it cannot change: what it says and how it exits.
set -uo pipefail
setup="$1/scripts/setup"
fail=0
check() {  # name, expected status, expected text, command...
  local name="$1" want="$2" text="$3"
  shift 3
  local out status
  out=$("$@" 2>&1)
  status=$?
  if [ "$status" -ne "$want" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL $name: status $status (want $want), output:"
    echo "$out"
    fail=1
  else
    echo "ok   $name"
  fi
}

# A non-root user on a machine without sudo: a fake `id` and a PATH with no sudo on it.
bin=$(mktemp -d)
trap 'rm -rf "$bin"' EXIT
for tool in bash grep dpkg-query sed date apt-get; do
  if command -v "$tool" >/dev/null; then ln -s "$(command -v "$tool")" "$bin/$tool"; fi
done
printf '#!/bin/sh\necho 1000\n' >"$bin/id"
chmod +x "$bin/id"

check "nothing missing: silent" 0 "" bash "$setup" play
check "bad argument" 2 "usage: scripts/setup" bash "$setup" everything
check "no sudo: says what to run" 1 "as root, run:  apt-get update && apt-get install --no-install-recommends libcli11-dev" \
  env PATH="$bin" TUBESORT_SETUP_ASSUME_MISSING="libcli11-dev" "$bin/bash" "$setup" play
check "play leaves the test tools out" 0 $'packages missing: libpng-dev\n' \
  env TUBESORT_SETUP_ASSUME_MISSING="libpng-dev xvfb" bash "$setup" --dry-run play
check "test adds them" 0 "packages missing: libpng-dev xvfb" \
  env TUBESORT_SETUP_ASSUME_MISSING="libpng-dev xvfb" bash "$setup" --dry-run test
check "web wants only the web page's toolchain" 0 $'packages missing: wasi-libc\n' \
  env TUBESORT_SETUP_ASSUME_MISSING="wasi-libc libpng-dev" bash "$setup" --dry-run web
exit $fail
