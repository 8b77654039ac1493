#pragma once
// What the movie decoder fuzz targets share: the input served as a content file through an engine file system
// in memory and the renderer's file system, the committed movie fixtures as seeds, and a playback that drives
// every decoder operation into both frame-target formats.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
class IMovieDecoder;

namespace Fuzz
{
// Puts the bytes under the content name, where the renderer's file system finds them.
bool ServeMovieFile(const std::string& name, const uint8_t* data, size_t size);
// The fixtures of tests/data/movies with these names (missing ones are left out).
std::vector<std::string> MovieFixtureSeeds(const std::vector<std::string>& names);
// DoCreate, DoLoad, forward and backward updates with uploads into colour and YUVA targets of the texture
// size the decoder asks for, rewind and unload. Checks that a loaded movie reports a sane size.
void PlayMovie(IMovieDecoder& decoder, const std::string& name);
} // namespace Fuzz
} // namespace Tovra
