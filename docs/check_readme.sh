#!/usr/bin/env bash
# The README's samples cannot drift: each fenced block after a line
# "<!-- sample: FILE -->" must be FILE, byte for byte, and each after
# "<!-- packages: NAME -->" must name the packages of build.sh's NAME list.
#   check_readme.sh REPOSITORY-TOP
set -uo pipefail
top=$1
readme="$top/README.md"
status=0

# The fenced block after the marker line $1.
block_after() {
  awk -v marker="$1" '
    $0 == marker { armed = 1; next }
    armed && !inside && /^```/ { inside = 1; next }
    inside && /^```$/ { exit }
    inside { print }
  ' "$readme"
}

words() { tr -s ' \n' '\n\n' | sed '/^$/d' | sort; }

samples=$(grep -o '^<!-- sample: [^ ]* -->$' "$readme" | sed 's/^<!-- sample: \(.*\) -->$/\1/')
for file in $samples; do
  if ! diff -u "$top/$file" <(block_after "<!-- sample: $file -->") >&2; then
    echo "check_readme: the README's sample of $file differs from the file" >&2
    status=1
  fi
done

lists=$(grep -o '^<!-- packages: [a-z_]* -->$' "$readme" | sed 's/^<!-- packages: \(.*\) -->$/\1/')
for list in $lists; do
  wanted=$(awk -v start="$list=(" '$0 == start { on = 1; next } on && $0 == ")" { exit } on { print }' \
    "$top/build.sh" | words)
  shown=$(block_after "<!-- packages: $list -->" | sed 's/^apt-get install//' | words)
  if [ -z "$wanted" ] || [ "$wanted" != "$shown" ]; then
    echo "check_readme: the README's $list are not build.sh's:" >&2
    diff <(echo "$wanted") <(echo "$shown") >&2
    status=1
  fi
done

if [ -z "$samples" ] || [ -z "$lists" ]; then
  echo "check_readme: no marked sample or package list in the README" >&2
  status=1
fi
exit $status
