#!/usr/bin/env bash
# Fails when a C++ file of the project drifts from .clang-format, or a shell script does not
# pass shellcheck; names each file that does.
set -euo pipefail
cd "$(dirname "$0")/.."

mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run -Werror "${files[@]}"

# The shell scripts too. Variables that one script sets for another that sources it, or the
# other way round, are beyond what shellcheck sees of a single file (SC2034, SC2154).
command -v shellcheck >/dev/null || { echo "shellcheck is missing: scripts/deps.sh test" >&2; exit 1; }
mapfile -t scripts < <(git ls-files '*.sh')
shellcheck -S warning -e SC2034,SC2154 "${scripts[@]}"
