#!/usr/bin/env bash
# Installs what is missing, builds the game in build/, makes the demo data set
# and starts the game. With the original data (data/ and data_noenc/) in the
# current folder, the game runs there instead of on the demo data.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/install_deps.sh"

cmake -S "$here" -B "$here/build" -DCMAKE_BUILD_TYPE=Release -DQUELVARIS_TESTS=OFF
cmake --build "$here/build" -j"$(nproc)"

if [ -d "$PWD/data" ] && [ -d "$PWD/data_noenc" ]; then
  run_dir="$PWD"
else
  run_dir="$here/build/demo"
fi
# The game creates no folders: lay the ones it reads from and writes into.
mkdir -p "$run_dir/data" "$run_dir/data_noenc" "$run_dir/Option/sav" "$run_dir/ScreenShots"
cd "$run_dir"
exec "$here/build/quelvaris"
