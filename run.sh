#!/usr/bin/env bash
# Builds the program and opens it.
set -euo pipefail
cd "$(dirname "$0")"

scripts/deps.sh build
cmake --preset release >/dev/null
cmake --build --preset release --parallel "$(nproc)"

program=build/release/bin/SliderExample
if [[ ! -x "$program" ]]; then
    echo "Built the libraries; the program's window does not exist yet, so there is nothing to open."
    exit 0
fi
exec "$program"
