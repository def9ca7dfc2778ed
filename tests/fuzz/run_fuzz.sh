#!/bin/sh
# Runs one fuzz target for a test:
#   run_fuzz.sh fuzz|replay TARGET PROGRAM SEEDS WORK SECONDS TIMEOUT
# fuzz: the libFuzzer build of the target fuzzes for SECONDS, starting from
# the seed corpus SEEDS; replay: the g++ build replays SEEDS once. Each input
# may take TIMEOUT seconds. Everything the run writes (new inputs, the input
# that failed, the targets' scratch files) goes under WORK, which is emptied
# first. A crash, leak, sanitizer report or timeout fails the test and
# prints the input.
set -u
mode=$1 target=$2 program=$3 seeds=$4 work=$5 seconds=$6 timeout=$7

if [ ! -x "$program" ]; then
  echo "$target: $program was not built; build the test build first." >&2
  exit 1
fi
if [ -z "$(ls -A "$seeds" 2>/dev/null)" ]; then
  echo "$target: no seed corpus: add a few small valid inputs to $seeds." >&2
  exit 1
fi

rm -rf "$work"
mkdir -p "$work/corpus" "$work/tmp"
export TMPDIR="$work/tmp"
# Undefined behaviour is a fault like any other: stop at the first report.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

if [ "$mode" = replay ]; then
  "$program" -timeout="$timeout" "$seeds" >"$work/log" 2>&1
else
  # New inputs go to the first directory, the work corpus; the seeds are
  # only read. A fixed seed and run count make the test run the same inputs
  # every time; open-ended fuzzing is `make fuzz`.
  "$program" -seed=2 -runs=400 -max_total_time="$seconds" -timeout="$timeout" -artifact_prefix="$work/" \
    -print_final_stats=1 "$work/corpus" "$seeds" >"$work/log" 2>&1
fi
status=$?

if [ $status -ne 0 ]; then
  tail -n 80 "$work/log"
  echo
  found=
  for f in "$work"/crash-* "$work"/leak-* "$work"/timeout-* "$work"/oom-* "$work"/slow-unit-*; do
    [ -f "$f" ] || continue
    found=1
    echo "$target failed on this input ($(wc -c <"$f") bytes, kept as $f):"
    od -A x -t x1z -v "$f" | head -n 64
    echo "Once the fault is mended, add the input to $seeds/ so that every run tries it."
  done
  if [ -z "$found" ]; then
    input=$(sed -n 's/^Running: //p' "$work/log" | tail -n 1)
    [ -n "$input" ] && echo "$target failed on $input (exit status $status)."
  fi
  exit 1
fi

if [ "$mode" = replay ]; then
  echo "$target: $(tail -n 1 "$work/log")"
  echo "$target: fuzzing skipped: no clang with libFuzzer; the seed corpus was replayed with g++ instead."
else
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  new=$(find "$work/corpus" -type f | wc -l)
  echo "$target: fuzzed for $seconds s: ${runs:-?} inputs run, $new new ones kept in $work/corpus."
fi
