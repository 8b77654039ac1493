#!/usr/bin/env bash
# Prints the CMake options, one a line, that choose the compiler of a new sanitizer test build folder:
# clang when it is installed (tools/debian-packages.txt lists it) or TOVRA_TEST_COMPILER=clang asks for it,
# g++ (CMake's default compiler, nothing printed) with TOVRA_TEST_COMPILER=gcc or when clang is missing.
# Under the sanitizers clang 14 compiles the test command in a quarter to a third less processor time than
# g++ 12 (the engine's batches a third less, the test programs' unoptimised code more than half less), and
# the suite runs in about the same time; README, "Build and test time". The player's and the benchmarks'
# builds use g++.
set -euo pipefail
have_clang() { command -v clang >/dev/null && command -v clang++ >/dev/null; }
choice=${TOVRA_TEST_COMPILER:-}
if [[ -z "$choice" ]]; then
  if have_clang; then
    choice=clang
  else
    echo "test-compiler.sh: clang++ is not installed; the test build uses g++" >&2
    choice=gcc
  fi
fi
case "$choice" in
  clang)
    if ! have_clang; then
      echo "test-compiler.sh: TOVRA_TEST_COMPILER=clang, but clang++ is not installed" >&2
      exit 2
    fi
    echo "-DCMAKE_C_COMPILER=clang"
    echo "-DCMAKE_CXX_COMPILER=clang++"
    ;;
  gcc) ;;
  *)
    echo "test-compiler.sh: TOVRA_TEST_COMPILER is clang or gcc, not ${choice}" >&2
    exit 2
    ;;
esac
