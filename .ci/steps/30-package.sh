#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Debian package: built with the README's command (the build of 25-debian.sh when the tree
# is the same), its desktop entry, icons, AppStream data and manual pages checked, installed into this (throw-away) machine after a build tree's copy ran,
# run from /usr/games, opened from the desktop, removed.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${CORVANE_TEST_BUILD_DIR:-$here/build-test}"
start=$(date +%s)
export DEBIAN_FRONTEND=noninteractive

fail() {
  echo "30-package: FAILED: $*" >&2
  exit 1
}

work="$(mktemp -d)"
cleanup() {
  if dpkg-query -W -f='${Status}' corvane 2>/dev/null | grep -q 'install ok installed'; then
    apt-get remove -y -qq corvane >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

if dpkg-query -W -f='${Status}' corvane 2>/dev/null | grep -q 'install ok installed'; then
  fail "a corvane package is installed already; the removal check needs a machine without it"
fi

deb="$(bash "$here/packaging/build-deb.sh" | tail -n 1)"
[ -f "$deb" ] || fail "no package built"
case "$(basename "$deb")" in
  corvane_3.0*_amd64.deb) ;;
  *) fail "unexpected package name $deb" ;;
esac
echo "package: $deb"

# --- The package's contents ----------------------------------------------------------------
dpkg-deb -f "$deb" Depends | tee "$work/depends"
for dep in libqt6widgets6 libqt6printsupport6 libqt6svg6 libqt6gui6 libqt6core6 \
  qt6-qpa-plugins fonts-liberation qt6-translations-l10n; do
  grep -Eq "(^|, )$dep( |,|$)" "$work/depends" || fail "Depends lacks $dep"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for f in usr/games/corvane usr/games/corvane-cli usr/share/applications/org.corvane.Corvane.desktop \
  usr/share/mime/packages/corvane.xml usr/share/icons/hicolor/scalable/apps/corvane.svg \
  usr/share/man/man6/corvane.6.gz usr/share/man/man6/corvane-cli.6.gz \
  usr/share/man/fr/man6/corvane.6.gz usr/share/man/fr/man6/corvane-cli.6.gz \
  usr/share/doc/corvane/copyright \
  usr/share/doc/corvane/changelog.gz; do
  [ -s "$root/$f" ] || fail "the package lacks /$f"
done
# A bitmap of each size the menus ask for, of that size (its PNG header says).
for size in 16 24 32 48 64 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/corvane.png"
  [ -s "$png" ] || fail "the package lacks the ${size}x${size} icon"
  [ "$(file -b "$png" | grep -oE '[0-9]+ x [0-9]+')" = "$size x $size" ] ||
    fail "the ${size}x${size} icon is $(file -b "$png")"
done
entry="$root/usr/share/applications/org.corvane.Corvane.desktop"
desktop-file-validate "$entry"
for key in "Name=Corvane" "StartupNotify=true" "Comment=Play, check, solve and create Sudoku grids" \
  "Comment[fr]=Jouer, vérifier, résoudre et créer des grilles de Sudoku"; do
  grep -qxF "$key" "$entry" || fail "the desktop entry lacks $key"
done
appstreamcli validate --no-net --pedantic "$root"/usr/share/metainfo/org.corvane.Corvane.metainfo.xml
appstreamcli validate-tree --no-net --pedantic "$root"

