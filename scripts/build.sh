#!/usr/bin/env bash
# Configures and builds Tarvik into ./build (Release with debug info). TARVIK_WERROR=ON makes
# every compiler warning an error (CI builds so).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_WERROR="${TARVIK_WERROR:-OFF}" >/dev/null
cmake --build build -j "$jobs"
