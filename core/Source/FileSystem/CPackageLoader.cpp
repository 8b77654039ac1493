#include "core/Source/FileSystem/CPackageLoader.h"

#include "core/Source/FileSystem/PackageFormat.h"
#include "core/Source/FileSystem/SFileMapEntry.h"
#include "platform/Source/File/FileStream.h"
#include "platform/Source/Platform/Log.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Tovra
{
namespace
{
constexpr uint32_t kReadChunkSize = 0x40000;
constexpr uint32_t kCheckChunkSize = 16384;
// Reads up to this size go through the window; larger ones (read once, as a rule) go straight to the caller.
constexpr uint32_t kLargestWindowRead = 0x10000;
// What a read into the window brings along after the wanted bytes.
constexpr uint32_t kWindowReadAhead = 4096;
} // namespace

CPackageLoader::CPackageLoader(const std::string& folder, bool scrambled)
    : m_Name(folder), m_Scrambled(scrambled)
{
    std::replace(m_Name.begin(), m_Name.end(), '/', '\\');
    // Content folders may be written with either separator; the disk wants "/".
    std::string diskFolder = folder;
    std::replace(diskFolder.begin(), diskFolder.end(), '\\', '/');
    m_FilePath = diskFolder + "." + PackageFormat::kExtension;
}

CPackageLoader::~CPackageLoader() = default;

bool CPackageLoader::TryToLoadPackage(CFileMap& fileMap, bool checkIntegrity)
{
    {
        ScopedLock lock(m_Lock);
        m_WindowSize = 0;
        m_StreamSize = 0;
    }
    // Every read of the package names its offset, so the C runtime's buffer would only add a copy, its
    // own seeks and a refill past each read.
    m_Stream = FileStream::Open(m_FilePath, FILE_MODE_READ, FILE_LOCATION_DEFAULT, FILE_UNBUFFERED);
    if (!m_Stream)
    {
        // The file looked for, as the disk names it: the package's own name is the engine's, with back slashes.
        TV_LOG_ERROR(1, "Failed to open package: %s", m_FilePath.c_str());
        return false;
    }
    if (checkIntegrity && !CheckPackageStream(*m_Stream, m_Scrambled))
    {
        TV_LOG_ERROR(1, "Package is corrupted: %s", m_Name.c_str());
        return false;
    }

    const uint32_t packageSize = m_Stream->GetSize();
    m_StreamSize = packageSize;
    uint8_t headerBytes[PackageFormat::kHeaderSize];
    if (packageSize < PackageFormat::kHeaderSize + PackageFormat::kTrailerSize ||
        m_Stream->ReadAt(0, headerBytes, sizeof headerBytes) != sizeof headerBytes)
    {
        TV_LOG_ERROR(1, "Package %s is damaged: it is shorter than its header and trailer.", m_Name.c_str());
        return false;
    }
    if (m_Scrambled)
        PackageFormat::Unscramble(headerBytes, sizeof headerBytes);
    const PackageFormat::SHeader header = PackageFormat::DecodeHeader(headerBytes);

    if (header.fileCount != 0)
        AddToFileMapHeader(fileMap, header.fileCount, packageSize);
    else
        AddToFileMapStreamed(fileMap, packageSize);
    return true;
}

bool CPackageLoader::AddEntry(CFileMap& fileMap, CFileMapEntryBlock& block,
                              const std::shared_ptr<CPackageLoader>& self, bool mapHadEntries,
                              const uint8_t* entryBytes, uint32_t index, uint32_t contentStart,
                              uint32_t contentEnd)
{
    PackageFormat::SEntry stored = PackageFormat::DecodeStoredEntry(entryBytes, m_Scrambled);

    const char* problem = nullptr;
    const size_t bareNameOffset = BareNameOffset(stored.name);
    const size_t bareLength = stored.name.size() - bareNameOffset;
    if (!stored.nameTerminated)
        problem = "its name is not terminated within its field";
    else if (bareLength == 0)
        problem = "its name is empty";
    else if (bareLength > PackageFormat::kMaxMapNameLength)
        problem = "its name is too long";
    else if (stored.offset < contentStart ||
             static_cast<uint64_t>(stored.offset) + stored.size > static_cast<uint64_t>(contentEnd))
        problem = "its content lies outside the package";
    if (problem)
    {
        TV_LOG_ERROR(1, "Package %s: entry %u skipped, %s.", m_Name.c_str(), index, problem);
        return false;
    }

    std::shared_ptr<SFileMapEntry> entry =
        block.Make(std::move(stored.name), bareNameOffset, stored.size, self, stored.offset);
    if (mapHadEntries)
    {
        if (std::shared_ptr<SFileMapEntry> existing = fileMap.Find(entry->GetBareNameView()))
        {
            TV_LOG_ERROR(2, "File '%s' already exist in package '%s'", entry->path.c_str(), m_Name.c_str());
            fileMap.Replace(existing, entry);
            return true;
        }
    }
    fileMap.Add(entry);
    return true;
}

void CPackageLoader::AddToFileMapHeader(CFileMap& fileMap, uint32_t fileCount, uint32_t packageSize)
{
    const bool mapHadEntries = !fileMap.IsEmpty();
    const uint32_t contentEnd = packageSize - PackageFormat::kTrailerSize;
    const uint32_t fitting = (contentEnd - PackageFormat::kHeaderSize) / PackageFormat::kEntrySize;
    if (fileCount > fitting)
    {
        TV_LOG_ERROR(1,
                     "Package %s is damaged: its directory of %u entries does not fit the file; %u are read.",
                     m_Name.c_str(), fileCount, fitting);
        fileCount = fitting;
    }
    if (fileCount == 0)
        return;

    // Not zeroed first: the read fills it or the directory is not used.
    const uint32_t directorySize = fileCount * PackageFormat::kEntrySize;
    const auto directory = std::make_unique_for_overwrite<uint8_t[]>(directorySize);
    if (m_Stream->ReadAt(PackageFormat::kHeaderSize, directory.get(), directorySize) != directorySize)
    {
        TV_LOG_ERROR(1, "Package %s is damaged: its directory cannot be read.", m_Name.c_str());
        return;
    }
    const uint32_t contentStart = PackageFormat::kHeaderSize + fileCount * PackageFormat::kEntrySize;
    const std::shared_ptr<CPackageLoader> self = shared_from_this();
    CFileMapEntryBlock block(fileCount);
    for (uint32_t i = 0; i < fileCount; ++i)
        AddEntry(fileMap, block, self, mapHadEntries,
                 directory.get() + static_cast<size_t>(i) * PackageFormat::kEntrySize, i, contentStart,
                 contentEnd);
}

void CPackageLoader::AddToFileMapStreamed(CFileMap& fileMap, uint32_t packageSize)
{
    const bool mapHadEntries = !fileMap.IsEmpty();
    const uint32_t contentEnd = packageSize - PackageFormat::kTrailerSize;
    uint32_t position = PackageFormat::kHeaderSize;
    uint8_t entryBytes[PackageFormat::kEntrySize];
    const std::shared_ptr<CPackageLoader> self = shared_from_this();
    // The count is not known ahead in this layout: each entry has an allocation of its own.
    CFileMapEntryBlock block(0);
    for (uint32_t index = 0; contentEnd - position >= PackageFormat::kEntrySize; ++index)
    {
        if (m_Stream->ReadAt(position, entryBytes, sizeof entryBytes) != sizeof entryBytes)
            break;
        const uint32_t size = PackageFormat::DecodeStoredEntry(entryBytes, m_Scrambled).size;
        const uint32_t contentStart = position + PackageFormat::kEntrySize;
        if (size > contentEnd - contentStart)
        {
            // Without a trustworthy size there is no way to find the next entry.
            TV_LOG_ERROR(1, "Package %s is damaged: entry %u runs past the end of the file.", m_Name.c_str(),
                         index);
            break;
        }
        // In this layout the content follows its entry directly.
        AddEntry(fileMap, block, self, mapHadEntries, entryBytes, index, contentStart, contentStart + size);
        position = contentStart + size;
    }
}

uint32_t CPackageLoader::ReadAt(uint32_t offset, void* buffer, uint32_t count, const char* streamName,
                                uint32_t entryEnd)
{
    ScopedLock lock(m_Lock);
    if (!m_Stream)
        return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    if (count == 0)
        return 0;
    if (offset >= m_WindowOffset && uint64_t{offset} + count <= uint64_t{m_WindowOffset} + m_WindowSize)
    {
        CopyFromWindow(out, offset - m_WindowOffset, count);
        return count;
    }
    uint32_t delivered = 0;
    if (count <= kLargestWindowRead)
    {
        // The readers look at a file's first bytes and then read it whole from its start: when the rest of
        // the file fits the window it comes with the first read, or the whole read would read it again.
        const uint64_t wantedEnd = uint64_t{offset} + count;
        const uint64_t restOfEntry = entryEnd > wantedEnd ? entryEnd - wantedEnd : 0;
        const uint32_t readAhead = count + restOfEntry <= kLargestWindowRead + kWindowReadAhead
                                       ? std::max(kWindowReadAhead, static_cast<uint32_t>(restOfEntry))
                                       : kWindowReadAhead;
        // Not past the package's end, where the read-ahead would only cost a read that finds nothing.
        const uint32_t capacity = offset < m_StreamSize
                                      ? std::max(count, std::min(count + readAhead, m_StreamSize - offset))
                                      : count;
        // A package smaller than the window gets a window of its size: a player's saves are a few tens of
        // kilobytes, and each one mounted took the whole window, fresh pages under a checking allocator.
        if (m_WindowRoom < capacity)
        {
            m_WindowRoom = std::min(kLargestWindowRead + kWindowReadAhead, std::max(capacity, m_StreamSize));
            m_Window.reset(new uint8_t[m_WindowRoom]);
        }
        m_WindowSize = 0;
        const uint32_t got = ReadFromDisk(offset, m_Window.get(), count, capacity, false);
        if (got != 0)
        {
            m_WindowOffset = offset;
            m_WindowSize = got;
            CopyFromWindow(out, 0, count);
            delivered = count;
        }
    }
    else
        delivered = ReadFromDisk(offset, out, count, count, m_Scrambled);
    if (delivered == 0)
        TV_LOG_ERROR(0, "Failed to read from %s stream.", streamName);
    return delivered;
}

uint32_t CPackageLoader::ReadFromDisk(uint32_t offset, uint8_t* out, uint32_t count, uint32_t capacity,
                                      bool unscramble)
{
    // Streams read the package in jumps between their files: a read at the offset takes one system call where
    // asking the position, seeking and refilling the buffer took three.
    uint32_t delivered = 0;
    while (delivered < count)
    {
        const uint32_t chunk = std::min(capacity - delivered, kReadChunkSize);
        const uint32_t got = m_Stream->ReadAt(offset + delivered, out + delivered, chunk);
        if (got == 0)
            return 0;
        // Chunk by chunk, while the chunk is still in the cache.
        if (unscramble)
            PackageFormat::Unscramble(out + delivered, got);
        delivered += got;
    }
    return delivered;
}

void CPackageLoader::CopyFromWindow(uint8_t* out, uint32_t from, uint32_t count) const
{
    if (m_Scrambled)
        PackageFormat::ScrambleInto(out, m_Window.get() + from, count);
    else
        std::memcpy(out, m_Window.get() + from, count);
}

bool CheckPackageStream(IStream& stream, bool scrambled)
{
    const uint32_t size = stream.GetSize();
    if (size < PackageFormat::kTrailerSize ||
        !stream.Seek(static_cast<int32_t>(size - PackageFormat::kTrailerSize), 0))
        return false;
    uint8_t trailer[PackageFormat::kTrailerSize];
    const bool trailerRead = stream.Read(trailer, sizeof trailer) == sizeof trailer;
    stream.Seek(0, 0);
    if (!trailerRead)
        return false;
    const uint32_t checkValue = PackageFormat::ReadUInt32(trailer);
    const uint32_t checkStart = PackageFormat::ReadUInt32(trailer + 4);
    if (!scrambled)
        return checkValue == PackageFormat::kPlainMarkerValue &&
               checkStart == PackageFormat::kPlainMarkerStart;

    PackageFormat::CPackageHash hash(checkStart);
    std::vector<uint8_t> chunk(kCheckChunkSize);
    uint32_t remaining = size - PackageFormat::kTrailerSize;
    while (remaining > 0)
    {
        const uint32_t want = std::min(remaining, kCheckChunkSize);
        if (stream.Read(chunk.data(), want) != want)
        {
            stream.Seek(0, 0);
            return false;
        }
        hash.Feed(chunk.data(), want);
        remaining -= want;
    }
    stream.Seek(0, 0);
    return hash.GetValue() == checkValue && hash.GetStartPosition() == checkStart;
}
} // namespace Tovra
