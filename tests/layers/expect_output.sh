#!/usr/bin/env bash
# Runs a command and passes only when it ends with the expected exit status and prints exactly the expected
# lines (in any order, stdout and stderr together).
#
#   expect_output.sh <exit-status> <expected-lines-file> <command> [args...]

if (($# < 3)); then
    echo "usage: expect_output.sh <exit-status> <expected-lines-file> <command> [args...]" >&2
    exit 2
fi
want_status=$1
expected_file=$2
shift 2

mapfile -t expected < <(grep -v '^[[:space:]]*$' "$expected_file")
output=$("$@" 2>&1)
status=$?
mapfile -t printed < <(printf '%s\n' "$output" | grep -v '^[[:space:]]*$')

failed=0
if ((status != want_status)); then
    echo "exit status $status, expected $want_status"
    failed=1
fi
for line in "${expected[@]}"; do
    if ! printf '%s\n' "${printed[@]}" | grep -Fxq -- "$line"; then
        echo "missing: $line"
        failed=1
    fi
done
for line in "${printed[@]}"; do
    if ! printf '%s\n' "${expected[@]}" | grep -Fxq -- "$line"; then
        echo "not expected: $line"
        failed=1
    fi
done
if ((failed)); then
    echo "--- output of: $*"
    printf '%s\n' "$output"
fi
exit $failed
