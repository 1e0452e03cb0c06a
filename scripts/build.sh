#!/usr/bin/env bash
# Configures and builds Tarvik into ./build (Release with debug info). TARVIK_WERROR=ON makes
# every compiler warning an error (CI builds so). TARVIK_JOBS sets how many compilers run at once
# (by default one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_WERROR="${TARVIK_WERROR:-OFF}" >/dev/null
cmake --build build -j "$jobs"
