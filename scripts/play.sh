#!/usr/bin/env bash
# Sets up, builds (Release) and runs the game. Extra arguments go to hollow-ward.
# Without a display it runs the headless demo and says so.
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
for a in "${args[@]}"; do
  case "$a" in --scene | --scene-file | --validate | --help | -h) scene_given=1 ;; esac
done
if [ -z "$scene_given" ] && [ ! -f assets/scenes/MainMenu.json ]; then
  args=(--scene TestLevel "${args[@]}")  # until the menu scene exists, open the test level
fi
cmd=(build/release/hollow-ward)
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found, running the headless demo (log lines below)"
  cmd+=(--headless --frames 600)
fi
cmd+=("${args[@]}")
if [ -n "$dry" ]; then
  printf '%s\n' "${cmd[*]}"
  exit 0
fi
exec "${cmd[@]}"
