#!/usr/bin/env bash
# tools/fuzz.sh [SECONDS [TARGET...]]: builds the fuzz targets with clang in
# build-fuzz/ and runs each named target (default: all of them) for SECONDS
# (default 60). The seeds in tests/fixtures/fuzz/<target>/ start the corpus;
# every input that makes a target fail is kept in
# tests/fixtures/fuzz/<target>-crashes/, which the test suite replays. Memory
# is capped, so a huge allocation counts as a finding.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
# Every fuzz target, one word each (the program is tools/fuzz_<target>).
all_targets=(archive decode streams fmf save_slot result_files picture sound music)
if [ "$#" -gt 1 ]; then
  targets=("${@:2}")
else
  targets=("${all_targets[@]}")
fi
for target in "${targets[@]}"; do
  if [[ ! " ${all_targets[*]} " =~ " $target " ]]; then
    echo "unknown fuzz target '$target' (targets: ${all_targets[*]})" >&2
    exit 2
  fi
done
"$here/tools/install_deps.sh" clang-14 libclang-rt-14-dev
build="$here/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DQUELVARIS_FUZZ=ON -DQUELVARIS_TESTS=OFF -DQUELVARIS_BENCH=OFF >/dev/null
cmake --build "$build" --target "${targets[@]/#/fuzz_}" -j"$(nproc)"

status=0
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  crashes="$here/tests/fixtures/fuzz/$target-crashes"
  mkdir -p "$corpus" "$artifacts" "$crashes"
  cp -n "$here/tests/fixtures/fuzz/$target/"* "$corpus/" 2>/dev/null || true
  # A save slot is a line of some 15,000 bytes; the others are small.
  maxlen=8192
  [ "$target" = save_slot ] && maxlen=32768
  echo "== fuzz_$target for $seconds s"
  if ! SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
       "$build/tools/fuzz_$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 \
       -rss_limit_mb=2048 -malloc_limit_mb=1024 -print_final_stats=1 \
       -artifact_prefix="$artifacts/" "$corpus"; then
    status=1
  fi
  for found in "$artifacts"/*; do
    [ -e "$found" ] || continue
    cp "$found" "$crashes/"
    echo "kept $(basename "$found") in $crashes"
    rm -f "$found"
  done
done
exit "$status"
