#!/usr/bin/env bash
# Builds Tunewright and opens its window on a scratch copy of the bundled demo game folder, so
# the folder in the repository is never changed. Needs a desktop session (a display).
set -euo pipefail

cd "$(dirname "$0")/.."
bash scripts/setup.sh tunewright

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tunewright-demo.XXXXXX")
cp -r examples/demo-game/. "$scratch"
echo "Demo game folder: $scratch"
cd "$scratch"
exec "$OLDPWD/build/tunewright"
