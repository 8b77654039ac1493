/*
 * Turns the calling thread's stack into lines of text. GetCallStackText sets up a string stream
 * and an output that filters by kind; WalkCallStack collects the raw addresses, picks the first
 * one worth showing, resolves each with dladdr and reports through the output's callbacks. A
 * module is announced just before the first shown frame that lies in it. The walk allocates
 * memory, which is why the fatal signal handler in CrashGuard.cpp takes only
 * InterruptedInstruction from here and makes its own walk.
 */
#include "platform/Source/Platform/CallStack.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>
#include <sstream>
#include <ucontext.h>
#include <vector>

#include "platform/Source/Threads/Thread.h"

namespace Tovra
{
namespace Internal
{
void CustomOutput::OnSymbolInit(const char*)
{
}

void CustomOutput::OnLoadModule(const char*)
{
}

void CustomOutput::OnCallstackEntry(const char*)
{
}

void CustomOutput::OnDbgHelpErr(const char*)
{
}

void CustomOutput::OnOutput(const char*)
{
}

namespace
{
constexpr int kMaxFrames = 128;

std::string Demangled(const char* symbol)
{
    int status = 0;
    // A name that is not a mangled C++ one fails here and is returned as it is. On success the
    // buffer comes from malloc, so it must go back through free.
    char* demangled = abi::__cxa_demangle(symbol, nullptr, nullptr, &status);
    if (status != 0 || !demangled)
        return symbol;
    std::string result = demangled;
    std::free(demangled);
    return result;
}
} // namespace

const void* InterruptedInstruction(const void* context)
{
    if (!context)
        return nullptr;
    const auto* machine = static_cast<const ucontext_t*>(context);
#if defined(__x86_64__)
    return reinterpret_cast<const void*>(machine->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    return reinterpret_cast<const void*>(machine->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    return reinterpret_cast<const void*>(machine->uc_mcontext.pc);
#else
    (void)machine;
    return nullptr;
#endif
}

// Must stay a frame of its own: the skip count below takes frame 0 for this function, and inlining
// would drop one frame of the caller instead.
__attribute__((noinline)) void WalkCallStack(CustomOutput& output, const void* context, uint32_t skipFrames)
{
    void* frames[kMaxFrames];
    const int count = backtrace(frames, kMaxFrames);
    char text[1024];
    std::snprintf(text, sizeof text, "Symbols: dynamic symbol tables (dladdr), thread %u",
                  GetCurrentThreadId());
    output.OnSymbolInit(text);
    if (count <= 0)
    {
        output.OnDbgHelpErr("backtrace found no frames");
        return;
    }

    // Frame 0 lies in this function.
    int first = static_cast<int>(skipFrames) + 1;
    if (const void* interrupted = InterruptedInstruction(context))
    {
        // From a signal handler the innermost frames are the handler's own; the walk starts where the
        // thread was interrupted.
        int found = -1;
        for (int index = 0; index < count && found < 0; ++index)
        {
            if (frames[index] == interrupted)
                found = index;
        }
        // A match replaces the skip count; without one the count stays in force and the error line
        // tells the reader that handler frames may be on top.
        if (found >= 0)
            first = found;
        else
        {
            std::snprintf(text, sizeof text, "interrupted at %p, which the walk did not meet", interrupted);
            output.OnDbgHelpErr(text);
        }
    }
    // When the skip count reaches past the end, showing the helper frames beats showing nothing:
    // with 2 frames and first at 2, both are printed.
    if (first >= count)
        first = 0;

    std::vector<std::string> modules;
    for (int index = first; index < count; ++index)
    {
        // When dladdr fails the fields of info mean nothing, so each use is guarded by known; the
        // base is then 0 and the printed offset is the whole address.
        Dl_info info{};
        const bool known = dladdr(frames[index], &info) != 0;
        const uintptr_t address = reinterpret_cast<uintptr_t>(frames[index]);
        const char* module = known && info.dli_fname && *info.dli_fname ? info.dli_fname : "??";
        if (known && std::find(modules.begin(), modules.end(), module) == modules.end())
        {
            modules.emplace_back(module);
            std::snprintf(text, sizeof text, "Module: %s (base %p)", module, info.dli_fbase);
            output.OnLoadModule(text);
        }
        const uintptr_t base = known ? reinterpret_cast<uintptr_t>(info.dli_fbase) : 0;
        std::string line;
        if (known && info.dli_sname)
        {
            const uintptr_t offset = address - reinterpret_cast<uintptr_t>(info.dli_saddr);
            // Numbers start at #00 for the first frame shown. With a symbol at 0x401120 and a
            // module base of 0x400000, address 0x401136 reads as +0x16 and +0x1136.
            std::snprintf(text, sizeof text, "#%02d %p %s+0x%zx (%s+0x%zx)", index - first, frames[index],
                          Demangled(info.dli_sname).c_str(), static_cast<size_t>(offset), module,
                          static_cast<size_t>(address - base));
        }
        else
        {
            // Without a symbol, module and offset are what addr2line needs.
            std::snprintf(text, sizeof text, "#%02d %p ?? (%s+0x%zx)", index - first, frames[index], module,
                          static_cast<size_t>(address - base));
        }
        output.OnCallstackEntry(text);
    }
    if (count == kMaxFrames)
        output.OnDbgHelpErr("the stack is deeper than the walk shows");
}
} // namespace Internal

namespace
{
class CustomStackWalkerOutput : public Internal::CustomOutput
{
public:
    CustomStackWalkerOutput(std::ostringstream& stream, uint32_t kinds) : m_Stream(stream), m_Kinds(kinds) {}

    void OnSymbolInit(const char* text) override { Append(CallStackTextSymbols, text); }
    void OnLoadModule(const char* text) override { Append(CallStackTextModules, text); }
    void OnCallstackEntry(const char* text) override { Append(CallStackTextEntries, text); }
    void OnDbgHelpErr(const char* text) override { Append(CallStackTextErrors, text); }

private:
    void Append(uint32_t kind, const char* text)
    {
        if (m_Kinds & kind)
            m_Stream << text << '\n';
    }

    std::ostringstream& m_Stream;
    uint32_t m_Kinds;
};
} // namespace

__attribute__((noinline)) std::string GetCallStackText(uint32_t kinds, const Thread* thread,
                                                       const void* context)
{
    std::ostringstream stream;
    CustomStackWalkerOutput output(stream, kinds);
    if (thread && thread->GetId() != GetCurrentThreadId())
    {
        char text[128];
        std::snprintf(text, sizeof text, "the stack of thread %u cannot be walked from thread %u",
                      thread->GetId(), GetCurrentThreadId());
        output.OnDbgHelpErr(text);
        return stream.str();
    }
    // The 1 stands for this function's frame; with the walk's own, frames 0 and 1 go and the text
    // starts at the caller, frame 2.
    Internal::WalkCallStack(output, context, 1);
    return stream.str();
}
} // namespace Tovra
