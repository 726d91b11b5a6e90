#!/usr/bin/env bash
# scripts/play.sh passes its arguments through and opens the test level (until the menu
# exists) only when no scene is named; without a display a run from the menu plays the
# menu demo until the menu has a walkthrough for the bot.
set -euo pipefail
root="$1"
fail=0
check() {  # expected command, then play.sh's arguments
  local expected="$1"
  shift
  local got
  got=$(cd "$root" && HW_PLAY_DRY_RUN=1 DISPLAY="${PLAY_DISPLAY-:0}" WAYLAND_DISPLAY= \
    ./scripts/play.sh "$@")
  if [ "$got" != "$expected" ]; then
    echo "play.sh $*: expected \"$expected\", got \"$got\" (display \"${PLAY_DISPLAY-:0}\")"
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
# Without a display the bot plays headless: the story where there is one.
PLAY_DISPLAY=""
if [ -f "$root/assets/scenes/MainMenu.walk.json" ]; then
  check "build/release/hollow-ward --headless --autoplay --mode touch" --mode touch
elif [ -f "$root/assets/scenes/MainMenu.json" ]; then
  check "build/release/hollow-ward --headless --script scripts/menu-demo.script"
elif [ -f "$root/assets/scenes/Level_1.json" ]; then
  check "build/release/hollow-ward --headless --autoplay --scene Level_1 --mode touch" --mode touch
else
  check "build/release/hollow-ward --headless --autoplay --scene FixtureHouse --mode touch" --mode touch
fi
check "build/release/hollow-ward --headless --autoplay --scene Sandbox" --scene Sandbox
exit $fail
