#!/usr/bin/env bash
# Long fuzz runs with libFuzzer (clang-14). Builds build/fuzz once, then runs each target
# with its seeds; new inputs that reach new code collect in build/fuzz/corpus/TARGET.
#   ./scripts/fuzz.sh [RUNS] [TARGET...]     (default: 10000000 runs of every target)
# HW_FUZZ_JOBS=N shares the runs among N parallel workers on one corpus (logs in build/fuzz/fuzz-*.log).
# Crashes are written to build/fuzz/crash-* with the input that caused them.
set -euo pipefail
cd "$(dirname "$0")/.."
HW_FUZZ_SETUP=1 ./scripts/setup.sh
RUNS=${1:-10000000}
JOBS=${HW_FUZZ_JOBS:-1}
shift || true
TARGETS=("$@")
[ ${#TARGETS[@]} -gt 0 ] || TARGETS=(scene record script recipe)
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHW_FUZZ=ON -DHW_WERROR=OFF \
  -DHW_BUILD_BENCH=OFF -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target "${TARGETS[@]/#/fuzz_}"
seeds() {
  case "$1" in
    scene) echo assets/scenes tests/e2e/scenes ;;
    record) echo tests/fuzz/corpus/record ;;
    script) echo tests/e2e ;;
    recipe) # the first byte picks the parser: 0 sound, 1 sprite, 2 mesh, 3 animator
      local out=build/fuzz/seeds/recipe
      mkdir -p "$out"
      local k=0
      for d in assets/audio assets/sprites assets/meshes assets/animators; do
        for f in "$d"/*.json; do
          { printf "\\x0$k"; cat "$f"; } > "$out/$k-$(basename "$f")"
        done
        k=$((k + 1))
      done
      echo "$out" tests/fuzz/corpus/recipe ;;
  esac
}
for t in "${TARGETS[@]}"; do
  mkdir -p "build/fuzz/corpus/$t"
  echo "fuzz: $t, $RUNS runs in $JOBS worker(s)"
  parallel=()
  [ "$JOBS" -le 1 ] || parallel=(-jobs="$JOBS" -workers="$JOBS")
  # shellcheck disable=SC2046
  ( cd build/fuzz && ./tests/fuzz/fuzz_"$t" -runs="$((RUNS / JOBS))" "${parallel[@]}" -max_len=65536 -timeout=10 \
      -rss_limit_mb=4096 -print_final_stats=1 "corpus/$t" \
      $(cd ../.. && for s in $(seeds "$t"); do echo "$PWD/$s"; done) )
done
