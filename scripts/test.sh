#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
# PostgreSQL cases run against KELVO_TEST_PG_URL when it names a server (.ci/run starts one);
# without it they are skipped, and say so.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Layout: every C++ source file as .clang-format lays it out.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror
cmake -S . -B build -G Ninja -DKELVO_BUILD_TESTS=ON > /dev/null
cmake --build build --parallel "$(nproc)"
ctest --test-dir build --output-on-failure --parallel "$(nproc)"
