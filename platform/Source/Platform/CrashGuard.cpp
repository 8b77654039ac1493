#include "platform/Source/Platform/CrashGuard.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <typeinfo>
#include <unistd.h>

#include "platform/Source/Platform/CallStack.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/Logger.h"

namespace Tovra
{
namespace
{
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS};
constexpr size_t kAlternateStackSize = 256 * 1024;

std::atomic<bool> g_Installed{false};
// Set by the first thread that reports; a fault while reporting, or a second thread's crash, ends the
// process without a second report.
std::atomic<bool> g_Reporting{false};
thread_local ThreadCrashReportHook t_CrashReportHook = nullptr;

void WriteRaw(const char* text)
{
    size_t length = std::strlen(text);
    while (length > 0)
    {
        const ssize_t written = write(STDERR_FILENO, text, length);
        if (written <= 0)
            return;
        text += written;
        length -= static_cast<size_t>(written);
    }
}

[[noreturn]] void WriteReportAndExit(const char* reason, const void* context)
{
    const std::string stack = GetCallStackText(CallStackTextAll, nullptr, context);
    if (t_CrashReportHook)
        t_CrashReportHook(stack.c_str());
    TV_LOG_ERROR(0, "%s", reason);
    TV_LOG_ERROR(0, "Call stack:\n%s", stack.c_str());
    // The default configuration logs nowhere; a crash is always shown on standard error (unless the
    // debugger sink has just written it there).
    const std::shared_ptr<LoggerImpl> logger = GetLogger();
    if (!logger || !(logger->GetSinkFlags() & LogSinkDebug))
    {
        WriteRaw(reason);
        WriteRaw("\nCall stack:\n");
        WriteRaw(stack.c_str());
    }
    _exit(CrashExitCode);
}

void OnFatalSignal(int signal, siginfo_t* information, void* context)
{
    if (g_Reporting.exchange(true))
        _exit(CrashExitCode);
    // Written with write() first: if the report below fails, this much still reaches the terminal.
    WriteRaw("Fatal signal, writing crash report\n");
    char reason[160];
    if (information && information->si_code > 0)
        std::snprintf(reason, sizeof reason, "Fatal signal %d (%s) at address %p", signal, strsignal(signal),
                      information->si_addr);
    else
        // Sent by a process (kill, raise, abort): there is no faulting address.
        std::snprintf(reason, sizeof reason, "Fatal signal %d (%s) sent by process %d", signal,
                      strsignal(signal), information ? static_cast<int>(information->si_pid) : 0);
    WriteReportAndExit(reason, context);
}

std::string CurrentExceptionText()
{
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return "std::terminate called without an active exception";
    try
    {
        std::rethrow_exception(current);
    }
    catch (const std::exception& exception)
    {
        return std::string("Unhandled exception ") + typeid(exception).name() + ": " + exception.what();
    }
    catch (...)
    {
        return "Unhandled exception of unknown type";
    }
}

void OnTerminate()
{
    ReportCrashAndExit(CurrentExceptionText().c_str());
}
} // namespace

void ReportCrashAndExit(const char* reason, const void* context)
{
    if (g_Reporting.exchange(true))
        _exit(CrashExitCode);
    WriteReportAndExit(reason, context);
}

void SetThreadCrashReportHook(ThreadCrashReportHook hook)
{
    t_CrashReportHook = hook;
}

void InstallCrashGuard()
{
    if (g_Installed.exchange(true))
        return;

    // Static, not heap: the handlers may run until the process ends, and a heap block that is never freed
    // would be reported as a leak at every clean exit.
    alignas(16) static char alternateStack[kAlternateStackSize];
    stack_t alternate{};
    alternate.ss_sp = alternateStack;
    alternate.ss_size = kAlternateStackSize;
    if (sigaltstack(&alternate, nullptr) != 0)
        TV_LOG_WARNING(1, "Crash guard: no alternate signal stack, stack overflows will not be reported");

    struct sigaction action
    {
    };
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (const int signal : kFatalSignals)
        sigaction(signal, &action, nullptr);

    std::set_terminate(&OnTerminate);
}
} // namespace Tovra
