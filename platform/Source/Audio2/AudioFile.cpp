/*
 * Reads audio files through stdio, with the size measured once at open and used to bound Skip and
 * Seek. Seek first resolves its request to an absolute target, so a refused one leaves the
 * position alone.
 */
#include "platform/Source/Audio2/AudioFile.h"

namespace Tovra
{
int64_t ResolveAudioSeekTarget(int64_t offset, int32_t origin, uint64_t position, uint64_t size)
{
    int64_t base = 0;
    if (origin == 1)
        base = static_cast<int64_t>(position);
    else if (origin == 2)
        base = static_cast<int64_t>(size);
    else if (origin != 0)
        return -1;
    // Both operands stay far below the overflow limit: sizes of real files, offsets bounded below.
    if (offset > static_cast<int64_t>(size) || offset < -static_cast<int64_t>(size) - 1)
        return -1;
    // With size 100 and origin 2, offset -10 gives 90 and offset 0 gives 100, the end, which is
    // allowed; offset 1 gives 101 and is refused.
    const int64_t target = base + offset;
    if (target < 0 || static_cast<uint64_t>(target) > size)
        return -1;
    return target;
}

cAudioFile::~cAudioFile()
{
    Close();
}

bool cAudioFile::Open(const std::string& path)
{
    Close();
    m_File = std::fopen(path.c_str(), "rb");
    if (!m_File)
        return false;
    if (fseeko(m_File, 0, SEEK_END) != 0)
    {
        Close();
        return false;
    }
    const off_t end = ftello(m_File);
    fseeko(m_File, 0, SEEK_SET);
    // An empty file still opens, with size 0.
    m_Size = end > 0 ? static_cast<uint64_t>(end) : 0;
    m_Path = path;
    return true;
}

void cAudioFile::Close()
{
    if (m_File)
        std::fclose(m_File);
    // A null handle makes a repeated Close harmless, as when the destructor follows an explicit
    // one.
    m_File = nullptr;
    m_Path.clear();
    m_Size = 0;
}

uint64_t cAudioFile::Tell()
{
    if (!m_File)
        return 0;
    const off_t position = ftello(m_File);
    return position > 0 ? static_cast<uint64_t>(position) : 0;
}

uint32_t cAudioFile::Read(void* buffer, uint32_t count)
{
    if (!m_File || !buffer || count == 0)
        return 0;
    // Elements are one byte each, so the result counts bytes and falls short at the end of the
    // file or on an error.
    return static_cast<uint32_t>(std::fread(buffer, 1, count, m_File));
}

bool cAudioFile::Skip(uint64_t count)
{
    if (!m_File)
        return false;
    const uint64_t position = Tell();
    // Testing count alone first keeps a huge value from wrapping the sum.
    if (count > m_Size || position + count > m_Size)
        return false;
    return fseeko(m_File, static_cast<off_t>(position + count), SEEK_SET) == 0;
}

int32_t cAudioFile::Seek(int64_t offset, int32_t origin)
{
    if (!m_File)
        return -1;
    const int64_t target = ResolveAudioSeekTarget(offset, origin, Tell(), m_Size);
    if (target < 0)
        return -1;
    return fseeko(m_File, static_cast<off_t>(target), SEEK_SET) == 0 ? 0 : -1;
}

int32_t cAudioFile::SeekTo(int64_t offset)
{
    return Seek(offset, 0);
}

std::shared_ptr<IAudioFile> cAudioFileSystem::Open(const std::string& name)
{
    auto file = std::make_shared<cAudioFile>();
    if (!file->Open(name))
        return nullptr;
    return file;
}
} // namespace Tovra
