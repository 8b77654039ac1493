#include "newrenderer/Source/AnimatedElements/MovieDecoderFactory.h"

#include <algorithm>
#include <string_view>

#include "core/Source/Base/NiloString.h"
#include "newrenderer/Source/AnimatedElements/CMovieDecoder.h"
#include "newrenderer/Source/AnimatedElements/DXVADecoder.h"
#include "newrenderer/Source/AnimatedElements/OggStreaming.h"
#include "newrenderer/Source/AnimatedElements/WebmDecoder.h"

namespace Tovra
{
namespace
{
constexpr const char* kDecodableMovieExtensions[] = {".webm", ".ogv", ".mp4", ".bink"};

// Whether the lower-case extension, its dot included, stands in the name from the position on, in any case.
bool ExtensionAt(const std::string& name, size_t position, std::string_view extension)
{
    if (name.size() - position < extension.size())
        return false;
    for (size_t i = 0; i < extension.size(); ++i)
    {
        if (LowerAsciiChar(name[position + i]) != extension[i])
            return false;
    }
    return true;
}

// The name without its extension; a dot in a folder name is not one.
std::string BaseName(const std::string& name)
{
    const size_t separator = name.find_last_of("/\\");
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return name;
    return name.substr(0, dot);
}
} // namespace

bool IsMovieName(const std::string& name)
{
    // Each extension starts with its dot, so only the name's dots are where one can stand: every picture a
    // drawable is given is asked this, and a lowered copy of the name for every extension was most of it.
    for (size_t dot = name.find('.'); dot != std::string::npos; dot = name.find('.', dot + 1))
    {
        for (const char* extension : kDecodableMovieExtensions)
        {
            if (ExtensionAt(name, dot, extension))
                return true;
        }
    }
    return false;
}

SMovieSource FindMovieSource(const std::string& name)
{
    SMovieSource source;
    if (!IsMovieName(name))
        return source;
    const std::string base = BaseName(name);
    for (const char* extension : kDecodableMovieExtensions)
    {
        const std::string candidate = base + extension;
        if (!CMovieDecoder::MovieFileExists(candidate))
            continue;
        source.fileName = candidate;
        const std::string kind = extension;
        if (kind == ".webm")
            source.decoder = std::make_shared<CWebmDecoder>();
        else if (kind == ".ogv")
            source.decoder = std::make_shared<COggDecoder>();
        else if (kind == ".mp4")
        {
            source.decoder = std::make_shared<CDXVADecoder>();
            source.clampUV = true;
        }
        return source;
    }
    return source;
}

SMovieSource CreateMovieDecoder(const std::string& name)
{
    SMovieSource source = FindMovieSource(name);
    if (source.decoder && !source.decoder->DoCreate(source.fileName))
        source.decoder.reset();
    return source;
}
} // namespace Tovra
