#!/usr/bin/env bash
# ./velmora fuzz fails, naming the target, when a fuzzer dies without leaving
# a finding (killed by SIGKILL or the OOM killer, or ended without its
# statistics), and passes when every fuzzer ends cleanly. The launcher runs
# in a scratch tree of its own with stand-in fuzzers that are already built.
set -euo pipefail
launcher=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

fail() { printf 'FAIL: %s\n' "$*" >&2; exit 1; }

# A tree with the given fuzzers: NAME=BEHAVIOUR, where BEHAVIOUR is the body
# of the stand-in's script.
make_tree() {
  local tree=$1; shift
  mkdir -p "$tree/fuzz" "$tree/build/fuzz/fuzz" "$tree/bin"
  cp "$launcher" "$tree/velmora"
  : >"$tree/build/fuzz/CMakeCache.txt"
  local entry name
  for entry in "$@"; do
    name=${entry%%=*}
    : >"$tree/fuzz/${name}_fuzzer.cpp"
    mkdir -p "$tree/fuzz/corpus/$name"
    printf '#!/usr/bin/env bash\n%s\n' "${entry#*=}" >"$tree/build/fuzz/fuzz/${name}_fuzzer"
    chmod +x "$tree/build/fuzz/fuzz/${name}_fuzzer"
  done
  # Stand-ins for the build tool and the package check: all is built and installed.
  printf '#!/bin/sh\nexit 0\n' >"$tree/bin/cmake"
  printf '#!/bin/sh\nfor p in "$@"; do case $p in -*) ;; *) echo "$p install ok installed";; esac; done\n' \
    >"$tree/bin/dpkg-query"
  chmod +x "$tree/bin/cmake" "$tree/bin/dpkg-query"
}

clean='echo "stat::number_of_executed_units: 1234"; echo "stat::average_exec_per_sec: 1200"; exit 0'

# tree, expected status, then the fuzzers
run_case() {
  local tree=$scratch/$1 expected=$2; shift 2
  make_tree "$tree" "$@"
  local status=0
  PATH="$tree/bin:$PATH" "$tree/velmora" fuzz 1 >"$tree/out" 2>"$tree/err" </dev/null || status=$?
  [ "$status" -eq "$expected" ] || fail "$1: status $status, expected $expected; stderr: $(cat "$tree/err")"
}

run_case all_clean 0 "steady=$clean" "calm=$clean"
grep -qx 'steady: 1234 executions, 1200 per second, 0 findings' "$scratch/all_clean/out" \
  || fail "all_clean: no report line for steady: $(cat "$scratch/all_clean/out")"
grep -v '^velmora: fuzzing ' "$scratch/all_clean/err" && fail "all_clean: more than the progress on stderr"

run_case killed 1 "steady=$clean" 'dying=kill -KILL $$'
grep -q 'velmora: dying: the fuzzer was killed by signal KILL and left no finding' "$scratch/killed/err" \
  || fail "killed: the dying target is not named: $(cat "$scratch/killed/err")"
grep -q 'did not end cleanly: dying$' "$scratch/killed/err" || fail "killed: no summary: $(cat "$scratch/killed/err")"
grep -q 'steady: the fuzzer' "$scratch/killed/err" && fail "killed: the clean target is blamed too"

run_case failed_status 1 'broken=exit 3'
grep -q 'broken: the fuzzer ended with status 3' "$scratch/failed_status/err" \
  || fail "failed_status: $(cat "$scratch/failed_status/err")"

run_case no_statistics 1 'silent=exit 0'
grep -q 'silent: the fuzzer ended without its statistics' "$scratch/no_statistics/err" \
  || fail "no_statistics: $(cat "$scratch/no_statistics/err")"

echo "fuzz status: 4 passed, 0 failed"
