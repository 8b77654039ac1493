/*
 * Measures frame time as differences between counter readings divided by the counter's frequency.
 * A non-zero m_StopTime marks the timer as stopped and holds the moment it stopped. The
 * constructor leaves it stopped, so Start or Reset must run before time advances.
 */
#include "platform/Source/Host/Timer.h"

#include "platform/Source/Platform/Log.h"
#include "platform/Source/Threads/Clock.h"

namespace Tovra
{
STimerCounter STimerCounter::Performance()
{
    return {&GetPerformanceCounter, &GetPerformanceFrequency};
}

Timer::Timer(STimerCounter counter) : m_Counter(counter)
{
    m_Frequency = m_Counter.m_ReadFrequency ? m_Counter.m_ReadFrequency() : 0;
    // A counter without a frequency would turn every interval into a division by zero.
    if (m_Frequency <= 0)
    {
        m_Frequency = 1;
    }
    const int64_t now = Now();
    m_BaseTime = now;
    m_StopTime = now;
    m_LastTime = now;
}

int64_t Timer::Now() const
{
    return m_Counter.m_ReadCounter ? m_Counter.m_ReadCounter() : 0;
}

void Timer::Reset()
{
    TV_LOG_DEBUG(0, "Timer was reseted.");
    const int64_t now = Now();
    m_BaseTime = now;
    m_LastTime = now;
    // Zero marks the timer as running, so Reset also starts a stopped timer.
    m_StopTime = 0;
}

void Timer::Stop()
{
    if (m_StopTime != 0)
    {
        return;
    }
    TV_LOG_DEBUG(0, "Timer was stopped.");
    const int64_t now = Now();
    m_StopTime = now;
    m_LastTime = now;
}

void Timer::Start()
{
    if (m_StopTime == 0)
    {
        return;
    }
    TV_LOG_DEBUG(0, "Timer was started.");
    const int64_t now = Now();
    // Moving the base forward removes the pause: with base 1000, a stop at 3000 and a start at
    // 8000, the base becomes 6000.
    m_BaseTime += now - m_StopTime;
    m_LastTime = now;
    m_StopTime = 0;
}

void Timer::Tick(double& totalSeconds, double& absoluteSeconds, double& elapsedSeconds)
{
    // While stopped, time is frozen at the stop, so elapsedSeconds is 0.
    const int64_t now = m_StopTime != 0 ? m_StopTime : Now();
    const double frequency = static_cast<double>(m_Frequency);
    totalSeconds = static_cast<double>(now - m_BaseTime) / frequency;
    absoluteSeconds = static_cast<double>(now) / frequency;
    elapsedSeconds = static_cast<double>(now - m_LastTime) / frequency;
    if (elapsedSeconds < 0.0)
    {
        elapsedSeconds = 0.0;
    }
    m_LastTime = now;
}
} // namespace Tovra
