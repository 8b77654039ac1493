#pragma once
// Two sides of a case timed in the same rounds. Run seconds apart, the engine's and the bare side of a case
// meet a shared machine at different moments, and their ratio says as much of the machine as of the engine.
// A paired case times a few steps of one side and then as many of the other in each round (the order
// swapped each round), by the processor time of the whole process and by the clock, and reports the
// medians of the rounds' own ratios.

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

namespace Tovra::Bench
{
// Processor seconds of every thread of the process.
inline double ProcessSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

inline double ClockSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Runs the rounds over the case's iterations: each side's step returns false when it failed, which ends the
// case with the error given. Sets the counters bench.sh reads: ratio_median and ratio_least (processor
// time, the least round against the least), clock_ratio_median, engine_ms and bare_ms (the least rounds'
// time a step). The first round touches both sides' memory for the first time and is left out.
template <class EngineStep, class BareStep>
bool MeasurePaired(benchmark::State& state, int stepsPerSide, EngineStep&& engineStep, BareStep&& bareStep,
                   const char* failure)
{
    std::vector<double> ratios;
    std::vector<double> clockRatios;
    double leastEngine = 0.0;
    double leastBare = 0.0;
    int rounds = 0;
    for (auto _ : state)
    {
        double processor[2] = {};
        double clock[2] = {};
        for (int turn = 0; turn < 2; ++turn)
        {
            const bool engineSide = (turn == 0) == (rounds % 2 == 0);
            const double processorStart = ProcessSeconds();
            const double clockStart = ClockSeconds();
            for (int i = 0; i < stepsPerSide; ++i)
            {
                if (!(engineSide ? engineStep() : bareStep()))
                {
                    state.SkipWithError(failure);
                    return false;
                }
            }
            processor[engineSide ? 0 : 1] = (ProcessSeconds() - processorStart) / stepsPerSide;
            clock[engineSide ? 0 : 1] = (ClockSeconds() - clockStart) / stepsPerSide;
        }
        if (rounds++ == 0)
            continue;
        leastEngine = rounds == 2 ? processor[0] : std::min(leastEngine, processor[0]);
        leastBare = rounds == 2 ? processor[1] : std::min(leastBare, processor[1]);
        ratios.push_back(processor[0] / processor[1]);
        clockRatios.push_back(clock[0] / clock[1]);
    }
    if (ratios.empty())
    {
        state.SkipWithError("the pairing needs two rounds at least");
        return false;
    }
    std::sort(ratios.begin(), ratios.end());
    std::sort(clockRatios.begin(), clockRatios.end());
    state.counters["ratio_median"] = ratios[ratios.size() / 2];
    state.counters["ratio_least"] = leastEngine / leastBare;
    state.counters["clock_ratio_median"] = clockRatios[clockRatios.size() / 2];
    state.counters["engine_ms"] = leastEngine * 1e3;
    state.counters["bare_ms"] = leastBare * 1e3;
    return true;
}
} // namespace Tovra::Bench
