#!/usr/bin/env bash
# scripts/play.sh passes its arguments through and opens the test level (until the menu
# exists) only when no scene is named.
set -euo pipefail
root="$1"
fail=0
check() {  # expected command, then play.sh's arguments
  local expected="$1"
  shift
  local got
  got=$(cd "$root" && HW_PLAY_DRY_RUN=1 DISPLAY=:0 WAYLAND_DISPLAY= ./scripts/play.sh "$@")
  if [ "$got" != "$expected" ]; then
    echo "play.sh $*: expected \"$expected\", got \"$got\""
    fail=1
  fi
}
if [ -f "$root/assets/scenes/MainMenu.json" ]; then
  check "build/release/hollow-ward --frames 5" --frames 5
else
  check "build/release/hollow-ward --scene TestLevel"
  check "build/release/hollow-ward --scene TestLevel --mode vr --frames 5" --mode vr --frames 5
fi
check "build/release/hollow-ward --scene Sandbox --fps 30" --scene Sandbox --fps 30
check "build/release/hollow-ward --scene-file a.json" --scene-file a.json
check "build/release/hollow-ward --validate" --validate
exit $fail
