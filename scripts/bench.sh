#!/usr/bin/env bash
# Builds with the benchmark on and runs it; never part of the test command.
# The first run makes the benchmark databases (10,000 and 1,000,000 preventives; the large
# SQLite file is about 7 GB and takes a few minutes) under build-bench/data, and keeps them.
# PostgreSQL is measured too when KELVO_BENCH_PG_URL (or KELVO_TEST_PG_URL) names a server
# (an admin URL; the databases kelvo_bench_small and kelvo_bench_large are made there once).
# Arguments go to the program: --runs N, --engine sqlite|postgresql|all, --size small|large|all.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-bench -G Ninja -DKELVO_BUILD_BENCH=ON -DKELVO_BUILD_TESTS=OFF > /dev/null
cmake --build build-bench --parallel "$(nproc)" --target kelvo_bench
exec build-bench/bench/kelvo_bench --data build-bench/data "$@"
