#pragma once
// Writes a package file by file as the caller hands it streams (the streamed layout).

#include <memory>

namespace Tovra
{
class IStream;

class IPackageFactory
{
public:
    virtual ~IPackageFactory() = default;

    // Appends one file named after the stream's bare name; the stream's bytes are left as they were.
    virtual bool AddFile(const std::shared_ptr<IStream>& source) = 0;
    // Writes the trailer and puts the finished package in place.
    virtual bool SavePackage() = 0;
    // SavePackage leaves the package's folder unsynced: the caller renames more files there and then syncs
    // the folder once (IFileSystem::SyncFolder).
    virtual void DeferFolderSync() = 0;
};
} // namespace Tovra
