#!/usr/bin/env bash
# The npm package as its users get it: build-web/gomoku-move-VERSION.tgz is
# installed from the file into a fresh folder, with no registry asked; its
# tests run there under Node, as an ES module and through require(), against
# the native build/gomoku-move, and tsc (Debian's node-typescript) checks
# TypeScript users of both against the package's declarations.
#   web/tests/package_test.sh
# GOMOKU_NPM_BOARDS sets the number of generated boards (default 300);
# GOMOKU_NODE the Node that runs the tests (default node).
set -euo pipefail
node=${GOMOKU_NODE:-node}
koren=$(cd "$(dirname "$0")/../.." && pwd)
verze=$(node -p 'require(process.argv[1]).version' "$koren/build-web/npm/package.json")
tgz=$koren/build-web/gomoku-move-$verze.tgz
[ -f "$tgz" ] || { echo "package_test: no $tgz (tools/web --build makes it)" >&2; exit 1; }

misto=$(mktemp -d "${TMPDIR:-/tmp}/gomoku-npm-install.XXXXXX")
trap 'rm -rf "$misto"' EXIT
cd "$misto"
echo '{ "private": true }' >package.json
echo "Node $("$node" --version), npm $(npm --version)"
npm install --offline --no-audit --no-fund --ignore-scripts --silent "$tgz"
cp "$koren"/web/tests/npm/* .

GOMOKU_ROOT=$koren "$node" --test package.test.mjs package.test.cjs
echo "== the JavaScript of the README and docs/, each saved as the file it needs"
mkdir snippets
python3 "$koren/tests/docs_test.py" js "$koren" snippets
ran=0
for snippet in snippets/*.mjs snippets/*.cjs; do
  ran=$((ran + 1))
  out=$("$node" "$snippet") || { echo "package_test: $snippet failed: $(cat "$snippet")" >&2; exit 1; }
  while IFS= read -r wanted; do
    [ -z "$wanted" ] || printf '%s\n' "$out" | grep -qxF -- "$wanted" ||
      { echo "package_test: $snippet printed \"$out\", not \"$wanted\"" >&2; exit 1; }
  done <"${snippet%.*}.expected"
done
echo "snippets: $ran ran as written"
echo "== the package in headless Chromium"
GOMOKU_ROOT=$koren "$node" --test browser.test.mjs
echo "== the declarations, by tsc $(tsc --version | cut -d' ' -f2)"
tsc --noEmit --strict --target es2022 --module node16 --moduleResolution node16 pouziti.mts pouziti.cts
echo "tsc: both TypeScript users check"
