#!/usr/bin/env bash
# Prints the CMake options, one a line, that choose the compiler of a new sanitizer test build folder:
# TOVRA_TEST_COMPILER=clang chooses clang, =gcc or unset g++ (CMake's default compiler, nothing printed).
# Under the sanitizers clang 14 compiles the whole test command in about a quarter less processor time than
# g++ 12 (the engine's batches a third less, the test programs' unoptimised code more than half less), and
# the suite runs in about the same time; README, "Build and test time". The player's and the benchmarks'
# builds use g++.
set -euo pipefail
case "${TOVRA_TEST_COMPILER:-gcc}" in
  clang)
    if ! command -v clang >/dev/null || ! command -v clang++ >/dev/null; then
      echo "test-compiler.sh: TOVRA_TEST_COMPILER=clang, but clang++ is not installed" >&2
      exit 2
    fi
    echo "-DCMAKE_C_COMPILER=clang"
    echo "-DCMAKE_CXX_COMPILER=clang++"
    ;;
  gcc) ;;
  *)
    echo "test-compiler.sh: TOVRA_TEST_COMPILER is clang or gcc, not ${TOVRA_TEST_COMPILER}" >&2
    exit 2
    ;;
esac
