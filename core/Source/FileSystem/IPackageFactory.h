#pragma once
// Writes a package file by file as the caller hands it streams (the streamed layout).

#include <memory>
#include <string>

#include "platform/Source/IO/CompressedStream.h"

namespace Tovra
{
class IStream;

class IPackageFactory
{
public:
    virtual ~IPackageFactory() = default;

    // Appends one file named after the stream's bare name; the stream's bytes are left as they were.
    virtual bool AddFile(const std::shared_ptr<IStream>& source) = 0;
    // Appends one file whose bytes are still being made (a container compressed as it goes out): the sink
    // writes them where they will lie as they come, its entry is left room before them, and once the sink has
    // them all in memory it hashes entry and bytes. EndFile then writes the entry; it fails unless every byte
    // was taken. Null when the file cannot be begun.
    virtual ICompressedSink* BeginFile(const std::string& name) = 0;
    virtual bool EndFile() = 0;
    // Writes the trailer and puts the finished package in place.
    virtual bool SavePackage() = 0;
    // SavePackage leaves the package's folder unsynced: the caller renames more files there and then syncs
    // the folder once (IFileSystem::SyncFolder).
    virtual void DeferFolderSync() = 0;
};
} // namespace Tovra
