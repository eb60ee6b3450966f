#!/usr/bin/env bash
# Scans a corpus of real pages that nobody on the project wrote with the embedded loader and in
# Chromium (--browser chromium), and compares the two item lists line for line (kind, document,
# indices, and text after white-space folding). Prints one line per page that differs, then the
# figure.
#
#   bash scripts/corpus-agreement.sh                 # the installed corpus (see below)
#   bash scripts/corpus-agreement.sh PAGE|FOLDER ... # other pages (every *.html below a folder)
#
# The corpus is every page of the Apache HTTP Server manual in apache2-doc, in each of its
# languages (UTF-8, EUC-KR and ISO-8859-1 by their <meta> declarations; a page not translated is
# a link to the English one and counts once), the documentation of w3m (Japanese and German
# UTF-8 that declares no encoding, and its README files, which have no name extension) and the
# API reference of libxslt (libxslt1-dev: ISO-8859-1 pages, each with a search form); the script
# installs the packages (scripts/debian-packages-corpus.txt) where they are missing. The pages
# are copied from where the packages put them to a temporary folder, without their style sheets
# and scripts, and each folder gets a frameset of its own (frameset.navmark.html) that shows its
# first three pages, a frame file that is missing and itself. A page given by name counts
# whatever its name; in a folder, every *.html file does.
# NAVMARK_SCAN names another navmark-scan; JOBS sets how many pages are scanned at once (default:
# the number of cores); BROWSER_TIMEOUT, the seconds a live scan waits for each of the browser's
# answers (navmark-scan's --browser-timeout; default: its own).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/.." && pwd)

scan=${NAVMARK_SCAN:-}
if [[ -z "$scan" ]]; then
    "$here/install-deps.sh"
    "$here/install-deps.sh" "$here/debian-packages-corpus.txt"
    cmake --preset default -S "$repo" >/dev/null
    cmake --build --preset default --target navmark-scan >/dev/null
    scan=$repo/build/default/programs/scan/navmark-scan
fi

if (($# == 0)); then
    set -- /usr/share/doc/apache2-doc/manual /usr/share/doc/w3m \
        /usr/share/doc/libxslt1-dev/html /usr/share/doc/w3m/README /usr/share/doc/w3m/README.dict \
        /usr/share/doc/w3m/README.func /usr/share/doc/w3m/README.cookie
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A copy of each folder without style sheets and scripts: by design the embedded loader reads no
# style sheet and runs no script, so the browser is compared on the pages as they show without
# them (a script of the manual moves its table of contents to the end of the page).
if ! command -v chromium >/dev/null && ! command -v chromium-browser >/dev/null; then
    echo "corpus-agreement: no Chromium to compare with" >&2
    exit 77
fi

pages=()
for i in $(seq 1 $#); do
    where=${!i}
    copy=$work/corpus/$i
    mkdir -p "$copy"
    if [[ -d "$where" ]]; then
        cp -a "$where/." "$copy/"
    else
        cp "$where" "$copy/"
    fi
    find "$copy" -name '*.css' -delete
    find "$copy" -type f -name '*.html' -exec perl -0pi -e 's/<script\b.*?<\/script\s*>//gis' {} +
    if [[ ! -d "$where" ]]; then
        pages+=("$copy/$(basename "$where")")
        continue
    fi
    # Regular files only: the manual's untranslated pages are links to the English ones.
    folder_pages=()
    while IFS= read -r -d '' page; do
        folder_pages+=("$page")
    done < <(find "$copy" -type f -name '*.html' -print0 | sort -z)
    # A frameset of real pages, with a frame whose file is missing and one of the frameset.
    {
        echo '<!DOCTYPE html><html><frameset cols="20%,20%,20%,20%,20%">'
        for page in "${folder_pages[@]:0:3}"; do
            echo "<frame src=\"${page#"$copy"/}\">"
        done
        echo '<frame src="missing.navmark.html"><frame src="frameset.navmark.html"></frameset></html>'
    } >"$copy/frameset.navmark.html"
    pages+=("${folder_pages[@]}" "$copy/frameset.navmark.html")
done
((${#pages[@]} > 0)) || { echo "corpus-agreement: no pages found" >&2; exit 1; }

# Scans one page both ways; writes "<page items> <agreeing items> <loader items> <failed scans>
# <path>".
compare_page() {
    local scan=$1 work=$2 number=$3 page=$4
    local loaded=$work/$number.loader live=$work/$number.live failed=0
    "$scan" --tsv "$page" >"$loaded" 2>/dev/null || { : >"$loaded"; failed=$((failed + 1)); }
    "$scan" --browser chromium ${BROWSER_TIMEOUT:+--browser-timeout "$BROWSER_TIMEOUT"} --tsv \
        "$page" >"$live" 2>/dev/null ||
        { : >"$live"; failed=$((failed + 1)); }
    local total agree
    total=$(($(wc -l <"$live") > 0 ? $(wc -l <"$live") - 1 : 0))
    # Texts compare after white-space folding, as the project's agreement tests compare them.
    agree=$(paste -d '\n' <(tail -n +2 "$live") <(tail -n +2 "$loaded") |
        LC_ALL=C awk -F '\t' -v nbsp=$'\xc2\xa0' '
            function fold(s) {
                gsub(nbsp, " ", s); gsub(/\\[rntf]/, " ", s); gsub(/ +/, " ", s)
                sub(/^ /, "", s); sub(/ $/, "", s); return s
            }
            { key = $2 "\t" $3 "\t" $4 "\t" $5 "\t" fold($6) }
            NR % 2 == 1 { a = key; next }
            a == key { n++ }
            END { print n + 0 }')
    echo "$total $agree $(($(wc -l <"$loaded") > 0 ? $(wc -l <"$loaded") - 1 : 0)) $failed $page" \
        >"$work/$number.result"
}
export -f compare_page

for i in "${!pages[@]}"; do
    printf '%s\0%s\0' "$i" "${pages[$i]}"
done | xargs -0 -n 2 -P "${JOBS:-$(nproc)}" bash -c 'compare_page "$0" "$1" "$2" "$3"' "$scan" "$work"

pages_total=0 pages_agree=0 items_total=0 items_agree=0
for i in "${!pages[@]}"; do
    read -r total agree loaded failed page <"$work/$i.result"
    pages_total=$((pages_total + 1))
    items_total=$((items_total + total))
    items_agree=$((items_agree + agree))
    if ((failed > 0)); then
        echo "failed: ${page#"$work"/corpus/} ($failed of the two scans failed)"
    elif ((total == agree && loaded == total)); then
        pages_agree=$((pages_agree + 1))
    else
        echo "differs: ${page#"$work"/corpus/} (browser $total items, loader $loaded, $agree agree)"
    fi
done
echo "pages that agree item for item: $pages_agree of $pages_total;" \
    "items that agree: $items_agree of $items_total"
