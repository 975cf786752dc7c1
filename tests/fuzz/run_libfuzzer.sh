#!/usr/bin/env bash
# Fuzzes the readers of outside data (progression, Voice Leader, backup, copedent and favourites
# files, the store's copedent and favourites values, and the requests of a later start) with
# libFuzzer, one after the other:
#
#   tests/fuzz/run_libfuzzer.sh [seconds per target]     (default 600)
#
# Builds each <reader>_libfuzzer (TARGETS to choose: TARGETS="cop_file favs_file") with clang, the address and undefined-behaviour sanitizers and
# coverage instrumentation in build-fuzz (BUILD_DIR to change it), then runs each on a copy of its
# seed corpus. What a run adds to the corpus stays in <build>/fuzz-corpus/<reader>; a crash, leak
# or timeout is written to <build>/fuzz-findings/.
# Set JOBS for the number of compile jobs (default 1) and FUZZ_ARGS for more libFuzzer flags.
set -euo pipefail

seconds="${1:-600}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build_dir="${BUILD_DIR:-${source_dir}/build-fuzz}"
jobs="${JOBS:-1}"
targets=(${TARGETS:-vlead_file cprog_file migration_file cop_file favs_file stored_value instance_request})
# The sources (under src/core) whose functions the coverage summary lists, per target.
declare -A sources=([vlead_file]="voiceleader/(vl_file|progression_file)"
                    [cprog_file]="voiceleader/(cp_file|progression_file)"
                    [migration_file]="backup/app_migration_system"
                    [cop_file]="copedent/(cop_file|copedent|copedent_rules)"
                    [favs_file]="favorites/(favorites_file|favorites)"
                    [stored_value]="(store/stored_value|frame/app_frame|favorites/favorites)"
                    [instance_request]="host/instance_request")

if ! command -v clang++ >/dev/null; then
  echo "clang++ is missing: run tools/setup.sh" >&2
  exit 1
fi

CC=clang CXX=clang++ cmake -S "${source_dir}" -B "${build_dir}" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUENDEL_LIBFUZZER=ON -DQUENDEL_BUILD_BENCHMARKS=OFF >/dev/null
nice cmake --build "${build_dir}" --parallel "${jobs}" \
  --target "${targets[@]/%/_libfuzzer}"

status=0
for target in "${targets[@]}"; do
  corpus="${build_dir}/fuzz-corpus/${target}"
  findings="${build_dir}/fuzz-findings/${target}"
  log="${build_dir}/fuzz-${target}.log"
  binary="${build_dir}/tests/fuzz/${target}_libfuzzer"
  mkdir -p "${corpus}" "${findings}"
  cp "${source_dir}/tests/fuzz/corpus/${target}/"* "${corpus}/"

  echo "== ${target}: ${seconds} s on ${corpus}"
  # One process, stopping at the first finding; the log keeps libFuzzer's whole report.
  set +e
  nice "${binary}" "${corpus}" \
    -max_total_time="${seconds}" -max_len=65536 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="${findings}/" ${FUZZ_ARGS:-} >"${log}" 2>&1
  result=$?
  set -e

  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)' "${log}" | tail -n 2 || true
  grep -E '^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|peak_rss_mb)' \
    "${log}" || true
  if [ "${result}" -eq 0 ]; then
    echo "no findings"
  else
    status=1
    echo "FINDING (libFuzzer exit ${result}), see ${log}:"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|.*runtime error|.*_fuzz: )' "${log}" | head -n 5 || true
    grep -E 'Test unit written to' "${log}" || true
  fi

  # The reader's functions the corpus reaches now, with the edges libFuzzer counted in each.
  echo "coverage of the corpus (${target}): edges covered/instrumented, function, source"
  nice "${binary}" "${corpus}" -runs=0 -print_coverage=1 2>&1 |
    grep -E "^(UN)?COVERED_FUNC: .*/src/core/${sources[${target}]}\.cpp:" |
    sed -E 's/\(anonymous namespace\)/{anon}/g' |
    awk '{ name = $6; for (i = 7; i < NF; ++i) name = name " " $i; sub(/\(.*/, "", name)
           n = split($NF, path, "/"); printf "  %9s  %s  %s\n", $5, name, path[n] }' || true
done
exit "${status}"
