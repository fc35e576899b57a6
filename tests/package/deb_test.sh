#!/usr/bin/env bash
# The Debian package as a system gets it: its control fields, the files it installs (unpacked
# into a scratch root with dpkg -x), and the installed companion run on a copy of the demo game.
# Usage: deb_test.sh DIST_DIR VERSION DEMO_GAME
source "$(dirname "$0")/checks.sh"

dist=$1 version=$2 demo=$3

debs=("$dist"/tunewright_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || { echo "FAIL: expected one .deb in $dist"; exit 1; }
deb=${debs[0]}
[[ $(basename "$deb") == "tunewright_${version}_$(dpkg --print-architecture).deb" ]] ||
    fail "file name $(basename "$deb")"

# ---------- Control fields ----------
[[ $(dpkg-deb -f "$deb" Package) == tunewright ]] || fail "Package: $(dpkg-deb -f "$deb" Package)"
[[ $(dpkg-deb -f "$deb" Version) == "$version" ]] || fail "Version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
# From the programs' libraries, and the previews' plugins that nothing links against.
for package in libc6 libstdc++6 libwebkit2gtk-4.1-0 libgtk-3-0 libsoup-3.0-0 libbrotli1 \
    gstreamer1.0-plugins-good; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
done
# The libraries' lower bounds are dpkg-shlibdeps' own, from the symbols the programs use: the
# field is exactly its answer for the packaged programs, with the plugins before it.
mkdir -p "$scratch/shlibs/debian"
dpkg -x "$deb" "$scratch/shlibs/root"
printf 'Source: tunewright\n\nPackage: tunewright\nArchitecture: any\n' >"$scratch/shlibs/debian/control"
computed=$(cd "$scratch/shlibs" && dpkg-shlibdeps -O root/usr/bin/tunewright root/usr/bin/tunewright-cli 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')
[[ -n $computed && $depends == "gstreamer1.0-plugins-good, $computed" ]] ||
    fail "Depends is not dpkg-shlibdeps' answer ($computed): $depends"
# Nothing WebKitGTK itself already depends on or recommends is recommended again.
recommends=$(dpkg-deb -f "$deb" Recommends)
webkit=$(apt-cache show --no-all-versions libwebkit2gtk-4.1-0 2>/dev/null | sed -n 's/^\(Depends\|Recommends\): //p' |
    tr ',' '\n' | sed 's/^ *//; s/ .*//')
for package in ${recommends//,/ }; do
    grep -qx -- "$package" <<<"$webkit" && fail "Recommends $package, which WebKitGTK already brings: $recommends"
done
[[ -n $webkit ]] || fail "apt-cache does not know libwebkit2gtk-4.1-0's relations"
# The window's Simplified Chinese needs a font with its characters.
[[ ", $recommends," == *", fonts-noto-cjk,"* ]] || fail "fonts-noto-cjk is not recommended: $recommends"
# A maintainer in the form Debian reads: a name and an address.
[[ $(dpkg-deb -f "$deb" Maintainer) =~ ^[^\<]+\ \<[^@\>]+@[^@\>]+\.[a-z]+\>$ ]] ||
    fail "Maintainer: $(dpkg-deb -f "$deb" Maintainer)"
[[ $(dpkg-deb -f "$deb" Description) == *"tunewright-cli"* ]] ||
    fail "the description does not describe the package: $(dpkg-deb -f "$deb" Description)"

# ---------- Installed files ----------
root="$scratch/root"
dpkg -x "$deb" "$root"
expected=(
    usr/bin/tunewright
    usr/bin/tunewright-cli
    usr/share/applications/dev.tunewright.Tunewright.desktop
    usr/share/metainfo/dev.tunewright.Tunewright.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/dev.tunewright.Tunewright.svg
    usr/share/man/man1/tunewright.1.gz
    usr/share/man/man1/tunewright-cli.1.gz
    usr/share/doc/tunewright/copyright
    usr/share/doc/tunewright/changelog.gz
    usr/share/doc/tunewright/CHANGELOG.md.gz
)
for size in 16 24 32 48 64 128 256 512; do
    expected+=("usr/share/icons/hicolor/${size}x${size}/apps/dev.tunewright.Tunewright.png")
done
for file in "${expected[@]}"; do
    [[ -f "$root/$file" ]] || fail "not installed: $file"
done
actual=$(cd "$root" && find . -type f | sed 's|^\./||' | sort)
[[ "$actual" == "$(printf '%s\n' "${expected[@]}" | sort)" ]] ||
    fail "installed files differ from the expected list:
$(diff <(printf '%s\n' "${expected[@]}" | sort) <(printf '%s\n' "$actual"))"
# Each PNG is drawn at the size its folder names.
for size in 16 24 32 48 64 128 256 512; do
    png="$root/usr/share/icons/hicolor/${size}x${size}/apps/dev.tunewright.Tunewright.png"
    [[ -f $png ]] || continue
    [[ $(file -b "$png") == "PNG image data, $size x $size,"* ]] || fail "$png: $(file -b "$png")"
done
for program in tunewright tunewright-cli; do
    if readelf -S "$root/usr/bin/$program" | grep -q '\.symtab\|\.debug_'; then
        fail "$program is not stripped"
    fi
done
man_page=$(zcat "$root/usr/share/man/man1/tunewright-cli.1.gz")
[[ $man_page == *".TH \"tunewright-cli\" \"1\""* && $man_page == *"save_keybinds"* ]] ||
    fail "the companion's manual page is not a manual page of its commands"
[[ $(zcat "$root/usr/share/doc/tunewright/changelog.gz") == "tunewright ($version) "* ]] ||
    fail "the Debian changelog does not start at this version"
[[ $(zcat "$root/usr/share/doc/tunewright/CHANGELOG.md.gz") == *"## [$version] - "* ]] ||
    fail "CHANGELOG.md lacks this version"

# ---------- The installed companion on a copy of the demo game ----------
game="$scratch/demo game"
cp -r "$demo" "$game"
cli="$root/usr/bin/tunewright-cli"
# Installed in /usr/bin, the companion finds the game folder through the working directory.
reply=$(cd "$game" && "$cli" bootstrap_runtime) || fail "bootstrap_runtime failed: $reply"
[[ $reply == '{"portable_root":"'"$game"'",'* ]] || fail "bootstrap_runtime: $reply"
reply=$(cd "$game/quickforge" && "$cli" load_wizard) || fail "load_wizard failed: $reply"
[[ $reply == *'"steps":[{'* ]] || fail "load_wizard: $reply"
reply=$(cd "$game" && "$cli" reset_controls) || fail "reset_controls failed: $reply"
[[ $reply == null ]] || fail "reset_controls: $reply"
# Outside any game folder it says so.
set +e
reply=$(cd "$scratch" && "$cli" bootstrap_runtime)
status=$?
set -e
[[ $status == 1 && $reply == *'portable.txt'* ]] || fail "outside a game folder: $status $reply"
# The installed program is linked and starts far enough to need a display.
set +e
message=$(cd "$game" && env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/tunewright" 2>&1)
status=$?
set -e
[[ $status == 101 ]] || fail "the installed program without a display: status $status: $message"
# Asked for its version or usage, it answers without a display, as every installed program does.
for program in tunewright tunewright-cli; do
    reply=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/$program" --version 2>&1) ||
        fail "$program --version failed: $reply"
    [[ $reply == "$program $version" ]] || fail "$program --version: $reply"
done
reply=$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/usr/bin/tunewright" --help 2>&1) ||
    fail "tunewright --help failed: $reply"
[[ $reply == "Usage: tunewright [GAME_FOLDER | --help | --version]" ]] || fail "tunewright --help: $reply"

finish "deb: all checks passed"
