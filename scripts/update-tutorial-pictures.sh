#!/usr/bin/env bash
# Makes the pictures of the README's tutorial again and copies them to docs/tutorial/: the offscreen
# test DemoRoadPictures walks the demo road and saves them under BUILD_DIR/screenshots/tutorial/.
#
#   scripts/update-tutorial-pictures.sh [BUILD_DIR]      (default: build)
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${1:-$repo/build}
cmake --build "$build_dir" --target gui_tests
rm -rf "$build_dir/screenshots/tutorial"
QT_QPA_PLATFORM=offscreen "$build_dir/tests/gui/gui_tests" --gtest_filter='DemoRoadPictures.*'
mkdir -p "$repo/docs/tutorial"
rm -f "$repo/docs/tutorial/"*.png
cp "$build_dir/screenshots/tutorial/"*.png "$repo/docs/tutorial/"
ls "$repo/docs/tutorial"
