/*
 * Lets the audio system read through the engine's file streams. CAudio2FileSystem::Open hands out
 * a file only when its stream could be opened; without a stream the methods answer zero, an empty
 * name or failure. Skip and Seek both work out an absolute position and seek from the beginning.
 */
#include "core/Source/Audio/CAudio2File.h"

#include "core/Source/FileSystem/IFileSystem.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"

namespace Tovra
{
CAudio2File::CAudio2File(const std::string& name, IFileSystem& fileSystem)
{
    m_Reader = fileSystem.OpenStream(name, false);
    if (m_Reader)
        m_Stream = m_Reader->GetStream();
}

uint64_t CAudio2File::GetSize() const
{
    return m_Stream ? m_Stream->GetSize() : 0;
}

uint64_t CAudio2File::Tell()
{
    return m_Stream ? m_Stream->Tell() : 0;
}

std::string CAudio2File::GetName() const
{
    const char* name = m_Stream ? m_Stream->GetName() : nullptr;
    return name ? name : std::string();
}

uint32_t CAudio2File::Read(void* buffer, uint32_t count)
{
    return m_Stream && buffer ? m_Stream->Read(buffer, count) : 0;
}

bool CAudio2File::Skip(uint64_t count)
{
    if (!m_Stream)
        return false;
    const uint64_t position = m_Stream->Tell();
    // Testing the count alone first keeps a huge value from wrapping the sum. With size 100 and
    // position 40, skipping 60 reaches the end and 61 fails.
    if (count > m_Stream->GetSize() || position + count > m_Stream->GetSize())
        return false;
    return m_Stream->Seek(static_cast<int32_t>(position + count), SEEK_ORIGIN_BEGIN);
}

int32_t CAudio2File::Seek(int64_t offset, int32_t origin)
{
    if (!m_Stream)
        return -1;
    const int64_t target = ResolveAudioSeekTarget(offset, origin, m_Stream->Tell(), m_Stream->GetSize());
    // The stream takes a 32-bit offset, so a larger target is refused rather than cut short by the
    // cast.
    if (target < 0 || target > INT32_MAX)
        return -1;
    return m_Stream->Seek(static_cast<int32_t>(target), SEEK_ORIGIN_BEGIN) ? 0 : -1;
}

int32_t CAudio2File::SeekTo(int64_t offset)
{
    return Seek(offset, 0);
}

std::shared_ptr<IAudioFile> CAudio2FileSystem::Open(const std::string& name)
{
    if (!m_FileSystem)
        return nullptr;
    auto file = std::make_shared<CAudio2File>(name, *m_FileSystem);
    if (!file->IsOpen())
        return nullptr;
    return file;
}
} // namespace Tovra
