#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the manual pages, plain or compressed: every page renders with groff without a
# warning; every page of corvane-cli (its file name says so), English or French, documents each
# option and exit status that `CLI --help` lists; the French pages (in a folder named fr) put a
# no-break space ("\ ") before : ; ! ? and inside « », and leave none of ; ! ? » glued to its word.
# Usage: packaging/check-man-pages.sh CLI PAGE...
set -euo pipefail
cli="$1"
shift

help="$("$cli" --help)"
options="$(grep -oE -- '(^|[ ,])--?[a-z][a-z0-9-]*' <<<"$help" | tr -d ' ,' | sort -u)"
codes="$(sed -n '/^Exit status:/,$p' <<<"$help" | grep -oE '^  [0-9]+ ' | tr -d ' ')"
[ -n "$options" ] && [ -n "$codes" ] || { echo "no option or exit status in $cli --help"; exit 1; }

failed=0
for page in "$@"; do
  name="$(basename "$page")"
  bad() {
    echo "$page: $*"
    failed=1
  }
  case "$page" in
    *.gz) text="$(zcat "$page")" ;;
    *) text="$(cat "$page")" ;;
  esac
  warnings="$(preconv <<<"$text" | groff -man -ww -z -Tutf8 2>&1)" || true
  [ -z "$warnings" ] || bad "groff warns: $warnings"

  case "$name" in
    corvane-cli.6*)
      plain="$(sed 's/\\-/-/g' <<<"$text")"
      for option in $options; do
        grep -qF -- "$option" <<<"$plain" || bad "does not document $option"
      done
      statuses="$(sed -n '/^\.SH \(EXIT STATUS\|CODE DE RETOUR\)/,/^\.SH /p' <<<"$text")"
      [ -n "$statuses" ] || bad "has no exit status section"
      for code in $codes; do
        grep -qx "\.B $code" <<<"$statuses" || bad "does not document exit status $code"
      done
      ;;
  esac

  case "$page" in
    */fr/*)
      # A plain blank before a sign or inside the quotes breaks the line there.
      hits="$(grep -nvE '^\.\\"' <<<"$text" | grep -E '(^[0-9]+:|[^\\]) [;:!?»]|« ' || true)"
      [ -z "$hits" ] || bad "a plain blank where French wants a no-break space: $hits"
      # A sign glued to the word before it (a macro's argument, say). Colons are left out: the
      # page quotes English messages of the program ("several solutions: ...").
      rendered="$(preconv <<<"$text" | groff -man -Tutf8 -P -cbou 2>/dev/null)"
      hits="$(grep -nE '[[:alnum:])][;!?»]([[:space:]]|$)|«[^[:space:]]' <<<"$rendered" || true)"
      [ -z "$hits" ] || bad "a sign without its space: $hits"
      ;;
  esac
done
exit "$failed"
