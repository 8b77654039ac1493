#include "platform/Source/Audio2/VorbisDecoder.h"

#include <algorithm>
#include <cstring>

#include "platform/Source/Audio2/AudioFile.h"
#include "platform/Source/Media/CodecLibraries.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// libvorbisfile's functions, bound when the process first tests or opens a sound for Ogg Vorbis; null when
// the library or one of them is missing (logged), and then no sound is taken for Vorbis.
struct SVorbisFileFunctions
{
    decltype(&ov_test_callbacks) m_Test = nullptr;
    decltype(&ov_open_callbacks) m_Open = nullptr;
    decltype(&ov_info) m_Info = nullptr;
    decltype(&ov_pcm_total) m_PcmTotal = nullptr;
    decltype(&ov_read) m_Read = nullptr;
    decltype(&ov_pcm_seek) m_PcmSeek = nullptr;
    decltype(&ov_clear) m_Clear = nullptr;
};

const SVorbisFileFunctions* VorbisFileFunctions()
{
    return CCodecLibrary::BoundOnce<SVorbisFileFunctions>(ECodecLibrary::VorbisFile,
        [](CCodecLibrary& library, SVorbisFileFunctions& functions)
        {
            library.Bind(functions.m_Test, "ov_test_callbacks");
            library.Bind(functions.m_Open, "ov_open_callbacks");
            library.Bind(functions.m_Info, "ov_info");
            library.Bind(functions.m_PcmTotal, "ov_pcm_total");
            library.Bind(functions.m_Read, "ov_read");
            library.Bind(functions.m_PcmSeek, "ov_pcm_seek");
            library.Bind(functions.m_Clear, "ov_clear");
        });
}

// Whether the Ogg capture pattern starts within the reach the library searches for its first page (it skips
// what comes before it): a file without one is not Ogg, and is refused without opening the library, which the
// sounds of the other formats (probed here when their own decoder comes later) would otherwise open at the
// first of them. The file is left where it was.
bool HasOggCapture(IAudioFile& file)
{
    constexpr uint64_t kReach = 65536 + 4;
    constexpr char kCapture[] = {'O', 'g', 'g', 'S'};
    const uint64_t position = file.Tell();
    char buffer[4096 + sizeof kCapture];
    size_t kept = 0;
    uint64_t scanned = 0;
    bool found = false;
    while (!found && scanned < kReach)
    {
        const uint64_t wanted = std::min<uint64_t>(sizeof buffer - kept, kReach - scanned);
        const uint32_t read = file.Read(buffer + kept, static_cast<uint32_t>(wanted));
        if (read == 0)
            break;
        scanned += read;
        const size_t filled = kept + read;
        found = std::search(buffer, buffer + filled, kCapture, kCapture + sizeof kCapture) != buffer + filled;
        // The last three bytes may begin a pattern that the next read completes.
        kept = std::min<size_t>(filled, sizeof kCapture - 1);
        std::memmove(buffer, buffer + filled - kept, kept);
    }
    file.SeekTo(static_cast<int64_t>(position));
    return found;
}

size_t VorbisReadCallback(void* buffer, size_t size, size_t count, void* source)
{
    auto* file = static_cast<IAudioFile*>(source);
    const uint64_t wanted = static_cast<uint64_t>(size) * count;
    if (size == 0 || wanted == 0)
        return 0;
    const uint32_t chunk = wanted > 0x40000000u ? 0x40000000u : static_cast<uint32_t>(wanted);
    return file->Read(buffer, chunk) / size;
}

// The library tests for -1, so the file's seek must answer exactly that on failure.
int VorbisSeekCallback(void* source, ogg_int64_t offset, int origin)
{
    auto* file = static_cast<IAudioFile*>(source);
    int32_t ourOrigin = 0;
    if (origin == SEEK_CUR)
        ourOrigin = 1;
    else if (origin == SEEK_END)
        ourOrigin = 2;
    return file->Seek(offset, ourOrigin) == 0 ? 0 : -1;
}

int VorbisCloseCallback(void*)
{
    return 0;
}

long VorbisTellCallback(void* source)
{
    return static_cast<long>(static_cast<IAudioFile*>(source)->Tell());
}
} // namespace

