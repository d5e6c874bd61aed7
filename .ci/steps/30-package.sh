#!/usr/bin/env bash
# The Debian package: built with the README's command, its desktop entry, AppStream data and
# manual page checked, installed into this (throw-away) machine, run from /usr/bin, removed.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="${CORVANE_BUILD_DIR:-$here/build}"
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

deb="$(CORVANE_BUILD_DIR="$build" bash "$here/packaging/build-deb.sh" | tail -n 1)"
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
for f in usr/bin/corvane usr/bin/corvane-cli usr/share/applications/corvane.desktop \
  usr/share/mime/packages/corvane.xml usr/share/icons/hicolor/scalable/apps/corvane.svg \
  usr/share/icons/hicolor/48x48/apps/corvane.png usr/share/icons/hicolor/256x256/apps/corvane.png \
  usr/share/man/man1/corvane.1.gz usr/share/man/man1/corvane-cli.1.gz; do
  [ -s "$root/$f" ] || fail "the package lacks /$f"
done
desktop-file-validate "$root/usr/share/applications/corvane.desktop"
appstreamcli validate --no-net --strict "$root"/usr/share/metainfo/*.metainfo.xml
appstreamcli validate-tree --no-net --strict "$root"

# Every option and exit status of the usage text is in the manual page.
page="$work/corvane-cli.1"
zcat "$root/usr/share/man/man1/corvane-cli.1.gz" | sed 's/\\-/-/g' >"$page"
help="$("$root/usr/bin/corvane-cli" --help)"
options="$(grep -oE -- '(^|[ ,])--?[a-z][a-z0-9-]*' <<<"$help" | tr -d ' ,' | sort -u)"
[ -n "$options" ] || fail "no option found in corvane-cli --help"
for option in $options; do
  grep -qF -- "$option" "$page" || fail "corvane-cli.1 does not document $option"
done
codes="$(sed -n '/^Exit status:/,$p' <<<"$help" | grep -oE '^  [0-9]+ ' | tr -d ' ')"
[ -n "$codes" ] || fail "no exit status found in corvane-cli --help"
statuses="$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$page")"
for code in $codes; do
  grep -qx "\.B $code" <<<"$statuses" || fail "corvane-cli.1 does not document exit status $code"
done

# --- Installed ------------------------------------------------------------------------------
mapfile -t files < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print substr($6, 2)}')
apt-get install -y -qq "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log"; fail "install"; }

out="$(/usr/bin/corvane-cli generate --count 1)"
[ "$(wc -l <<<"$out")" -eq 1 ] || fail "corvane-cli printed more than one line: $out"
[[ "$out" =~ ^[1-9.]{81}$ ]] || fail "corvane-cli printed no puzzle line: $out"

[ -f /usr/share/mime/application/x-corvane-grid.xml ] || fail "the MIME database lacks the type"
handler="$(gio mime application/x-corvane-grid | sed -n 1p)"
[[ "$handler" == *": corvane.desktop" ]] || fail "not the default for its type: $handler"

# Root, who could write into /usr/bin, in a home of its own.
home="$work/home"
mkdir -p "$home"
grid="$home/Grille CI.cv3"
/usr/bin/corvane-cli generate --seed 1 --cv3 "$grid"
run() { env -u CORVANE_INI -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u XDG_DATA_DIRS HOME="$home" "$@"; }
rc=0
run QT_QPA_PLATFORM=offscreen timeout 5 /usr/bin/corvane "$grid" >"$work/run.log" 2>&1 || rc=$?
[ "$rc" -eq 124 ] || { cat "$work/run.log"; fail "corvane ended by itself (status $rc)"; }
[ -s "$home/.config/corvane/corvane.ini" ] || fail "no settings in the XDG config folder"
[ ! -e /usr/bin/corvane.ini ] || fail "settings written into /usr/bin"
[ ! -e "$home/.local/share" ] || fail "the system-wide registration was copied into the user's"

# The grid opens from the command line and from the desktop: its name is in the window title.
cat >"$work/open.sh" <<'EOF'
set -euo pipefail
opened() {
  local title="Corvane - Grille CI" id pid
  for _ in $(seq 50); do
    id="$(xwininfo -root -tree | awk -v t="\"$title" 'index($0, t) && !n++ {print $1}')"
    if [ -n "$id" ]; then
      pid="$(xprop -id "$id" _NET_WM_PID | awk '{print $3}')"
      kill "$pid"
      while kill -0 "$pid" 2>/dev/null; do sleep 0.1; done
      return 0
    fi
    sleep 0.2
  done
  return 1
}
/usr/bin/corvane "$1" >/dev/null 2>&1 &
opened || { echo "command line: no window for the grid"; exit 1; }
gio open "$1"
opened || { echo "gio open: no window for the grid"; exit 1; }
EOF
run xvfb-run -a bash "$work/open.sh" "$grid" || fail "the installed program did not open the grid"

# --- Removed --------------------------------------------------------------------------------
apt-get remove -y -qq corvane >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "remove"; }
for f in "${files[@]}" /usr/share/mime/application/x-corvane-grid.xml /usr/bin/corvane.ini; do
  [ ! -e "$f" ] || fail "$f is left after removal"
done
! grep -rqs corvane /usr/share/applications/mimeinfo.cache /usr/share/mime/globs2 ||
  fail "the desktop databases still name corvane after removal"

echo "package check: $(( $(date +%s) - start )) s"
