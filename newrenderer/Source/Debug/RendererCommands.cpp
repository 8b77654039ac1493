/*
 * Runs typed text commands against the renderer facade. ExecuteRendererCommand splits the line
 * into lower-case words and acts on the first one, through the target, its low-level renderer or
 * the process-wide commit flags. Those flags live in one atomic word that other code reads through
 * GetRendererCommitFlags.
 */
#include "newrenderer/Source/Debug/RendererCommands.h"

#include <atomic>
#include <vector>

#include "core/Source/Base/NiloString.h"
#include "newrenderer/Source/LowLevel/IRenderer.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra
{
namespace
{
std::atomic<uint32_t> s_CommitFlags{0};

// Leading spaces dropped, lower-cased, split at every space: two spaces in a row give an empty word.
std::vector<std::string> SplitCommand(const std::string& command)
{
    size_t start = command.find_first_not_of(' ');
    std::vector<std::string> words;
    if (start == std::string::npos)
        return words;
    std::string text = command.substr(start);
    ToLowerAscii(text);
    size_t from = 0;
    while (true)
    {
        const size_t space = text.find(' ', from);
        words.push_back(text.substr(from, space == std::string::npos ? std::string::npos : space - from));
        if (space == std::string::npos)
            break;
        // After a trailing space, from equals the text's length, which substr accepts, so the list
        // ends with an empty word.
        from = space + 1;
    }
    return words;
}

// Each buffer kind has a pair of opposite bits, 1 and 2 for VB, 4 and 8 for IB; clearing one while
// setting the other keeps them exclusive. Forcing VB to true turns flags 6 into 5 and leaves the
// IB bit alone.
void SetCommitFlags(uint32_t clear, uint32_t set, const char* value, const char* kind)
{
    s_CommitFlags = (s_CommitFlags.load() & ~clear) | set;
    TV_RENDERER_LOG_INFO("Forced %s commit to '%s'", kind, value);
}
} // namespace

uint32_t GetRendererCommitFlags()
{
    return s_CommitFlags.load();
}

// Replaces the whole word, unlike the force commands, which change one pair.
void SetRendererCommitFlags(uint32_t flags)
{
    s_CommitFlags = flags;
}

// Only "switch" with a known type can return true, passing on the target's answer. The other
// commands return false even after they have run.
bool ExecuteRendererCommand(IRendererCommandTarget& target, const std::string& command)
{
    const std::vector<std::string> words = SplitCommand(command);
    if (words.empty())
        return false;
    const std::string& name = words[0];
    if (name == "switch")
    {
        if (words.size() < 2)
            return false;
        static const struct
        {
            const char* word;
            int32_t type;
        } kTypes[] = {{"gl", 1}, {"dx9", 0}, {"dx10", 6}, {"dx11", 7}, {"null", -1}, {"glsl", 5}};
        // Words after the type are ignored. A double space before it makes words[1] empty, which
        // matches nothing.
        for (const auto& type : kTypes)
            if (words[1] == type.word)
                return target.SetRendererType(type.type);
        return false;
    }
    // The value equals the overlay's kFlagFpsGraph; the graph appears only while kFlagStatistics
    // is set too.
    if (name == "fpschart")
        target.ToggleDebugFlag(2);
    else if (name == "vsync")
    {
        if (IRenderer* renderer = target.GetCommandRenderSystem())
        {
            const bool on = renderer->GetVSync();
            TV_RENDERER_LOG_INFO("Switching vsync from %s to %s", on ? "enabled" : "disabled",
                                 on ? "disabled" : "enabled");
            renderer->SetVSync(!on);
            // The state is read back because the renderer may not have taken the change.
            TV_RENDERER_LOG_INFO("Switch %s", renderer->GetVSync() == !on ? "succesfull" : "failed");
        }
    }
    else if (name == "disable")
        target.DisableRenderer();
    else if (name == "enable")
        target.EnableRenderer();
    else if (name == "logtextures")
    {
        if (IRenderer* renderer = target.GetCommandRenderSystem())
            renderer->LogTextures();
    }
    else if (name == "force_vb_commit_1")
        SetCommitFlags(2, 1, "true", "VB");
    else if (name == "force_vb_commit_0")
        SetCommitFlags(1, 2, "false", "VB");
    else if (name == "force_ib_commit_1")
        SetCommitFlags(8, 4, "true", "IB");
    else if (name == "force_ib_commit_0")
        SetCommitFlags(4, 8, "false", "IB");
    return false;
}
} // namespace Tovra
