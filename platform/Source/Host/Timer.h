#pragma once
// The host's frame clock: seconds between frames from the high-resolution counter. It can be stopped and
// started again, and the stopped interval never counts, so a paused game does not jump forward on resume.

#include <cstdint>

namespace Tovra
{
// Where a timer reads its counter. The host uses the engine's monotonic counter; tests hand in a fake.
struct STimerCounter
{
    int64_t (*m_ReadCounter)() = nullptr;
    int64_t (*m_ReadFrequency)() = nullptr;

    static STimerCounter Performance();
};

class Timer
{
public:
    explicit Timer(STimerCounter counter = STimerCounter::Performance());

    void Reset();
    void Stop();
    void Start();
    // totalSeconds: running time without the stopped intervals; absoluteSeconds: the counter in seconds;
    // elapsedSeconds: since the previous tick, never negative.
    void Tick(double& totalSeconds, double& absoluteSeconds, double& elapsedSeconds);

    bool IsStopped() const { return m_StopTime != 0; }

private:
    int64_t Now() const;

    STimerCounter m_Counter;
    int64_t m_Frequency = 1;
    int64_t m_BaseTime = 0;
    int64_t m_StopTime = 0;
    int64_t m_LastTime = 0;
};
} // namespace Tovra
