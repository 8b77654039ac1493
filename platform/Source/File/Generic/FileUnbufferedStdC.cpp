#include "platform/Source/File/Generic/FileUnbufferedStdC.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"

namespace Tovra
{
namespace
{
// Calls moveSome(where, wanted, done) (a read or a write of part of the bytes) until count bytes have moved,
// the file ends or a call fails; an interrupted call is made again.
template <typename TByte, typename TMoveSome>
uint32_t MoveUntilDone(TByte* bytes, uint32_t count, TMoveSome&& moveSome)
{
    uint32_t total = 0;
    while (total < count)
    {
        const ssize_t moved = moveSome(bytes + total, count - total, total);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved <= 0)
            break;
        total += static_cast<uint32_t>(moved);
    }
    return total;
}

int ToWhence(int32_t origin)
{
    switch (origin)
    {
    case 0:
        return SEEK_SET;
    case 1:
        return SEEK_CUR;
    case 2:
        return SEEK_END;
    default:
        return -1;
    }
}
} // namespace

FileUnbufferedStdC::~FileUnbufferedStdC()
{
    Close();
}

int32_t FileUnbufferedStdC::OpenRegularFile(const std::string& path, int32_t mode, bool appendCreates)
{
    int flags = O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    switch (mode)
    {
    case 0:
        flags |= O_RDONLY;
        break;
    case 1:
        flags |= O_WRONLY | O_CREAT;
        break;
    case 2:
        flags |= O_RDWR | O_CREAT;
        break;
    case 3:
        flags |= O_WRONLY | O_APPEND | (appendCreates ? O_CREAT : 0);
        break;
    default:
        TV_LOG_ERROR(0, "Unknown file open mode.");
        return -1;
    }
    int descriptor = -1;
    do
        descriptor = ::open(path.c_str(), flags, S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH);
    while (descriptor == -1 && errno == EINTR);
    if (descriptor == -1)
    {
        // A FIFO without a reader refuses a non-blocking writer; it is no more a file than one with a reader.
        if (errno == ENXIO)
            TV_LOG_ERROR(0, "Refusing to open %s: not a regular file.", path.c_str());
        return -1;
    }
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        TV_LOG_ERROR(0, "Refusing to open %s: not a regular file.", path.c_str());
        ::close(descriptor);
        return -1;
    }
    // Truncation waits for the check, or opening a device for writing could empty it.
    if (mode == 1 && ::ftruncate(descriptor, 0) != 0)
    {
        ::close(descriptor);
        return -1;
    }
    // The kernel does not let O_NONBLOCK make a read of a regular file return early, so a file opened for
    // reading keeps it. A writer's flags are set back all the same: a write that came back short would be
    // data lost. The status flags are the ones just opened with (the setting ignores the access and creation
    // bits), so they need not be asked for.
    if (mode != 0)
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    return descriptor;
}

bool FileUnbufferedStdC::Initialize(const std::string& path, int32_t mode)
{
    Close();
    m_Descriptor = OpenRegularFile(path, mode, false);
    return m_Descriptor != -1;
}

void FileUnbufferedStdC::Adopt(int32_t descriptor)
{
    Close();
    m_Descriptor = descriptor;
}

void FileUnbufferedStdC::Close()
{
    if (m_Descriptor != -1)
    {
        ::close(m_Descriptor);
        m_Descriptor = -1;
    }
}

bool FileUnbufferedStdC::SetSize(uint32_t)
{
    return false;
}

uint32_t FileUnbufferedStdC::DescriptorSize(int32_t descriptor)
{
    struct stat status
    {
    };
    if (descriptor == -1 || ::fstat(descriptor, &status) != 0)
        return 0;
    return static_cast<uint32_t>(status.st_size);
}

uint32_t FileUnbufferedStdC::GetSize()
{
    return DescriptorSize(m_Descriptor);
}

bool FileUnbufferedStdC::IsEof()
{
    const off_t position = ::lseek(m_Descriptor, 0, SEEK_CUR);
    if (position == -1)
        return true;
    return static_cast<uint32_t>(position) >= GetSize();
}

bool FileUnbufferedStdC::Seek(int32_t offset, int32_t origin)
{
    const int whence = ToWhence(origin);
    if (whence == -1)
        return false;
    return ::lseek(m_Descriptor, offset, whence) != -1;
}

uint32_t FileUnbufferedStdC::Tell()
{
    const off_t position = ::lseek(m_Descriptor, 0, SEEK_CUR);
    return position == -1 ? 0 : static_cast<uint32_t>(position);
}

int32_t FileUnbufferedStdC::ReadByte()
{
    uint8_t byte = 0;
    return Read(&byte, 1) == 1 ? byte : -1;
}

int32_t FileUnbufferedStdC::WriteByte(int32_t value)
{
    const uint8_t byte = static_cast<uint8_t>(value);
    return Write(&byte, 1) == 1 ? value : -1;
}

uint32_t FileUnbufferedStdC::Read(void* buffer, uint32_t count)
{
    return MoveUntilDone(static_cast<uint8_t*>(buffer), count, [this](uint8_t* bytes, uint32_t wanted, uint32_t)
                         { return ::read(m_Descriptor, bytes, wanted); });
}

uint32_t FileUnbufferedStdC::ReadDescriptorAt(int32_t descriptor, uint32_t offset, void* buffer, uint32_t count)
{
    if (descriptor == -1)
        return 0;
    return MoveUntilDone(static_cast<uint8_t*>(buffer), count,
                         [descriptor, offset](uint8_t* bytes, uint32_t wanted, uint32_t done)
                         { return ::pread(descriptor, bytes, wanted, static_cast<off_t>(offset) + done); });
}

uint32_t FileUnbufferedStdC::ReadAt(uint32_t offset, void* buffer, uint32_t count)
{
    return ReadDescriptorAt(m_Descriptor, offset, buffer, count);
}

uint32_t FileUnbufferedStdC::Write(const void* buffer, uint32_t count)
{
    return MoveUntilDone(static_cast<const uint8_t*>(buffer), count,
                         [this](const uint8_t* bytes, uint32_t wanted, uint32_t)
                         { return ::write(m_Descriptor, bytes, wanted); });
}

bool FileUnbufferedStdC::Flush()
{
    return SyncToDisk(m_Descriptor);
}
} // namespace Tovra
