#!/bin/sh
# Makes the seed corpora of the fuzz targets from the end-to-end cases:
#   tests/e2e/mk392/*.t -> tests/fuzz/fuzz_makefile/e2e-CASE-N
#   tests/e2e/cc392/*.t -> tests/fuzz/fuzz_ccargs/e2e-CASE-N
# one seed for each line of a case's run script that starts the program.
# The hand-written seeds (names not starting with "e2e-") stay as they are.
# Usage: fuzz/make-seeds.sh   (from anywhere; rewrites the e2e- seeds)
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=$top/tests/fuzz

convert() {
  # $1: program (mk392 or cc392), $2: case file, $3: output prefix
  awk -v prog="$1" -v prefix="$3" '
    function flush(   i, n, f, seed, w, k, nw) {
      n = 0
      for (i = 1; i <= nrun; i++) {
        line = run[i]
        sub(/^[ \t]+/, "", line)
        if (index(line, prog " ") != 1 && line != prog) continue
        line = substr(line, length(prog) + 1)
        # The words up to the first shell operator.
        cut = match(line, /[;|&<>]|[0-9]>/)
        if (cut > 0) line = substr(line, 1, cut - 1)
        gsub(/"/, "", line)
        gsub(/\047/, "", line)
        seed = prefix "-" (++n)
        if (prog == "mk392") {
          printf "%s", files["makefile"] > seed
          printf "=== args%s\n", line > seed
          for (f in files) if (f != "makefile") printf "=== file %s\n%s", f, files[f] > seed
        } else {
          nw = split(line, w, /[ \t]+/)
          for (k = 1; k <= nw; k++) if (w[k] != "") printf "%s\n", w[k] > seed
          for (f in files) printf "=== file %s\n%s", f, files[f] > seed
        }
        for (k = 1; k <= nenv; k++) printf "=== env %s\n%s\n", envname[k], envvalue[k] > seed
        close(seed)
      }
    }
    /^=== / {
      sec = substr($0, 5)
      if (sec ~ /^file /) { name = substr(sec, 6); sub(/ noeol$/, "", name); files[name] = ""; cur = "file" }
      else if (sec == "env") cur = "env"
      else if (sec == "run") cur = "run"
      else cur = ""
      next
    }
    cur == "file" { files[name] = files[name] $0 "\n"; next }
    cur == "run" { run[++nrun] = $0; next }
    cur == "env" {
      eq = index($0, "=")
      if (eq > 1) {
        nm = substr($0, 1, eq - 1)
        if (nm != "PATH" && nm != "HOME" && nm != "TMPDIR" && nm !~ /^SIM392_/) {
          envname[++nenv] = nm; envvalue[nenv] = substr($0, eq + 1)
        }
      }
      next
    }
    END { flush() }
  ' "$2"
}

for pair in "mk392 fuzz_makefile" "cc392 fuzz_ccargs"; do
  set -- $pair
  mkdir -p "$out/$2"
  rm -f "$out/$2"/e2e-*
  for case in "$top"/tests/e2e/"$1"/*.t; do
    [ -f "$case" ] || continue
    convert "$1" "$case" "$out/$2/e2e-$(basename "$case" .t)"
  done
  # Identical seeds add nothing.
  if command -v md5sum >/dev/null 2>&1; then
    md5sum "$out/$2"/e2e-* 2>/dev/null | sort | awk 'seen[$1]++ { print $2 }' | xargs rm -f
  fi
done
