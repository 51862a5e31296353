#!/usr/bin/env bash
# tools/fuzz.sh SECONDS: builds the fuzz targets of the archive, map, save slot and
# results readers with clang in build-fuzz/ and runs each for SECONDS (default 60). The seeds in
# tests/fixtures/fuzz/<target>/ start the corpus; every input that makes a
# target fail is kept in tests/fixtures/fuzz/<target>-crashes/, which the
# test suite replays.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-60}"
"$here/tools/install_deps.sh" clang-14 libclang-rt-14-dev
build="$here/build-fuzz"
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer -g -O1"

cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
  -DQUELVARIS_FUZZ=ON -DQUELVARIS_TESTS=OFF -DQUELVARIS_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_archive fuzz_decode fuzz_fmf fuzz_save_slot fuzz_result_files -j"$(nproc)"

status=0
for target in archive decode fmf save_slot result_files; do
  corpus="$build/corpus/$target"
  artifacts="$build/artifacts/$target"
  crashes="$here/tests/fixtures/fuzz/$target-crashes"
  mkdir -p "$corpus" "$artifacts" "$crashes"
  cp -n "$here/tests/fixtures/fuzz/$target/"* "$corpus/" 2>/dev/null || true
  # A save slot is a line of some 15,000 bytes; the others are small.
  maxlen=8192
  [ "$target" = save_slot ] && maxlen=32768
  echo "== fuzz_$target for $seconds s"
  if ! "$build/tools/fuzz_$target" -max_total_time="$seconds" -max_len="$maxlen" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus"; then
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
