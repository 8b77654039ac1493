/*
 * Holds a single-instance lock by keeping a file open with an exclusive flock on it. Acquire
 * derives the path from the name, opens the file and tries the lock once without waiting; the open
 * descriptor in m_File is the lock's only record, and Release or the destructor gives it up. The
 * file itself stays on disk, so its presence alone says nothing.
 */
#include "platform/Source/Host/InstanceLock.h"

#include "platform/Source/Platform/Log.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace Tovra
{
CInstanceLock::~CInstanceLock()
{
    Release();
}

std::string CInstanceLock::LockFilePath(const std::string& name, const std::string& folder)
{
    std::string directory = folder;
    if (directory.empty())
    {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // A relative path is ignored, as it would make the lock depend on the working directory.
        if (runtime && runtime[0] == '/')
        {
            directory = runtime;
        }
        else
        {
            std::error_code error;
            directory = std::filesystem::temp_directory_path(error).string();
            if (error || directory.empty())
            {
                directory = "/tmp";
            }
        }
    }
    std::string fileName = name;
    for (char& c : fileName)
    {
        if (c == '/' || c == '\0')
        {
            c = '_';
        }
    }
    // Keep within the usual 255-byte limit of a file name.
    if (fileName.size() > 200)
    {
        fileName.resize(200);
    }
    return directory + "/" + fileName + ".lock";
}

CInstanceLock::EResult CInstanceLock::Acquire(const std::string& name, const std::string& folder)
{
    // flock treats a second open of the same file as a rival even within one process, so taking
    // the same name again would otherwise answer HELD_ELSEWHERE.
    Release();
    const std::string path = LockFilePath(name, folder);
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor and holding the
    // lock after this process ends.
    const int file = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (file < 0)
    {
        TV_LOG_ERROR(0, "Failed to open the instance lock \"%s\": %s", path.c_str(), std::strerror(errno));
        return UNAVAILABLE;
    }
    int result = 0;
    do
    {
        result = flock(file, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0)
    {
        // Read before close, which may change errno.
        const bool held = errno == EWOULDBLOCK;
        close(file);
        return held ? HELD_ELSEWHERE : UNAVAILABLE;
    }
    m_File = file;
    return ACQUIRED;
}

void CInstanceLock::Release()
{
    if (m_File >= 0)
    {
        flock(m_File, LOCK_UN);
        close(m_File);
        // Makes a repeated call, such as the destructor's, do nothing.
        m_File = -1;
    }
}
} // namespace Tovra
