#!/usr/bin/env bash
# A whole scripted run of the program under valgrind's memcheck, offscreen; prints the leak
# summary. Slow, so not part of the test command. Usage: scripts/valgrind-run.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
cmake --preset dev >/dev/null
cmake --build --preset dev --target scripted_run
QT_QPA_PLATFORM=offscreen valgrind --tool=memcheck --leak-check=full \
    --errors-for-leak-kinds=definite --error-exitcode=1 build/dev/bin/scripted_run 2>&1 |
    grep -E "definitely lost|indirectly lost|ERROR SUMMARY|in use at exit"
