#!/usr/bin/env bash
# Fails when a C++ file of the project drifts from .clang-format; names each file that does.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"
