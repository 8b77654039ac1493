#pragma once
// Finds the movie file behind a texture name and the decoder that plays it. Whatever extension the name
// carries, the kinds are tried in a fixed order (".webm", ".ogv", ".mp4", ".bink"), so a game can ship one
// movie in the best format each platform has.

#include <memory>
#include <string>

#include "newrenderer/Source/AnimatedElements/IMovieDecoder.h"

namespace Tovra
{
struct SMovieSource
{
    // Empty when no movie was found, for ".bink" movies (no decoder exists) and when DoCreate failed.
    std::shared_ptr<IMovieDecoder> decoder;
    // The movie file chosen.
    std::string fileName;
    // Movies of the system decoder are drawn with clamped texture coordinates.
    bool clampUV = false;
};

// Whether the name names a movie at all (".webm", ".ogv", ".mp4" or ".bink" anywhere in it).
bool IsMovieName(const std::string& name);

// The first candidate whose file exists, with a new decoder of its kind; DoCreate is not run yet.
SMovieSource FindMovieSource(const std::string& name);

// FindMovieSource, then DoCreate with the chosen file name; the decoder is empty when that fails.
SMovieSource CreateMovieDecoder(const std::string& name);
} // namespace Tovra
