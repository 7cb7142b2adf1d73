#!/usr/bin/env bash
# Builds Qorvel and starts it. Installs missing system packages first.
set -euo pipefail
cd "$(dirname "$0")"
scripts/ensure_packages.sh
BUILD=${QORVEL_BUILD:-build}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORVEL_WERROR="${QORVEL_WERROR:-OFF}" >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target qorvel
exec "$BUILD/src/app/qorvel" "$@"
