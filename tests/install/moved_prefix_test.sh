#!/usr/bin/env bash
# An installed copy runs wherever its prefix is moved to: installs the build tree to a scratch prefix,
# moves the prefix, and plays and checks a table from there, with nothing of the build tree in reach
# (no content variable, started from /). Then takes the content away and expects the one-line refusal
# that names every place looked at.
#   moved_prefix_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$scratch/first" >"$scratch/install.log" || { cat "$scratch/install.log"; fail "cmake --install"; }
for f in bin/gunarena share/gunarena/content/project.json share/applications/gunarena.desktop \
  share/icons/hicolor/256x256/apps/gunarena.png share/doc/gunarena/README.md share/doc/gunarena/LICENSE; do
  [ -f "$scratch/first/$f" ] || fail "the install has no $f"
done
[ ! -e "$scratch/first/bin/gunarena-content-path.txt" ] || fail "the build tree's content file was installed"

mv "$scratch/first" "$scratch/moved"
game=$scratch/moved/bin/gunarena
run() { (cd / && env -u GUNARENA_CONTENT "$game" --save "$scratch/save.db" "$@"); }

out=$(run sim --frames 10) || fail "sim --frames 10 from the moved prefix exited $?"
grep -q '"frames":10' <<<"$out" || fail "sim printed: $out"

out=$(run table check "$scratch/moved/share/gunarena/content/tables/DefaultLevels.json") ||
  fail "table check from the moved prefix exited $?"
grep -q '^warnings: 0$' <<<"$out" || fail "table check printed: $out"

out=$(run --version) || fail "--version exited $?"
grep -q "^content: $scratch/moved/share/gunarena/content (beside the program)$" <<<"$out" ||
  fail "--version printed: $out"

rm -rf "$scratch/moved/share/gunarena/content"
status=0
run sim --frames 10 >"$scratch/out" 2>"$scratch/err" || status=$?
[ "$status" -eq 2 ] || fail "sim without content exited $status, not 2"
[ "$(wc -l <"$scratch/err")" -eq 1 ] || fail "sim without content said more than one line: $(cat "$scratch/err")"
for place in "--content" '$GUNARENA_CONTENT' "$scratch/moved/share/gunarena/content" \
  "$scratch/moved/bin/gunarena-content-path.txt"; do
  grep -qF -- "$place" "$scratch/err" || fail "the refusal does not name $place: $(cat "$scratch/err")"
done
echo "ok"
