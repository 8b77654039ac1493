#pragma once
// Keeps a second copy of the game from running: an exclusive lock on a file named after the window title.
// The kernel drops the lock when the holding process ends, however it ends.

#include <string>

namespace Tovra
{
class CInstanceLock
{
public:
    CInstanceLock() = default;
    ~CInstanceLock();
    CInstanceLock(const CInstanceLock&) = delete;
    CInstanceLock& operator=(const CInstanceLock&) = delete;

    enum EResult
    {
        ACQUIRED,
        HELD_ELSEWHERE,
        // The lock file could not be made: nothing can be said about other copies.
        UNAVAILABLE,
    };

    // Takes the lock for the name in the folder ($XDG_RUNTIME_DIR, else the temporary folder, when empty).
    EResult Acquire(const std::string& name, const std::string& folder = {});
    void Release();
    bool IsHeld() const { return m_File >= 0; }

    // The lock file's path for a name: characters a file name cannot hold become "_".
    static std::string LockFilePath(const std::string& name, const std::string& folder);

private:
    int m_File = -1;
};
} // namespace Tovra
