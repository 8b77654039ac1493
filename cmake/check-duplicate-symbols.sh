#!/bin/sh
# With the engine as shared libraries, a program that defines a function or variable the engine defines too
# links without complaint (its definition silently replaces the engine's), where linking the engine's object
# files would have failed on the duplicate; so does a definition that two engine libraries share. This lists
# such definitions: the strong global symbols a program defines that an engine library also exports, and
# those two engine libraries both export. Weak ones (inline functions, template instances) are meant to be
# shared, and the program's copies of engine variables it reads (copy relocations) are the engine's own: both
# are left out.
#   check-duplicate-symbols.sh ENGINE_LIBRARY... -- PROGRAM...
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
# nm -p leaves the symbols in table order: they are sorted once, here, instead of twice, and byte by byte
# (the locale's collation of some million mangled names was most of the sorting); comm reads them alike.
export LC_ALL=C
strong() { awk '$2 ~ /^[TDBRGS]$/ && $3 !~ /^(_init|_fini|_edata|_end|__bss_start|_start|_IO_stdin_used|__data_start|data_start|__dso_handle|main)$/ { print $3 }' | sort -u; }
status=0
: >"$work/all"
libraries=0
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  nm -p -D --defined-only "$1" | strong >"$work/library" || exit 2
  comm -12 "$work/all" "$work/library" >"$work/both"
  if [ -s "$work/both" ]; then
    echo "$(basename "$1") defines what a library before it defines:"
    c++filt <"$work/both" | sed 's/^/  /'
    status=1
  fi
  sort -u "$work/all" "$work/library" -o "$work/all"
  libraries=$((libraries + 1))
  shift
done
[ "$1" = "--" ] && shift
for program in "$@"; do
  nm -p --defined-only --extern-only "$program" | strong >"$work/program" || exit 2
  comm -12 "$work/all" "$work/program" >"$work/both"
  # Reading the relocations is the slow part: only when there is something to excuse.
  if [ -s "$work/both" ]; then
    readelf -rW "$program" | awk '$3 == "R_X86_64_COPY" { sub(/@.*/, "", $5); print $5 }' | sort -u >"$work/copies"
    comm -23 "$work/both" "$work/copies" >"$work/both.left"
    mv "$work/both.left" "$work/both"
  fi
  if [ -s "$work/both" ]; then
    echo "$(basename "$program") defines what the engine defines:"
    c++filt <"$work/both" | sed 's/^/  /'
    status=1
  fi
done
[ $status -eq 0 ] && echo "no program or engine library redefines an engine symbol ($libraries libraries, $# programs)"
exit $status
