#include "newrenderer/Source/AnimatedElements/MovieDecoderFactory.h"

#include <algorithm>

#include "newrenderer/Source/AnimatedElements/CMovieDecoder.h"
#include "newrenderer/Source/AnimatedElements/DXVADecoder.h"
#include "newrenderer/Source/AnimatedElements/OggStreaming.h"
#include "newrenderer/Source/AnimatedElements/WebmDecoder.h"

namespace Tovra
{
namespace
{
constexpr const char* kDecodableMovieExtensions[] = {".webm", ".ogv", ".mp4", ".bink"};

std::string ToLowerMovieName(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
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
    const std::string lower = ToLowerMovieName(name);
    return std::any_of(std::begin(kDecodableMovieExtensions), std::end(kDecodableMovieExtensions),
                       [&lower](const char* extension)
                       { return lower.find(extension) != std::string::npos; });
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
