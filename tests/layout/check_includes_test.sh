#!/usr/bin/env bash
# Tests tools/check_includes.sh on its fixture (tests/layout/climbing): pointed at the folder, it must report every
# line that ends in "refused", under the file and line number it is on, and nothing else, and fail; pointed at one
# of those files directly, it must fail too; pointed at a copy of the fixture without its refused lines, it must
# pass. Run from the source root.
set -uo pipefail

check=tools/check_includes.sh
fixture=tests/layout/climbing
failed=0
fail() {
  echo "FAILED: $*"
  failed=1
}

expected=$(grep -rnH 'refused$' "$fixture" | cut -d: -f1,2 | sort)
[ -n "$expected" ] || fail "the fixture marks no refused include"

output=$("$check" "$fixture" 2>/dev/null)
status=$?
[ $status -eq 1 ] || fail "the fixture folder: exit status $status, expected 1"
reported=$(printf '%s\n' "$output" | grep -v '^$' | cut -d: -f1,2 | sort)
if [ "$reported" != "$expected" ]; then
  fail "the fixture folder: reported lines differ from the marked ones"
  diff <(printf '%s\n' "$expected") <(printf '%s\n' "$reported") | sed 's/^</  not reported:/; s/^>/  reported, not marked:/'
fi

while IFS= read -r file; do
  "$check" "$file" >/dev/null 2>&1
  status=$?
  [ $status -eq 1 ] || fail "$file named directly: exit status $status, expected 1"
done < <(grep -rl 'refused$' "$fixture")

clean=$(mktemp -d)
trap 'rm -rf "$clean"' EXIT
cp -r "$fixture/." "$clean"
find "$clean" -type f -exec sed -i '/refused$/d' {} +
output=$("$check" "$clean" 2>&1)
status=$?
[ $status -eq 0 ] || fail "the fixture without its refused lines: exit status $status, expected 0: $output"

"$check" "$fixture/no such folder" >/dev/null 2>&1
status=$?
[ $status -eq 2 ] || fail "a missing path: exit status $status, expected 2"

[ $failed -eq 0 ] && echo "the include check refuses exactly the climbing includes of its fixture"
exit $failed
