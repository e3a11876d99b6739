#!/usr/bin/env bash
# Prints the path of a program that ./test.sh (build/dev) or ./run.sh (build/release) built,
# the newer of the two where both did; fails with a message where neither did.
# Usage: scripts/built.sh NAME [PROJECT_DIR]
set -euo pipefail
name=$1
root=${2:-$(cd "$(dirname "$0")/.." && pwd)}
found=""
for build in dev release; do
    candidate=$root/build/$build/bin/$name
    [[ -x $candidate && ( -z $found || $candidate -nt $found ) ]] && found=$candidate
done
[[ -n $found ]] || { echo "$name is not built yet: run ./run.sh or ./test.sh first" >&2; exit 1; }
echo "$found"
