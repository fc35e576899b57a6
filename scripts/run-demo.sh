#!/usr/bin/env bash
# Builds Tunewright and runs it on a scratch copy of the bundled demo game folder, so the
# folder in the repository is never changed.
set -euo pipefail

cd "$(dirname "$0")/.."
bash scripts/setup.sh tunewright-cli

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tunewright-demo.XXXXXX")
cp -r examples/demo-game/. "$scratch"
echo "Demo game folder: $scratch"
cd "$scratch"
"$OLDPWD/build/tunewright-cli" bootstrap_runtime
