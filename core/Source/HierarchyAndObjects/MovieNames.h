#pragma once
// The names a build's movie overrides may stand in for. Only a name with a movie's extension is ever put in
// place of another file's, so a panel's picture (nearly always a still one) is told apart here, without a
// call into the environment for each change.

#include <cstddef>
#include <string_view>

#include "core/Source/FileSystem/FileSystemNames.h"

namespace Tovra
{
using FileSystemNames::kMovieDescriptorExtension;

// Whether the descriptor's extension, ".ogv" or ".webm" stands anywhere in the name.
inline bool MayNameMovie(std::string_view name)
{
    // A plain walk over the dots: the names asked are short, where a library search for each extension
    // costs more than the letters it passes.
    constexpr std::string_view kExtensions[] = {kMovieDescriptorExtension, ".ogv", ".webm"};
    for (size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.', dot + 1))
    {
        const std::string_view rest = name.substr(dot);
        for (const std::string_view extension : kExtensions)
        {
            if (rest.starts_with(extension))
                return true;
        }
    }
    return false;
}
} // namespace Tovra