cVorbisDecoder::cVorbisDecoder()
{
    m_Callbacks.read_func = &VorbisReadCallback;
    m_Callbacks.seek_func = &VorbisSeekCallback;
    m_Callbacks.close_func = &VorbisCloseCallback;
    m_Callbacks.tell_func = &VorbisTellCallback;
    std::memset(&m_Stream, 0, sizeof m_Stream);
    std::memset(&m_Info, 0, sizeof m_Info);
}

cVorbisDecoder::~cVorbisDecoder()
{
    Close();
}

std::shared_ptr<IDecoder> cVorbisDecoder::CreateInstance()
{
    return std::make_shared<cVorbisDecoder>();
}

bool cVorbisDecoder::CanDecode(const std::shared_ptr<IAudioFile>& file)
{
    if (!file || !HasOggCapture(*file))
        return false;
    const SVorbisFileFunctions* vorbis = VorbisFileFunctions();
    if (vorbis == nullptr)
        return false;
    const uint64_t position = file->Tell();
    OggVorbis_File test;
    std::memset(&test, 0, sizeof test);
    const bool accepted = vorbis->m_Test(file.get(), &test, nullptr, 0, m_Callbacks) == 0;
    if (accepted)
        vorbis->m_Clear(&test);
    file->SeekTo(static_cast<int64_t>(position));
    return accepted;
}

bool cVorbisDecoder::Init(const std::shared_ptr<IAudioFile>& file)
{
    if (!file || m_Opened || !HasOggCapture(*file))
        return false;
    const SVorbisFileFunctions* vorbis = VorbisFileFunctions();
    if (vorbis == nullptr)
        return false;
    if (vorbis->m_Open(file.get(), &m_Stream, nullptr, 0, m_Callbacks) < 0)
        return false;
    m_Opened = true;
    m_File = file;
    const vorbis_info* info = vorbis->m_Info(&m_Stream, -1);
    const ogg_int64_t frames = vorbis->m_PcmTotal(&m_Stream, -1);
    // A total the 32-bit size cannot hold, or a stream without one, is refused rather than cut short.
    if (!info || info->channels <= 0 || info->channels > 8 || info->rate <= 0 || frames < 0 ||
        static_cast<uint64_t>(frames) * static_cast<uint64_t>(info->channels) * 2u >= 0x100000000ull)
    {
        Close();
        return false;
    }
    m_Info = *info;
    m_Total = static_cast<uint32_t>(frames * info->channels * 2);
    m_Format = MakePcm16Format(static_cast<uint16_t>(info->channels), static_cast<uint32_t>(info->rate));
    m_Section = 0;
    return true;
}

void cVorbisDecoder::Close()
{
    // A stream is open only where the library's functions were bound.
    if (m_Opened)
        VorbisFileFunctions()->m_Clear(&m_Stream);
    std::memset(&m_Stream, 0, sizeof m_Stream);
    m_Opened = false;
    m_File.reset();
    m_Section = 0;
    m_Total = 0;
}

bool cVorbisDecoder::Read(void* destination, uint32_t count, uint32_t& bytesRead)
{
    bytesRead = 0;
    if (!m_Opened)
        return false;
    uint32_t remaining = count < m_Total ? count : m_Total;
    auto* target = static_cast<char*>(destination);
    while (remaining > 0)
    {
        const int chunk = remaining > 0x10000000u ? 0x10000000 : static_cast<int>(remaining);
        const long decoded = VorbisFileFunctions()->m_Read(&m_Stream, target, chunk, 0, 2, 1, &m_Section);
        if (decoded < 0)
            return false;
        if (decoded == 0)
        {
            TV_LOG_WARNING(1, "Undecoded bytes count: %d", static_cast<int32_t>(remaining));
            return true;
        }
        bytesRead += static_cast<uint32_t>(decoded);
        target += decoded;
        remaining -= static_cast<uint32_t>(decoded);
    }
    return true;
}

bool cVorbisDecoder::Seek(uint32_t bytes)
{
    if (!m_Opened)
        return false;
    return VorbisFileFunctions()->m_PcmSeek(&m_Stream,
                                            bytes / (static_cast<uint32_t>(m_Info.channels) * 2u)) == 0;
}
} // namespace Tovra
