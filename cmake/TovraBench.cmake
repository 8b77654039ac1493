# Benchmarks: tools/bench (TOVRA_BENCH=ON).
