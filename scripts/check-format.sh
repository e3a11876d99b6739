#!/usr/bin/env bash
# Fails when a C++ file of the project drifts from .clang-format, or a shell script does not
# pass shellcheck; names each file that does.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"

# The shell scripts too, each with the helpers it sources, as their directives name them.
command -v shellcheck >/dev/null || { echo "shellcheck is missing: scripts/deps.sh test" >&2; exit 1; }
mapfile -t scripts < <(git ls-files '*.sh')
shellcheck -x -S warning "${scripts[@]}"
