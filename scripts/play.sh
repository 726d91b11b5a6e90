#!/usr/bin/env bash
# Sets up, builds (Release) and runs the game. Extra arguments go to hollow-ward.
# Without a display it runs the headless demo and says so.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHW_BUILD_TESTS=OFF >/dev/null
cmake --build build/release -j "$(nproc)" --target hollow-ward
args=("$@")
if [ ${#args[@]} -eq 0 ] && [ ! -f assets/scenes/MainMenu.json ]; then
  args=(--scene TestLevel)  # until the menu scene exists, open the test level
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found, running the headless demo (log lines below)"
  exec build/release/hollow-ward --headless --frames 600 "${args[@]}"
fi
exec build/release/hollow-ward "${args[@]}"
