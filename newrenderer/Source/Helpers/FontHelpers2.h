#pragma once
// FreeType over the renderer's streams: a library, a face and the stream record the face reads through,
// each held by a shared pointer and keeping the next alive. Every font build and every drawing of glyph
// pages opens its own set and drops it at the end, so nothing of FreeType stays resident in between.

#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace Tovra
{
class CGfxStream;

namespace FontHelpers2
{
struct sStreamRec
{
    FT_StreamRec rec{};
    std::shared_ptr<CGfxStream> stream;
};

struct sFace
{
    ~sFace() { Close(); }
    // Also run by the library's destruction: a face never outlives its library.
    void Close();

    FT_Face face = nullptr;
    std::shared_ptr<sStreamRec> stream;
};

struct sLib
{
    ~sLib();

    FT_Library library = nullptr;
    std::shared_ptr<sFace> lastFace;
};

// The first successful call of the process logs the library's version.
std::shared_ptr<sLib> OpenLib();
// Reads the file in place through the renderer file system; empty when it cannot be opened.
std::shared_ptr<sStreamRec> OpenStream(const std::string& fileName);
std::shared_ptr<sFace> OpenFace(const std::shared_ptr<sLib>& library,
                                const std::shared_ptr<sStreamRec>& stream);
} // namespace FontHelpers2
} // namespace Tovra
