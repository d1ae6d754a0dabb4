#!/usr/bin/env bash
# ./velmora PROGRAM runs an up-to-date build in a checkout that cannot be
# written. The checkout is made read-only in a mount namespace of this test's
# own, so nothing else sees it; where that cannot be done the test is skipped.
set -euo pipefail
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unshare -m true 2>/dev/null || { echo "cannot make a mount namespace here (needs root)"; exit 77; }

# Up to date as a checkout is once built and then mounted read-only: the
# build tool's last bookkeeping after a compile (its dependency lists) done.
cmake --build "$root/build/release" --target globe >/dev/null

unshare -m bash -c '
  root=$1 out=$2
  mount --bind "$root" "$root" && mount -o remount,bind,ro "$root" || exit 77
  if touch "$root/.write-probe" 2>/dev/null; then rm -f "$root/.write-probe"; exit 3; fi
  cd "$root"
  status=0
  VELMORA_VIDEO=headless VELMORA_FPS=0 VELMORA_FRAMES=3 ./velmora globe >"$out/out" 2>"$out/err" </dev/null || status=$?
  echo "$status" >"$out/status"
' _ "$root" "$scratch" || { status=$?; [ "$status" -eq 77 ] && exit 77; echo "FAIL: the checkout stayed writable"; exit 1; }

status=$(cat "$scratch/status")
if [ "$status" -ne 0 ] || [ -s "$scratch/err" ]; then
  echo "FAIL: status $status, stderr: $(cat "$scratch/err")"
  exit 1
fi
echo "read-only checkout: 1 passed, 0 failed"
