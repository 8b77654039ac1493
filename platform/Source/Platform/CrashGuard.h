#pragma once
// The crash guard: a fatal signal (invalid memory access, bus error, arithmetic fault, illegal
// instruction, abort) is reported with the call stack on standard error and in the log file, written with
// async-signal-safe calls only (the crash may be inside malloc or under the logger's lock); an exception
// that nothing catches is logged as an error with the call stack, also written to standard error. Either
// way the process ends with CrashExitCode. The guard also ignores SIGXFSZ, so a file-size limit fails a
// write instead of killing the process. The host installs it once at
// start-up, before the first frame; a frame that lets an exception escape must not catch it itself, so
// the stack is still whole when the guard reports it.

namespace Tovra
{
inline constexpr int CrashExitCode = 3;

// Installs the signal handlers (with an alternate signal stack for the calling thread, so a stack overflow
// on it is reported too), ignores SIGXFSZ and installs the handler for uncaught exceptions. Calling it again
// does nothing.
void InstallCrashGuard();

// A writer of one more report for crashes on the calling thread (the audio thread keeps its own file). It
// gets the call stack text and must be safe inside a signal handler. Null removes it.
using ThreadCrashReportHook = void (*)(const char* callStack);
void SetThreadCrashReportHook(ThreadCrashReportHook hook);

// The exit code of a game that did not end in time after SIGTERM or SIGINT (128 + SIGTERM, as a shell has it).
inline constexpr int TerminationExitCode = 143;
// The game's own deadline: the ordered shutdown (the profile and game saved) takes well under a second.
inline constexpr double kTerminationDeadlineSeconds = 10.0;

// After SIGTERM or SIGINT the game ends within this many seconds, however long the frame it is in: the
// handler installed before (SDL's, which asks for the ordered shutdown) still runs first, and a watch thread
// ends the process with TerminationExitCode when the ordered shutdown has not ended it by then. Saves are
// written aside and renamed into place, so an end at any instant leaves the last whole save. Installed once,
// after SDL's own handlers; calling it again does nothing.
void InstallTerminationDeadline(double seconds);

// Logs the reason and the calling thread's call stack, writes both to standard error and ends the
// process at once with CrashExitCode. context is a signal handler's processor context, or null.
[[noreturn]] void ReportCrashAndExit(const char* reason, const void* context = nullptr);
} // namespace Tovra
