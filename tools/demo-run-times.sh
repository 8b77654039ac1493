#!/usr/bin/env bash
# Where the demo's end-to-end time goes: each headless driver run's processor seconds (user + system), with
# the test that made it and the kind of run, summed per test and per kind.
#   tools/demo-run-times.sh run <log> <test command...>   the command (ctest, a test program) with every
#                                                         driver run logged to <log>
#   tools/demo-run-times.sh sum <log>                     the sums, the costliest first
# The driver runs go through this script as TOVRA_DEMO_RUN_HOOK (tests/support/DemoDriver.cpp).
set -euo pipefail
self=$(cd "$(dirname "$0")" && pwd)/$(basename "$0")

case "${1:-}" in
  hook)
    shift
    # The run goes on in the background so that a signal meant for it (a test's timeout sends SIGTERM) is
    # passed on rather than ending this script; the shell's own times then are the run's.
    "$@" &
    child=$!
    trap 'kill -TERM "$child" 2>/dev/null' TERM
    trap 'kill -INT "$child" 2>/dev/null' INT
    status=0
    while true; do
      wait "$child" && status=0 || status=$?
      kill -0 "$child" 2>/dev/null || break
    done
    trap - TERM INT
    # The second line of `times`: the children's user and system time, "0m1.250s 0m0.110s".
    times_file=$(mktemp)
    times >"$times_file"
    children=$(sed -n 2p "$times_file")
    rm -f "$times_file"
    user=$(echo "$children" | awk '{split($1, a, /[ms]/); print a[1] * 60 + a[2]}')
    system=$(echo "$children" | awk '{split($2, a, /[ms]/); print a[1] * 60 + a[2]}')
    # One short write per run: the programs of the suite append side by side.
    args="$*"
    printf '%s %s %s %s\n' "$user" "$system" "${TOVRA_DEMO_TEST:-(none)}" "${args:0:3000}" >>"$TOVRA_DEMO_RUN_LOG"
    exit "$status"
    ;;
  run)
    log=$(realpath -m "$2")
    shift 2
    : >"$log"
    TOVRA_DEMO_RUN_HOOK="$self hook" TOVRA_DEMO_RUN_LOG="$log" "$@"
    ;;
  sum)
    # A run's kind by what it was given: a point of the playthrough played for the walks after it, a walk
    # begun from one, a run shared by several tests, a hardware-renderer run, a walk given a seed, the rest.
    awk '
      function kind(line) {
        if (line ~ /demo-resume\//) return "resume point played"
        if (line ~ /demo-once\//) return "played once, shared"
        if (line ~ /--renderer hardware/) return "hardware renderer"
        if (line ~ /\.from-/) return "walk from a resume point"
        if (line ~ /--seed/) return "seeded, from the start"
        return "other, from the start"
      }
      {
        seconds = $1 + $2; total += seconds; runs++
        k = kind($0); by_kind[k] += seconds; count_kind[k]++
        by_test[$3] += seconds; count_test[$3]++
      }
      END {
        printf "total processor seconds of %d runs: %.1f\n-- per kind (seconds, runs)\n", runs, total
        for (k in by_kind) printf "%8.1f %4d  %s\n", by_kind[k], count_kind[k], k | "sort -rn"
        close("sort -rn")
        print "-- per test (seconds, runs)"
        for (t in by_test) printf "%8.1f %4d  %s\n", by_test[t], count_test[t], t | "sort -rn"
        close("sort -rn")
      }' "$2"
    ;;
  *)
    sed -n '2,7p' "$0" >&2
    exit 2
    ;;
esac
