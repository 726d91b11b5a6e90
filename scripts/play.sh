#!/usr/bin/env bash
# Sets up, builds (Release) and runs the game. Extra arguments go to hollow-ward.
# Without a display the autoplay bot plays the story headless, its log shown as it goes,
# and the time it took is said at the end; until the menu has a walkthrough for the bot,
# a run from the menu plays the scripted menu demo (scripts/menu-demo.script) instead.
# HW_PLAY_DRY_RUN=1 prints the command it would run instead (no set-up, no build).
set -euo pipefail
cd "$(dirname "$0")/.."
dry="${HW_PLAY_DRY_RUN:-}"
if [ -z "$dry" ]; then
  ./scripts/setup.sh
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHW_BUILD_TESTS=OFF >/dev/null
  cmake --build build/release -j "$(nproc)" --target hollow-ward
fi
args=("$@")
scene_given=""
script_given=""
for a in "${args[@]}"; do
  case "$a" in
    --scene | --scene-file | --validate | --help | -h) scene_given=1 ;;
    --script) script_given=1 ;;
  esac
done
headless=""
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then headless=1; fi
if [ -z "$scene_given" ] && [ ! -f assets/scenes/MainMenu.json ]; then
  # Until the menu scene exists: in a window the test level; headless, the story from its
  # first level, or the fixture house while there are no levels.
  if [ -z "$headless" ]; then
    args=(--scene TestLevel "${args[@]}")
  elif [ -f assets/scenes/Level_1.json ]; then
    args=(--scene Level_1 "${args[@]}")
  else
    args=(--scene FixtureHouse "${args[@]}")
  fi
fi
cmd=(build/release/hollow-ward)
demo=""
if [ -n "$headless" ] && [ -z "$scene_given" ] && [ -z "$script_given" ] &&
  [ -f assets/scenes/MainMenu.json ] && [ ! -f assets/scenes/MainMenu.walk.json ]; then
  demo=1
  cmd+=(--headless --script scripts/menu-demo.script)
elif [ -n "$headless" ]; then
  cmd+=(--headless --autoplay)
fi
cmd+=("${args[@]}")
if [ -n "$dry" ]; then
  printf '%s\n' "${cmd[*]}"
  exit 0
fi
if [ -z "$headless" ]; then
  exec "${cmd[@]}"
fi
if [ -n "$demo" ]; then
  echo "play: no display found: the menu demo plays headless (its narration and the game's log below)"
  exec "${cmd[@]}"
fi
echo "play: no display found: the autoplay bot plays headless (the game's log below)"
start=$(date +%s.%N)
status=0
"${cmd[@]}" || status=$?
end=$(date +%s.%N)
awk -v s="$start" -v e="$end" -v rc="$status" \
  'BEGIN { printf "play: the bot played for %.1f s of wall time (status %d)\n", e - s, rc }'
exit "$status"
