/*
 * Holds the helpers the sound scripts share: attribute readers with defaults, the pan rule, random
 * draws from the SoundScript stream and the work log. The functions keep no state of their own.
 */
#include "core/Source/Audio/SoundScript.h"

#include <algorithm>
#include <cmath>

#include "core/Source/Base/NiloRandom.h"
#include "core/Source/XMLParser/IXMLNode.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
float ReadFloatAttribute(IXMLNode& element, const char* name, float defaultValue, bool* found)
{
    const bool present = element.HasAttribute(name);
    if (found != nullptr)
        *found = present;
    if (!present)
        return defaultValue;
    const float value = StrToFloat(element.GetAttribute(name));
    // A non-finite number yields the default, yet found stays true because the attribute was
    // there.
    return std::isfinite(value) ? value : defaultValue;
}

int32_t ReadIntAttribute(IXMLNode& element, const char* name, int32_t defaultValue, bool* found)
{
    const bool present = element.HasAttribute(name);
    if (found != nullptr)
        *found = present;
    return present ? StrToInt(element.GetAttribute(name)) : defaultValue;
}

bool ReadBoolAttribute(IXMLNode& element, const char* name, bool defaultValue, bool* found)
{
    const bool present = element.HasAttribute(name);
    if (found != nullptr)
        *found = present;
    return present ? CharToBool(element.GetAttribute(name)) : defaultValue;
}

float CombinePan(float a, float b)
{
    a = std::clamp(a, -1.0f, 1.0f);
    b = std::clamp(b, -1.0f, 1.0f);
    // Negative pans shrink the first product and positive ones the second. Pans 0.5 and 0.5 give 1
    // - 0.5 * 0.5 = 0.75, while -0.5 and 0.5 give 0.5 - 0.5 = 0.
    return (1.0f + std::min(a, 0.0f)) * (1.0f + std::min(b, 0.0f)) -
           (1.0f - std::max(a, 0.0f)) * (1.0f - std::max(b, 0.0f));
}

int32_t SoundRandomInt()
{
    return NiloRand(ERandomStream::SoundScript);
}

float SoundRandom01()
{
    return static_cast<float>(SoundRandomInt() % 10000) / 10000.0f;
}

void LogSoundWork(bool error, const void* identity, int32_t playId, int32_t depth, const std::string& message)
{
    // Tested before formatting, so no text is built when neither log wants it.
    const bool logged = IsSoundWorkLogged();
    if (!logged && !IsSoundDebugLogOpen())
        return;
    // The width indents by two columns per depth level; depth 3 gives six.
    const std::string text = Format("[%d,%d]%*c ", playId, depth, 2 * depth, ' ') + message;
    if (logged)
    {
        if (error)
            TV_LOG_ERROR(1, "%s", text.c_str());
        else if (identity == nullptr)
            TV_LOG_INFO(1, "%s", text.c_str());
        else
            TV_LOG_INFO(1, "0x%08X - %s", static_cast<uint32_t>(reinterpret_cast<uintptr_t>(identity)),
                        text.c_str());
    }
    WriteSoundDebugLine((error ? "E:" : "I:") + text);
}
} // namespace Tovra
