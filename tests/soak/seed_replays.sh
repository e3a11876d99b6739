#!/usr/bin/env bash
# The soak's gestures come from its seed alone: the same seed twice gives the same gestures,
# another seed others.
set -uo pipefail
here=$(dirname "$0")
# shellcheck source=tests/support/checks.sh
source "$here/../support/checks.sh"
first=$("$here/soak.sh" --print 7 300)
check_equal "gestures of seed 7, twice" "$(md5sum <<<"$first")" "$(md5sum <<<"$("$here/soak.sh" --print 7 300)")"
check_that "300 gestures" test "$(grep -c . <<<"$first")" -eq 300
check_that "seed 8 gives others" test "$first" != "$("$here/soak.sh" --print 8 300)"
finish