# Every option and exit status of the usage text is in both pages of corvane-cli; the pages
# render without a warning; the French ones keep French spacing.
bash "$here/packaging/check-man-pages.sh" "$root/usr/games/corvane-cli" \
  "$root"/usr/share/man/man6/*.6.gz "$root"/usr/share/man/fr/man6/*.6.gz ||
  fail "the manual pages do not match corvane-cli --help or French spacing"

# Every "Menu > item" the pages cite is an item of the program's menus (their labels in
# app/wMain.cpp and app/PlayAids.cpp, without the access-key ampersands).
labels="$({
  grep -oE 'add\((file|edit|grid|help), "[^"]+", "[^"]+"' "$here/app/wMain.cpp" |
    sed -E 's/.*, "([^"]+)"$/\1/'
  grep -ohE '(addAction|new QAction)\("[^"]+"' "$here/app/PlayAids.cpp" | sed -E 's/.*\("//; s/"$//'
} | sed 's/&//g; s/\\u202F/ /g; s/\\u00A0/ /g')"
[ -n "$labels" ] || fail "no menu labels found in app/wMain.cpp"
for p in "$root/usr/share/man/man6/corvane.6.gz" "$root/usr/share/man/fr/man6/corvane.6.gz"; do
  # No-break spaces of French typography count as blanks on both sides.
  cited="$(MANWIDTH=1000 man -l -P cat "$p" 2>/dev/null |
    sed 's/\xe2\x80\xaf/ /g; s/\xc2\xa0/ /g' | tr -s ' \n' '  ' |
    grep -oE '(Fichier|Edition|Grille|Aide) > [^,;()]+' | sed -E 's/^[^>]*> //')"
  [ -n "$cited" ] || fail "no menu item cited in $(basename "$p")"
  while IFS= read -r rest; do
    found=0
    while IFS= read -r label; do
      case "$rest" in "$label" | "$label "*) found=1; break ;; esac
    done <<<"$labels"
    [ "$found" = 1 ] || fail "$(basename "$p") cites a menu item the program lacks: ${rest}"
  done <<<"$cited"
done

# --- A build tree's copy runs first ----------------------------------------------------------
# Its registration is its own (org.corvane.Corvane.Devel.desktop) and must not outrank the package later.
devhome="$work/devhome"
tree="$work/tree"
mkdir -p "$devhome" "$tree/app"
cp "$build/app/corvane" "$tree/app/corvane"
rund() { env -u CORVANE_INI -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DATA_DIRS -u XDG_CURRENT_DESKTOP HOME="$devhome" "$@"; }
rc=0
rund QT_QPA_PLATFORM=offscreen timeout 5 "$tree/app/corvane" >"$work/tree.log" 2>&1 || rc=$?
[ "$rc" -eq 124 ] || { cat "$work/tree.log"; fail "the build tree's copy ended by itself (status $rc)"; }
apps="$devhome/.local/share/applications"
[ -f "$apps/org.corvane.Corvane.Devel.desktop" ] || fail "the build tree's copy registered no org.corvane.Corvane.Devel.desktop"
[ ! -e "$apps/org.corvane.Corvane.desktop" ] || fail "the build tree's copy took the package's desktop id"
desktop-file-validate "$apps/org.corvane.Corvane.Devel.desktop" || fail "the build tree's entry is not valid"
[ -s "$devhome/.local/share/icons/hicolor/scalable/apps/corvane.svg" ] ||
  fail "the build tree's copy installed no icon for its entry"
[ "$(rund gio mime application/x-corvane-grid | sed -n 1p)" = \
  "Default application for “application/x-corvane-grid”: org.corvane.Corvane.Devel.desktop" ] ||
  fail "without the package the build tree's copy is not the default"

# --- Installed ------------------------------------------------------------------------------
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 2)}')
apt-get install -y -qq "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }

out="$(/usr/games/corvane-cli generate --count 1)"
[ "$(wc -l <<<"$out")" -eq 1 ] || fail "corvane-cli printed more than one line: $out"
[[ "$out" =~ ^[1-9.]{81}$ ]] || fail "corvane-cli printed no puzzle line: $out"

[ -f /usr/share/mime/application/x-corvane-grid.xml ] || fail "the MIME database lacks the type"
handler="$(gio mime application/x-corvane-grid | sed -n 1p)"
[[ "$handler" == *": org.corvane.Corvane.desktop" ]] || fail "not the default for its type: $handler"

# Root, who could write into /usr/games, in a home of its own.
home="$work/home"
mkdir -p "$home"
grid="$home/Grille CI.cv3"
/usr/games/corvane-cli generate --seed 1 --cv3 "$grid"
run() { env -u CORVANE_INI -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DATA_DIRS HOME="$home" "$@"; }
rc=0
run QT_QPA_PLATFORM=offscreen timeout 5 /usr/games/corvane "$grid" >"$work/run.log" 2>&1 || rc=$?
[ "$rc" -eq 124 ] || { cat "$work/run.log"; fail "corvane ended by itself (status $rc)"; }
[ -s "$home/.config/corvane/corvane.ini" ] || fail "no settings in the XDG config folder"
[ ! -e /usr/games/corvane.ini ] || fail "settings written into /usr/games"
[ ! -e "$home/.local/share" ] || fail "the system-wide registration was copied into the user's"

# A copy of a grid without its extension is known by its content.
plain="$home/grille sans extension"
cp "$grid" "$plain"
type="$(run gio info -a standard::content-type "$plain" | awk '/content-type:/ {print $2}')"
[ "$type" = application/x-corvane-grid ] || fail "gio info gives $type for a grid without extension"
type="$(run xdg-mime query filetype "$plain")"
[ "$type" = application/x-corvane-grid ] || fail "xdg-mime gives $type for a grid without extension"

# The French manual page, under the French locale (generated here when the machine lacks it).
if ! locale -a 2>/dev/null | grep -qix 'fr_FR.utf8'; then
  sed -i 's/^# *fr_FR.UTF-8 UTF-8/fr_FR.UTF-8 UTF-8/' /etc/locale.gen
  locale-gen >/dev/null
fi
LANG=fr_FR.UTF-8 man -P cat corvane 2>&1 | grep -q '^NOM' || fail "LANG=fr_FR.UTF-8 man corvane is not the French page"
LANG=fr_FR.UTF-8 man -P cat corvane-cli 2>&1 | grep -q '^CODE DE RETOUR' ||
  fail "LANG=fr_FR.UTF-8 man corvane-cli is not the French page"
man -P cat corvane-cli 2>&1 | grep -q 'EXIT STATUS' || fail "man corvane-cli shows no page"

# The grid opens from the command line and from the desktop: its name is in the window title,
# and the window is the package's program.
cat >"$work/open.sh" <<'EOF'
set -euo pipefail
opened() {
  local title="Corvane - Grille CI" id pid
  for _ in $(seq 50); do
    id="$(xwininfo -root -tree | awk -v t="\"$title" 'index($0, t) && !n++ {print $1}')"
    if [ -n "$id" ]; then
      pid="$(xprop -id "$id" _NET_WM_PID | awk '{print $3}')"
      [ "$(readlink "/proc/$pid/exe")" = /usr/games/corvane ] || { echo "opened by $(readlink "/proc/$pid/exe")"; kill "$pid"; return 1; }
      kill "$pid"
      while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
      return 0
    fi
    sleep 0.2
  done
  return 1
}
/usr/games/corvane "$1" >/dev/null 2>&1 &
opened || { echo "command line: no window for the grid"; exit 1; }
gio open "$1"
opened || { echo "gio open: no window for the grid"; exit 1; }
EOF
run xvfb-run -a bash "$work/open.sh" "$grid" || fail "the installed program did not open the grid"

# After the build tree's copy: the package's entry is the menu's and the default.
[ ! -e "$apps/org.corvane.Corvane.desktop" ] || fail "a user entry shadows the package's"
[ "$(rund gio mime application/x-corvane-grid | sed -n 1p)" = \
  "Default application for “application/x-corvane-grid”: org.corvane.Corvane.desktop" ] ||
  fail "the build tree's copy outranks the package: $(rund gio mime application/x-corvane-grid | sed -n 1p)"
devgrid="$devhome/Grille CI.cv3"
cp "$grid" "$devgrid"
rund xvfb-run -a bash "$work/open.sh" "$devgrid" || fail "gio open did not start the package's program after a build tree's copy"

# The build tree is deleted: the package's program removes its stale entry at start.
rm -rf "$tree"
rc=0
rund QT_QPA_PLATFORM=offscreen timeout 5 /usr/games/corvane >"$work/run2.log" 2>&1 || rc=$?
[ "$rc" -eq 124 ] || { cat "$work/run2.log"; fail "corvane ended by itself (status $rc)"; }
[ ! -e "$apps/org.corvane.Corvane.Devel.desktop" ] || fail "the entry of a deleted build tree was kept"

# --- Removed --------------------------------------------------------------------------------
apt-get remove -y -qq corvane >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "remove"; }
for f in "${files[@]}" /usr/share/mime/application/x-corvane-grid.xml /usr/games/corvane.ini; do
  [ ! -e "$f" ] || fail "$f is left after removal"
done
! grep -rqs corvane /usr/share/applications/mimeinfo.cache /usr/share/mime/globs2 ||
  fail "the desktop databases still name corvane after removal"
# Nothing of ours is left to open grids: no entry, no type in the user's folders.
handler="$(rund gio mime application/x-corvane-grid 2>&1 | sed -n 1p)"
[[ "$handler" != *corvane*.desktop* ]] || fail "after removal: $handler"
type="$(rund gio info -a standard::content-type "$devgrid" | awk '/content-type:/ {print $2}')"
[ "$type" != application/x-corvane-grid ] || fail "the type outlives every copy of the program"

echo "package check: $(( $(date +%s) - start )) s"
