#!/bin/bash
# Runs fuzz targets for a while each: run.sh BUILD SECONDS [TARGET...]
# BUILD is the QUILLON_FUZZ build folder whose corpus/ make-corpora.sh filled.
# Each target works on a copy of its corpus (BUILD/corpus-work/TARGET) with its
# dictionary; a finding is copied to BUILD/findings/ and fails the run.
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD SECONDS [TARGET...]" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
seconds=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(archive unpack picture cvi scene track)

# Largest input per target: enough for every seed kind, small enough to stay fast.
declare -A max_len=([archive]=65536 [unpack]=65536 [picture]=65536 [cvi]=65536
                    [scene]=262144 [track]=4096)

# The engine keeps content for the process's life by design; leaks are not
# findings. Every other report is.
export ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

mkdir -p "$build/findings" "$build/fuzz-logs"
status=0
for target in "${targets[@]}"; do
  work=$build/corpus-work/$target
  mkdir -p "$work"
  [ -d "$build/corpus/$target" ] && cp -n "$build/corpus/$target"/* "$work"/ 2>/dev/null
  log=$build/fuzz-logs/$target.log
  "$build/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2560 \
      -max_len="${max_len[$target]}" -dict="$here/dict/$target.dict" -close_fd_mask=3 \
      -artifact_prefix="$build/findings/$target-" -print_final_stats=1 \
      "$work" > "$log" 2>&1
  result=$?
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$')
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*$')
  if [ $result -eq 0 ]; then
    echo "$target: ${runs:-?} runs, ${edges:-?} edges, no finding"
  else
    echo "$target: FINDING (exit $result) after ${runs:-?} runs; see $log and $build/findings/"
    grep -m3 -E 'ERROR|runtime error|Assertion|deadly signal' "$log" || tail -5 "$log"
    status=1
  fi
done
exit $status
