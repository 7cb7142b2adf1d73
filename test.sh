#!/usr/bin/env bash
# Builds Qorvel and runs every test. Installs missing system packages first.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure_packages.sh
BUILD=${QORVEL_BUILD:-build}
# A warning in our code fails the build here (QORVEL_WERROR=OFF ./test.sh to see the tests anyway).
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVEL_WERROR="${QORVEL_WERROR:-ON}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
