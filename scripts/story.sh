#!/usr/bin/env bash
# The whole story played by the autoplay bot, headless, in each input mode named (all six
# when none is): from the mode's menu scene where it has a walkthrough, else (and in the
# developer mode, which has no menu) from Level_1,
# checking that stages 1 to 27 come in order. Prints each mode's result and time.
#   ./scripts/story.sh                 # every mode
#   ./scripts/story.sh touch vr        # some
# HW_STORY_BUILD=DIR takes a built hollow-ward from DIR instead of building build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
modes=("$@")
if [ ${#modes[@]} -eq 0 ]; then modes=(developer touch vr vr-touch vr-gamepad headset); fi
build="${HW_STORY_BUILD:-}"
if [ -z "$build" ]; then
  ./scripts/setup.sh
  cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release -DHW_BUILD_TESTS=OFF >/dev/null
  cmake --build build/release -j "$(nproc)" --target hollow-ward
  build=build/release
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for mode in "${modes[@]}"; do
  args=(--headless --autoplay --data-dir "$work/$mode")
  # The mode's menu scene, where it has a walkthrough; else the story's first level.
  menu=MainMenu
  [ "$mode" = headset ] && menu=Oculus_MainMenu
  if [ "$mode" = developer ]; then
    args+=(--scene Level_1)
  else
    args+=(--mode "$mode")
    [ -f "assets/scenes/$menu.walk.json" ] || args+=(--scene Level_1)
  fi
  start=$(date +%s.%N)
  status=0
  "$build/hollow-ward" "${args[@]}" >"$work/$mode.log" 2>"$work/$mode.err" || status=$?
  end=$(date +%s.%N)
  # The stage lines of the story, 1 to 27, in this order (jump stages may come between).
  order=ok
  next=1
  while read -r n; do
    if [ "$n" = "$next" ]; then next=$((next + 1)); elif [ "$n" -lt 100 ] && [ "$n" -gt "$next" ]; then order="stage $n before $next"; fi
  done < <(sed -n 's/^Go To Stage \([0-9]*\)$/\1/p' "$work/$mode.log")
  [ "$next" -gt 27 ] || [ "$order" != ok ] || order="stages reached up to $((next - 1)) of 27"
  # The game time of the bot's last line.
  game=$(sed -n 's/^autoplay: .* \([0-9][0-9.]*\) s$/\1/p' "$work/$mode.log" | tail -1)
  result="done"
  if [ "$status" -ne 0 ] || [ "$order" != ok ]; then
    result="FAILED ($order; status $status) $(tail -1 "$work/$mode.err")"
    failed=1
  fi
  awk -v m="$mode" -v s="$start" -v e="$end" -v g="${game:-?}" -v r="$result" \
    'BEGIN { printf "story %-10s %s: %.1f s wall, %s s of play\n", m, r, e - s, g }'
done
exit $failed
