#!/usr/bin/env bash
# Installs what is missing, builds every test with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-test/, and runs them all headless.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
"$here/tools/install_deps.sh"

cmake -S "$here" -B "$here/build-test" -DCMAKE_BUILD_TYPE=Debug -DQUELVARIS_SANITIZE=ON
cmake --build "$here/build-test" -j"$(nproc)"

export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The screens tour (ScreensTourTest) saves a PNG view of every screen here.
views="$(mktemp -d "${TMPDIR:-/tmp}/quelvaris-views.XXXXXX")"
export QUELVARIS_SCREENSHOT_DIR="$views"
echo "The screens tour saves its views in $views"
cd "$here/build-test"
ctest --output-on-failure -j"$(nproc)" --timeout 300
echo "Views of the screens tour: $views"
