#!/usr/bin/env bash
# The checkers distributions run: lintian on the Debian package, desktop-file-validate on its
# desktop entry and appstreamcli on its AppStream metadata, also as written with the screenshots.
# Usage: lint_test.sh DIST_DIR SOURCE_DIR VERSION
source "$(dirname "$0")/checks.sh"

dist=$1 source=$2 version=$3

deb=$(echo "$dist"/tunewright_*.deb)
echo "lintian:"
lintian --fail-on error --display-level '>=warning' "$deb" || fail "lintian found errors"

root="$scratch/root"
dpkg -x "$deb" "$root"
desktop="$root/usr/share/applications/dev.tunewright.Tunewright.desktop"
metainfo="$root/usr/share/metainfo/dev.tunewright.Tunewright.metainfo.xml"
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the metainfo"
# The entry, the metainfo and the icon as one installed whole.
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli rejects the installed tree"
grep -qF "<release version=\"$version\" date=\"" "$metainfo" || fail "the metainfo lacks release $version"
if grep -q '<screenshots>' "$metainfo"; then
    fail "the metainfo lists screenshots without a web address for them"
fi

# With a web address for the screenshots, every committed screenshot is listed under it.
with_shots="$scratch/dev.tunewright.Tunewright.metainfo.xml"
cmake -DTEMPLATE="$source/data/desktop/dev.tunewright.Tunewright.metainfo.xml.in" \
    -DOUTPUT="$with_shots" -DTW_VERSION="$version" -DTW_RELEASE_DATE=2026-12-15 \
    -DTW_SCREENSHOT_URL=https://screenshots.tunewright.invalid/0.1/ \
    -P "$source/cmake/metainfo.cmake"
appstreamcli validate --no-net "$with_shots" || fail "appstreamcli rejects the metainfo with screenshots"
listed=$(grep -o 'https://screenshots.tunewright.invalid/0.1/[^<]*' "$with_shots" | sed 's|.*/||' | sort)
committed=$(cd "$source/data/desktop/screenshots" && ls ./*.png | sed 's|^\./||' | sort)
[[ -n $listed && $listed == "$committed" ]] ||
    fail "the screenshots listed ($listed) are not the committed ones ($committed)"

finish "lint: all checks passed"
