#pragma once
// The call stack of a thread as text, for crash reports.

#include <cstdint>
#include <string>

namespace Tovra
{
class Thread;

// Kinds of text the stack walk produces; GetCallStackText keeps those in its mask.
enum ECallStackText : uint32_t
{
    CallStackTextSymbols = 1, // how symbols are found, and the thread walked
    CallStackTextModules = 2, // the modules (executable and shared libraries) the frames lie in
    CallStackTextEntries = 4, // one line per frame
    CallStackTextErrors = 8,  // why a walk came out short or empty
    CallStackTextAll = 15,
};

namespace Internal
{
// Receives the walk's text, one line per call; every operation ignores its text unless overridden.
class CustomOutput
{
public:
    virtual ~CustomOutput() = default;
    virtual void OnSymbolInit(const char* text);
    virtual void OnLoadModule(const char* text);
    virtual void OnCallstackEntry(const char* text);
    virtual void OnDbgHelpErr(const char* text);
    virtual void OnOutput(const char* text);
};

// Walks the calling thread's stack. context is the processor context a signal handler receives
// (ucontext_t) or null; with it the walk starts at the interrupted instruction. skipFrames drops the
// innermost frames of the caller's own (the walk itself is never shown).
void WalkCallStack(CustomOutput& output, const void* context, uint32_t skipFrames);
// The instruction a signal interrupted, read from a signal handler's processor context (ucontext_t); null
// without a context or on an unknown architecture. Async-signal-safe.
const void* InterruptedInstruction(const void* context);
} // namespace Internal

// The call stack of a thread (the calling one when thread is null) as text, keeping the kinds of lines in
// the mask. Only the calling thread's stack can be walked on this platform: for another thread the text
// holds only an error line. Crash handlers pass CallStackTextAll.
std::string GetCallStackText(uint32_t kinds = CallStackTextAll, const Thread* thread = nullptr,
                             const void* context = nullptr);
} // namespace Tovra
