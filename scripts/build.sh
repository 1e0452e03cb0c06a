#!/usr/bin/env bash
# Configures and builds Tarvik into ./build (Release with debug info). TARVIK_WERROR=ON makes
# every compiler warning an error (CI builds so). TARVIK_SANITIZE=ON builds with AddressSanitizer
# and UndefinedBehaviorSanitizer into ./build-san instead. TARVIK_JOBS sets how many compilers
# run at once (by default one per core).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/jobs.sh
dir=build
[ "${TARVIK_SANITIZE:-OFF}" = ON ] && dir=build-san
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIK_WERROR="${TARVIK_WERROR:-OFF}" \
    -DTARVIK_SANITIZE="${TARVIK_SANITIZE:-OFF}" >/dev/null
cmake --build "$dir" -j "$jobs"
