/*
 * Turns an animated-image XML file into a list of distinct picture names and a list of frames that
 * refer to them by index. Parse reads the root's settings first, because each frame's offset and
 * size are divided by the nominal size found there. Frame durations are filled in last, all from
 * the one frame rate. The getters give meaningful results only after Parse has returned true.
 */
#include "newrenderer/Source/Helpers/CNiloImageParser.h"

#include <cmath>
#include <cstring>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
const char* Attribute(IXMLNode& node, const char* name)
{
    return node.HasAttribute(name) ? node.GetAttribute(name) : nullptr;
}

float ReadFloat(IXMLNode& node, const char* name, float fallback)
{
    const char* text = Attribute(node, name);
    float value = fallback;
    if (text && *text && ParseFloat(text, std::strlen(text), value))
        return value;
    // Returns the fallback itself, not value, so whatever a failed parse left in value is not
    // used.
    return fallback;
}

int32_t ReadInt(IXMLNode& node, const char* name, int32_t fallback)
{
    const char* text = Attribute(node, name);
    int32_t value = fallback;
    if (text && *text && ParseInt(text, std::strlen(text), value))
        return value;
    return fallback;
}

bool ReadBool(IXMLNode& node, const char* name, bool fallback)
{
    const char* text = Attribute(node, name);
    bool value = fallback;
    if (text && *text && ParseBool(text, std::strlen(text), value))
        return value;
    return fallback;
}
} // namespace

CNiloImageParser::CNiloImageParser(FileSystemSource fileSystem) : m_FileSystem(std::move(fileSystem))
{
}

// Stops at the first child without a source, with the earlier frames already stored but their
// durations not yet set.
bool CNiloImageParser::Parse(const std::string& fileName)
{
    // Cleared so that one parser can read several files without mixing their frames.
    m_Sources.clear();
    m_Frames.clear();
    m_BlendFrames = false;
    m_RandomStart = false;

    const std::shared_ptr<IFileSystem> fileSystem = m_FileSystem ? m_FileSystem() : nullptr;
    const std::shared_ptr<IStreamReader> reader =
        fileSystem ? fileSystem->OpenStream(fileName, false) : nullptr;
    if (!reader)
        return false;
    const std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    root->Load(reader, 0);
    // The result of Load is not looked at; the root's name decides whether the document is
    // accepted.
    if (!StrEqualsNoCase(root->GetName(), "animatedimage"))
        return false;
    const uint32_t frameCount = root->GetChildCount();
    if (frameCount == 0)
        return false;

    // The test below is written as "not greater than zero" so that NaN falls back to 1 as well. A
    // rate of 1e-39 also does, since its inverse exceeds the float range.
    m_Fps = ReadFloat(*root, "fps", 1.0f);
    // A rate of zero, below zero, beyond the float range or so small that its frame time overflows would
    // make every duration meaningless.
    if (!(m_Fps > 0.0f) || !std::isfinite(m_Fps) || !std::isfinite(1.0f / m_Fps))
        m_Fps = 1.0f;
    m_BlendFrames = ReadBool(*root, "blendframes", false);
    m_RandomStart = ReadBool(*root, "randomstart", false);
    m_Width = ReadInt(*root, "width", 0);
    m_Height = ReadInt(*root, "height", 0);

    for (uint32_t index = 0; index < frameCount; ++index)
    {
        const std::shared_ptr<IXMLNode> child = root->GetChild(index);
        if (!child)
            return false;
        const char* source = Attribute(*child, "source");
        if (!source || !*source)
            return false;

        SAnimatedImageFrame frame;
        int32_t sourceIndex = -1;
        // Names are compared exactly, case included. Frames using a, b, a give the sources a, b
        // and the indices 0, 1, 0.
        for (size_t known = 0; known < m_Sources.size(); ++known)
        {
            if (m_Sources[known] == source)
            {
                sourceIndex = static_cast<int32_t>(known);
                break;
            }
        }
        if (sourceIndex < 0)
        {
            // The size before the append is the index the new name gets.
            sourceIndex = static_cast<int32_t>(m_Sources.size());
            m_Sources.emplace_back(source);
        }
        frame.sourceIndex = sourceIndex;
        // These four are kept as written and default to the range 0 to 1; unlike dx, dy, width and
        // height they are not divided by the nominal size.
        frame.left = ReadFloat(*child, "left", 0.0f);
        frame.top = ReadFloat(*child, "top", 0.0f);
        frame.right = ReadFloat(*child, "right", 1.0f);
        frame.bottom = ReadFloat(*child, "bottom", 1.0f);
        frame.dx = ReadFloat(*child, "dx", 0.0f);
        frame.dy = ReadFloat(*child, "dy", 0.0f);
        // An absent size defaults to the nominal one and so becomes 1 after the division.
        frame.width = ReadFloat(*child, "width", static_cast<float>(m_Width));
        frame.height = ReadFloat(*child, "height", static_cast<float>(m_Height));
        if (m_Width != 0)
        {
            // With a nominal width of 200, a frame width of 50 becomes 0.25 and a dx of 20 becomes
            // 0.1.
            frame.width /= static_cast<float>(m_Width);
            frame.dx /= static_cast<float>(m_Width);
        }
        else
        {
            // Without a nominal width there is nothing to divide by, so the frame's own width and
            // dx are dropped for the full size and no offset. Height works the same way on its
            // own.
            frame.width = 1.0f;
            frame.dx = 0.0f;
        }
        if (m_Height != 0)
        {
            frame.height /= static_cast<float>(m_Height);
            frame.dy /= static_cast<float>(m_Height);
        }
        else
        {
            frame.height = 1.0f;
            frame.dy = 0.0f;
        }
        m_Frames.push_back(frame);
    }

    // All frames last equally long: a rate of 25 gives 0.04 each.
    const float duration = 1.0f / m_Fps;
    for (SAnimatedImageFrame& frame : m_Frames)
        frame.duration = duration;
    return true;
}
} // namespace Tovra
