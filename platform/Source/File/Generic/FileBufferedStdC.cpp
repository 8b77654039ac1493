#include "platform/Source/File/Generic/FileBufferedStdC.h"

#include <unistd.h>

#include "platform/Source/File/Generic/FileUnbufferedStdC.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
FileBufferedStdC::~FileBufferedStdC()
{
    Close();
}

bool FileBufferedStdC::Initialize(const std::string& path, int32_t mode)
{
    Close();
    const char* modeText = nullptr;
    switch (mode)
    {
    case 0:
        modeText = "rb";
        break;
    case 1:
        modeText = "wb";
        break;
    case 2:
        modeText = "ab+";
        break;
    case 3:
        modeText = "ab";
        break;
    default:
        TV_LOG_ERROR(0, "Unknown file open mode.");
        return false;
    }
    // The descriptor is opened without blocking and only for a regular file; the stream takes it over.
    const int32_t descriptor = FileUnbufferedStdC::OpenRegularFile(path, mode, true);
    if (descriptor == -1)
        return false;
    m_File = ::fdopen(descriptor, modeText);
    if (m_File == nullptr)
    {
        ::close(descriptor);
        return false;
    }
    // A buffer of our own: the C runtime would ask the system for the file's block size to size one.
    std::setvbuf(m_File, m_Buffer, _IOFBF, sizeof m_Buffer);
    m_LastOperation = ELastOperation::None;
    if (mode == 2)
        std::fseek(m_File, 0, SEEK_SET);
    // An appending stream's position is the file's end, which only the C runtime knows.
    m_AtStart = mode != 3;
    return true;
}

void FileBufferedStdC::Close()
{
    if (m_File != nullptr)
    {
        std::fclose(m_File);
        m_File = nullptr;
    }
}

bool FileBufferedStdC::SetSize(uint32_t)
{
    return false;
}

uint32_t FileBufferedStdC::GetSize()
{
    if (m_File == nullptr)
        return 0;
    // Asked of the file itself, which keeps the position and the bytes buffered for reading; seeking to the
    // end and back cost three system calls and a refill of the buffer. Written bytes go to the file first.
    if (m_LastOperation == ELastOperation::Write)
    {
        std::fflush(m_File);
        m_LastOperation = ELastOperation::None;
    }
    return FileUnbufferedStdC::DescriptorSize(::fileno(m_File));
}

bool FileBufferedStdC::IsEof()
{
    return m_File == nullptr || std::feof(m_File) != 0;
}

bool FileBufferedStdC::Seek(int32_t offset, int32_t origin)
{
    if (m_File == nullptr)
        return false;
    int whence = SEEK_SET;
    switch (origin)
    {
    case 0:
        whence = SEEK_SET;
        break;
    case 1:
        whence = SEEK_CUR;
        break;
    case 2:
        whence = SEEK_END;
        break;
    default:
        return false;
    }
    // Readers go back to the start of a file they have just opened before they read; the C runtime would
    // ask the system to seek there all the same.
    if (m_AtStart && whence == SEEK_SET && offset == 0)
        return true;
    m_AtStart = false;
    m_LastOperation = ELastOperation::None;
    return std::fseek(m_File, offset, whence) == 0;
}

uint32_t FileBufferedStdC::Tell()
{
    if (m_File == nullptr)
        return 0;
    const long position = std::ftell(m_File);
    return position < 0 ? 0 : static_cast<uint32_t>(position);
}

void FileBufferedStdC::SwitchTo(ELastOperation operation)
{
    m_AtStart = false;
    if (m_LastOperation != ELastOperation::None && m_LastOperation != operation)
        std::fseek(m_File, 0, SEEK_CUR);
    m_LastOperation = operation;
}

int32_t FileBufferedStdC::ReadByte()
{
    if (m_File == nullptr)
        return -1;
    SwitchTo(ELastOperation::Read);
    const int value = std::fgetc(m_File);
    return value == EOF ? -1 : value;
}

int32_t FileBufferedStdC::WriteByte(int32_t value)
{
    if (m_File == nullptr)
        return -1;
    SwitchTo(ELastOperation::Write);
    const int written = std::fputc(value, m_File);
    return written == EOF ? -1 : written;
}

uint32_t FileBufferedStdC::ReadAt(uint32_t offset, void* buffer, uint32_t count)
{
    if (m_File == nullptr || count == 0)
        return 0;
    // Written bytes still in the buffer go to the file first; what is buffered for reading stays valid, as
    // the read at the offset leaves the descriptor's position alone.
    if (m_LastOperation == ELastOperation::Write)
        std::fflush(m_File);
    return FileUnbufferedStdC::ReadDescriptorAt(::fileno(m_File), offset, buffer, count);
}

uint32_t FileBufferedStdC::Read(void* buffer, uint32_t count)
{
    if (m_File == nullptr || count == 0)
        return 0;
    SwitchTo(ELastOperation::Read);
    return static_cast<uint32_t>(std::fread(buffer, 1, count, m_File));
}

uint32_t FileBufferedStdC::Write(const void* buffer, uint32_t count)
{
    if (m_File == nullptr || count == 0)
        return 0;
    SwitchTo(ELastOperation::Write);
    return static_cast<uint32_t>(std::fwrite(buffer, 1, count, m_File));
}

bool FileBufferedStdC::Flush()
{
    return m_File != nullptr && std::fflush(m_File) == 0 && SyncToDisk(fileno(m_File));
}
} // namespace Tovra
