/*
 * Lets FreeType read fonts through the renderer's file streams. The calls go in order: OpenLib,
 * OpenStream, then OpenFace, which joins the two. FreeType holds only raw pointers into the stream
 * record, so the face keeps the record alive, and the record keeps the file stream. Closing runs
 * the other way: the face before its record, and the last face before the library.
 */
#include "newrenderer/Source/Helpers/FontHelpers2.h"

#include <atomic>

#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"

namespace Tovra::FontHelpers2
{
namespace
{
// FreeType calls this with a count of 0 to seek, where nonzero means failure, and otherwise
// expects the number of bytes read. Each error exit therefore returns 1 for a seek and 0 for a
// read.
unsigned long ReadStream(FT_Stream stream, unsigned long offset, unsigned char* buffer, unsigned long count)
{
    auto* record = static_cast<sStreamRec*>(stream->descriptor.pointer);
    if (!record || !record->stream)
        return count == 0 ? 1 : 0;
    CGfxStream& source = *record->stream;
    if (offset > source.GetSize())
        return count == 0 ? 1 : 0;
    // The offset is within the 32-bit size by now, so the cast loses nothing; sequential reads
    // skip the seek.
    if (offset != source.Tell() && !source.Seek(static_cast<uint32_t>(offset)))
        return count == 0 ? 1 : 0;
    if (count == 0)
        return 0;
    // The engine's streams read at most 32-bit counts; FreeType never asks for more than a table.
    const unsigned long take = count > 0x7FFFFFFFul ? 0x7FFFFFFFul : count;
    return source.Read(buffer, static_cast<uint32_t>(take));
}

void CloseStream(FT_Stream stream)
{
    auto* record = static_cast<sStreamRec*>(stream->descriptor.pointer);
    // Drops the file but not the record; a later ReadStream finds no stream and fails.
    if (record)
        record->stream.reset();
}
} // namespace

void sFace::Close()
{
    // FT_Done_Face calls CloseStream through the record, so the record may be released only
    // afterwards. Clearing the handle makes a second Close harmless.
    if (face)
        FT_Done_Face(face);
    face = nullptr;
    stream.reset();
}

sLib::~sLib()
{
    // FT_Done_FreeType destroys the faces still open in the library. Closing this one first
    // empties its handle for anyone still sharing it.
    if (lastFace)
        lastFace->Close();
    lastFace.reset();
    if (library)
        FT_Done_FreeType(library);
}

std::shared_ptr<sLib> OpenLib()
{
    auto lib = std::make_shared<sLib>();
    if (FT_Init_FreeType(&lib->library) != 0)
    {
        // Cleared so that the destructor does not finalise a library that was never set up.
        lib->library = nullptr;
        return nullptr;
    }
    static std::atomic<bool> versionLogged{false};
    // The exchange lets one caller through, so the version is logged once per process even with
    // several threads.
    if (!versionLogged.exchange(true))
    {
        FT_Int major = 0;
        FT_Int minor = 0;
        FT_Int patch = 0;
        FT_Library_Version(lib->library, &major, &minor, &patch);
        TV_RENDERER_LOG_INFO("Using FreeType %d.%d.%d", major, minor, patch);
    }
    return lib;
}

std::shared_ptr<sStreamRec> OpenStream(const std::string& fileName)
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    std::shared_ptr<CGfxStream> stream = fileSystem ? fileSystem->Open(fileName, false) : nullptr;
    if (!stream)
        return nullptr;
    auto record = std::make_shared<sStreamRec>();
    record->stream = std::move(stream);
    // With no base pointer and a read callback set, FreeType fetches the data through ReadStream.
    record->rec.base = nullptr;
    record->rec.size = record->stream->GetSize();
    record->rec.pos = 0;
    // A raw pointer back to the record, so the record must outlive FreeType's use of it;
    // sFace::stream sees to that.
    record->rec.descriptor.pointer = record.get();
    record->rec.pathname.pointer = nullptr;
    record->rec.read = ReadStream;
    record->rec.close = CloseStream;
    record->rec.memory = nullptr;
    record->rec.cursor = nullptr;
    record->rec.limit = nullptr;
    record->stream->Seek(0);
    return record;
}

std::shared_ptr<sFace> OpenFace(const std::shared_ptr<sLib>& library,
                                const std::shared_ptr<sStreamRec>& stream)
{
    if (!library || !library->library || !stream)
        return nullptr;
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = &stream->rec;
    auto face = std::make_shared<sFace>();
    // Index 0 opens the first face in the file.
    if (FT_Open_Face(library->library, &arguments, 0, &face->face) != 0)
    {
        face->face = nullptr;
        return nullptr;
    }
    face->stream = stream;
    // Remembers the newest face so that the library's destructor can close it.
    library->lastFace = face;
    return face;
}
} // namespace Tovra::FontHelpers2
