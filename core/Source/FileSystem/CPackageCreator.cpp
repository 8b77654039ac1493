#include "core/Source/FileSystem/CPackageCreator.h"

#include "core/Source/FileSystem/CAtomicFileStream.h"
#include "core/Source/FileSystem/CFileSystem.h"
#include "core/Source/FileSystem/CFileSystemIterator.h"
#include "core/Source/FileSystem/FileSystemNames.h"
#include "core/Source/FileSystem/IFileSystemEnvironment.h"
#include "core/Source/FileSystem/SFileMapEntry.h"
#include "platform/Source/File/FileStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"
#include "platform/Source/Threads/ParallelParts.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace Tovra
{
namespace
{
constexpr int32_t kPlatformIos = 2;
constexpr int32_t kPlatformAndroid = 3;
constexpr size_t kMaxStoredNameLength = PackageFormat::kNameFieldSize - 1;
// A file's content passes through the creator in pieces of this size (they stay in the processor's cache
// between scrambling, hashing and writing).
constexpr uint32_t kPieceSize = 256 * 1024;
// The piece a file begun with BeginFile gathers into starts this large and doubles as the file grows, up to a
// whole piece: a player's save is some ten kilobytes, and a whole piece for every save was a block of fresh
// pages each time (under a checking allocator a mapping of its own, made and unmade per save).
constexpr uint32_t kFirstGatherRoom = 16 * 1024;
// A file begun with BeginFile starts on its way to the disk each time this much more of it is written: the
// disk works while the rest is made, and the sync at the end waits for little more than the last of it. Each
// start is a write-back of its own, whose blocks the file system allocates apart: started at every piece, a
// large save's 13 starts cost some 3 % of its processor time.
constexpr uint32_t kWriteBackBytes = 1024 * 1024;

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() &&
           text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

uint32_t RandomHashStart()
{
    // Seeded once a thread: asking the system's source for each package cost a small save more than the
    // draw is worth.
    thread_local std::minstd_rand engine(std::random_device{}());
    return std::uniform_int_distribution<uint32_t>(0, PackageFormat::kHashKeyLength - 1)(engine);
}
} // namespace

CPackageCreator::CPackageCreator(CFileSystem* fileSystem)
    : m_FileSystem(fileSystem), m_Scrambled(fileSystem ? fileSystem->ArePackagesScrambled() : true)
{
}

CPackageCreator::~CPackageCreator()
{
    // A package that was never finished must not replace a good one.
    if (m_Output)
        m_Output->Abandon();
}

bool CPackageCreator::OpenOutput(const std::string& path)
{
    m_Output = CAtomicFileStream::Open(path);
    if (!m_Output)
        return false;
    m_Hash.Reset(m_Scrambled ? RandomHashStart() : 0);
    return true;
}

bool CPackageCreator::WriteScrambled(void* bytes, uint32_t count)
{
    if (m_Scrambled)
    {
        PackageFormat::Scramble(bytes, count);
        m_Hash.Feed(bytes, count);
    }
    return m_Output && m_Output->Write(bytes, count) == count;
}

bool CPackageCreator::WriteStoredCopy(const uint8_t* bytes, uint32_t count)
{
    uint8_t* const room = PieceWithRoom(std::min(count, kPieceSize));
    for (uint32_t done = 0; done < count;)
    {
        const uint32_t piece = std::min(count - done, kPieceSize);
        if (m_Scrambled)
            PackageFormat::ScrambleInto(room, bytes + done, piece);
        else
            std::memcpy(room, bytes + done, piece);
        if (!m_Output || m_Output->Write(room, piece) != piece)
            return false;
        // Each piece starts on its way to the disk once written: the disk works while the rest is made and
        // written, and the sync at the end waits for little more than the last piece.
        m_Output->StartWriteBack();
        done += piece;
    }
    return true;
}

uint8_t* CPackageCreator::PieceWithRoom(uint32_t size)
{
    if (m_PieceSize < size)
    {
        m_Piece = std::make_unique_for_overwrite<uint8_t[]>(size);
        m_PieceSize = size;
    }
    return m_Piece.get();
}

bool CPackageCreator::WriteTrailer()
{
    uint8_t trailer[PackageFormat::kTrailerSize];
    PackageFormat::EncodeTrailer(trailer, m_Scrambled, m_Hash);
    return m_Output && m_Output->Write(trailer, sizeof trailer) == sizeof trailer;
}

bool CPackageCreator::WriteContent(CPackageFileInfo& info)
{
    std::shared_ptr<IStream> source = info.sourceStream;
    if (!source)
        source = FileStream::Open(info.sourcePath, 0);
    if (!source)
    {
        TV_LOG_ERROR(1, "PackageCreator: can not open file: %s", info.sourcePath.c_str());
        return false;
    }
    // The directory already promised this many bytes; a file that changed since the scan would break it.
    if (source->GetSize() != info.size)
    {
        TV_LOG_ERROR(1, "PackageCreator: file %s changed while the package was written.", info.name.c_str());
        return false;
    }
    if (info.size == 0)
        return true;
    // The content is scrambled a piece at a time in the creator's own buffer: the source is left as it was
    // (a read-only view's bytes may be constant), and a file is not read into memory whole first.
    const uint8_t* bytes = source->GetData();
    if (bytes == nullptr && !source->Seek(0, SEEK_ORIGIN_BEGIN))
        return false;
    uint8_t* const room = PieceWithRoom(std::min(info.size, kPieceSize));
    if (bytes != nullptr && m_Scrambled && info.size > kPieceSize)
    {
        // The hash is one chain through every byte and the writes do not wait for it: it runs over the source
        // (the scrambling folded in) beside the pieces being scrambled and written.
        bool written = true;
        RunInParts(2,
                   [&](uint32_t part)
                   {
                       if (part == 0)
                       {
                           m_Hash.FeedScrambled(bytes, info.size);
                           return;
                       }
                       written = WriteStoredCopy(bytes, info.size);
                   });
        return written;
    }
    for (uint32_t done = 0; done < info.size;)
    {
        const uint32_t count = std::min(info.size - done, kPieceSize);
        if (bytes != nullptr)
        {
            std::memcpy(room, bytes + done, count);
        }
        else if (source->Read(room, count) != count)
        {
            TV_LOG_ERROR(1, "PackageCreator: can not read file: %s", info.name.c_str());
            return false;
        }
        if (!WriteScrambled(room, count))
            return false;
        done += count;
    }
    return true;
}

bool CPackageCreator::WriteDirectoryLayout()
{
    const uint64_t directoryEnd =
        PackageFormat::kHeaderSize + static_cast<uint64_t>(PackageFormat::kEntrySize) * m_Entries.size();
    uint64_t offset = directoryEnd;
    for (const auto& info : m_Entries)
    {
        info->offset = static_cast<uint32_t>(offset);
        offset += info->size;
    }
    // Offsets are 32-bit in the file; a package that would not fit cannot be addressed.
    if (offset + PackageFormat::kTrailerSize > UINT32_MAX)
    {
        TV_LOG_ERROR(1, "PackageCreator: the files do not fit into one package.");
        return false;
    }

    uint8_t header[PackageFormat::kHeaderSize];
    PackageFormat::EncodeHeader(header, static_cast<uint32_t>(m_Entries.size()));
    if (!WriteScrambled(header, sizeof header))
        return false;
    for (const auto& info : m_Entries)
    {
        uint8_t entry[PackageFormat::kEntrySize];
        PackageFormat::EncodeEntry(entry, info->name, info->offset, info->size);
        if (!WriteScrambled(entry, sizeof entry))
            return false;
    }
    for (const auto& info : m_Entries)
    {
        if (!WriteContent(*info))
            return false;
    }
    return WriteTrailer();
}

bool CPackageCreator::Create(const std::string& rootFolder)
{
    return CreateAt(rootFolder, rootFolder + "." + PackageFormat::kExtension);
}

bool CPackageCreator::CreateAt(const std::string& rootFolder, const std::string& packagePath)
{
    if (rootFolder.empty())
        return false;

    m_Entries.clear();
    const std::vector<std::string> ignored =
        m_FileSystem ? m_FileSystem->GetIgnoredFolderNames() : std::vector<std::string>{".svn", ".", ".."};
    std::vector<std::string> work{rootFolder};
    for (size_t i = 0; i < work.size(); ++i)
    {
        const std::string folder = work[i];
        CFileSystemIterator iterator(folder, true);
        SDirectoryEntry found;
        while (iterator.FindNextEntry(found))
        {
            if (found.isDirectory)
            {
                if (std::find(ignored.begin(), ignored.end(), found.name) == ignored.end())
                    work.push_back(folder + "/" + found.name);
                continue;
            }
            if (found.size == 0 || !CanAddToPackage(found.name))
                continue;
            if (found.name.size() > kMaxStoredNameLength)
            {
                TV_LOG_ERROR(1, "PackageCreator: file name too long, file skipped: %s", found.name.c_str());
                continue;
            }
            auto info = std::make_shared<CPackageFileInfo>();
            info->sourcePath = folder + "/" + found.name;
            info->name = found.name;
            info->size = found.size;
            m_Entries.push_back(info);
        }
    }
    if (m_Entries.empty())
        return true;

    bool written = OpenOutput(packagePath) && WriteDirectoryLayout();
    if (written)
    {
        m_Output->Close();
        written = !m_Output->HasFailed();
    }
    else if (m_Output)
    {
        m_Output->Abandon();
    }
    m_Output.reset();
    m_Entries.clear();
    if (!written)
    {
        TV_LOG_ERROR(1, "Package for root directory %s was not created", rootFolder.c_str());
        return false;
    }
    TV_LOG_INFO(1, "Package for root directory %s was created correctly", rootFolder.c_str());
    return true;
}

bool CPackageCreator::OpenStreamed(const std::string& folder, const std::string& prefix)
{
    if (!OpenOutput(prefix + folder + "." + PackageFormat::kExtension))
        return false;
    uint8_t header[PackageFormat::kHeaderSize];
    PackageFormat::EncodeHeader(header, 0);
    if (!WriteScrambled(header, sizeof header))
    {
        m_Output->Abandon();
        m_Output.reset();
        return false;
    }
    return true;
}

bool CPackageCreator::AddFile(const std::shared_ptr<IStream>& source)
{
    if (!m_Output || !source || m_FileOpen)
        return false;
    CPackageFileInfo info;
    info.sourceStream = source;
    info.name = BareFileName(source->GetName());
    if (info.name.empty() || info.name.size() > kMaxStoredNameLength)
    {
        TV_LOG_ERROR(1, "PackageCreator: file name too long, file skipped: %s", info.name.c_str());
        return false;
    }
    const uint64_t offset = static_cast<uint64_t>(m_Output->GetSize()) + PackageFormat::kEntrySize;
    info.size = source->GetSize();
    if (offset + info.size + PackageFormat::kTrailerSize > UINT32_MAX)
    {
        TV_LOG_ERROR(1, "PackageCreator: the files do not fit into one package.");
        return false;
    }
    info.offset = static_cast<uint32_t>(offset);
    uint8_t entry[PackageFormat::kEntrySize];
    PackageFormat::EncodeEntry(entry, info.name, info.offset, info.size);
    return WriteScrambled(entry, sizeof entry) && WriteContent(info);
}

ICompressedSink* CPackageCreator::BeginFile(const std::string& name)
{
    if (!m_Output || m_FileOpen)
        return nullptr;
    m_FileName = BareFileName(name);
    if (m_FileName.empty() || m_FileName.size() > kMaxStoredNameLength)
    {
        TV_LOG_ERROR(1, "PackageCreator: file name too long, file skipped: %s", m_FileName.c_str());
        return nullptr;
    }
    m_FileEntryAt = m_Output->GetSize();
    m_FileWritten = 0;
    m_PieceFill = 0;
    m_UnstartedBytes = 0;
    m_FileWriteFailed = false;
    m_FilePlaced = false;
    m_FilePlacedSize = 0;
    // The entry's room: its bytes are known once the last byte of the file is.
    const uint8_t room[PackageFormat::kEntrySize] = {};
    if (m_Output->Write(room, sizeof room) != sizeof room)
        return nullptr;
    m_FileOpen = true;
    return this;
}

bool CPackageCreator::Write(const uint8_t* bytes, uint32_t count)
{
    const uint64_t end = static_cast<uint64_t>(m_FileEntryAt) + PackageFormat::kEntrySize + m_FileWritten +
                         count + PackageFormat::kTrailerSize;
    if (m_FileWriteFailed || end > UINT32_MAX)
    {
        m_FileWriteFailed = true;
        return false;
    }
    if (!WriteGathered(bytes, count))
    {
        m_FileWriteFailed = true;
        return false;
    }
    m_FileWritten += count;
    return true;
}

bool CPackageCreator::WriteGathered(const uint8_t* bytes, uint32_t count)
{
    while (count > 0)
    {
        if (count > m_PieceSize - m_PieceFill && m_PieceSize < kPieceSize)
            GrowGatherPiece(m_PieceFill + count);
        uint8_t* const room = m_Piece.get();
        const uint32_t taken = std::min(count, m_PieceSize - m_PieceFill);
        if (m_Scrambled)
            PackageFormat::ScrambleInto(room + m_PieceFill, bytes, taken);
        else
            std::memcpy(room + m_PieceFill, bytes, taken);
        m_PieceFill += taken;
        bytes += taken;
        count -= taken;
        if (m_PieceFill == kPieceSize && !FlushGathered())
            return false;
    }
    return true;
}

void CPackageCreator::GrowGatherPiece(uint32_t wanted)
{
    const uint32_t size = std::min(kPieceSize, std::max({wanted, m_PieceSize * 2, kFirstGatherRoom}));
    auto grown = std::make_unique_for_overwrite<uint8_t[]>(size);
    if (m_PieceFill > 0)
        std::memcpy(grown.get(), m_Piece.get(), m_PieceFill);
    m_Piece = std::move(grown);
    m_PieceSize = size;
}

bool CPackageCreator::FlushGathered()
{
    const uint32_t count = m_PieceFill;
    m_PieceFill = 0;
    if (count == 0)
        return true;
    if (!m_Output || m_Output->Write(m_Piece.get(), count) != count)
        return false;
    m_UnstartedBytes += count;
    if (m_UnstartedBytes >= kWriteBackBytes)
    {
        m_UnstartedBytes = 0;
        m_Output->StartWriteBack();
    }
    return true;
}

void CPackageCreator::Placed(const SByteSpan* pieces, uint32_t count, uint32_t size)
{
    const uint64_t offset = static_cast<uint64_t>(m_FileEntryAt) + PackageFormat::kEntrySize;
    if (offset + size + PackageFormat::kTrailerSize > UINT32_MAX)
        return;
    PackageFormat::EncodeEntry(m_FileEntry, m_FileName, static_cast<uint32_t>(offset), size);
    if (m_Scrambled)
    {
        PackageFormat::Scramble(m_FileEntry, sizeof m_FileEntry);
        m_Hash.Feed(m_FileEntry, sizeof m_FileEntry);
        for (uint32_t i = 0; i < count; ++i)
            m_Hash.FeedScrambled(pieces[i].m_Bytes, pieces[i].m_Size);
    }
    m_FilePlacedSize = size;
    m_FilePlaced = true;
}

bool CPackageCreator::EndFile()
{
    if (!m_FileOpen)
        return false;
    m_FileOpen = false;
    if (!m_Output)
        return false;
    // What the sink's last writes left in the piece goes to the disk before the entry is put in place.
    if (!m_FileWriteFailed && !FlushGathered())
        m_FileWriteFailed = true;
    // The stream seeks by signed offsets.
    const uint64_t end = static_cast<uint64_t>(m_FileEntryAt) + PackageFormat::kEntrySize + m_FileWritten;
    const bool whole = !m_FileWriteFailed && m_FilePlaced && m_FileWritten == m_FilePlacedSize;
    if (whole && end <= static_cast<uint64_t>(INT32_MAX) &&
        m_Output->Seek(static_cast<int32_t>(m_FileEntryAt), SEEK_ORIGIN_BEGIN) &&
        m_Output->Write(m_FileEntry, sizeof m_FileEntry) == sizeof m_FileEntry &&
        m_Output->Seek(static_cast<int32_t>(end), SEEK_ORIGIN_BEGIN))
        return true;
    // A package with a file missing or an entry of nothing cannot be finished: it is given up here.
    TV_LOG_ERROR(1, "PackageCreator: file %s could not be written whole.", m_FileName.c_str());
    m_Output->Abandon();
    m_Output.reset();
    return false;
}

bool CPackageCreator::SavePackage()
{
    if (!m_Output)
    {
        TV_LOG_ERROR(0, "Null package stream!");
        return false;
    }
    if (m_FileOpen)
    {
        TV_LOG_ERROR(0, "PackageCreator: file %s was begun and never ended.", m_FileName.c_str());
        m_Output->Abandon();
        m_Output.reset();
        return false;
    }
    const bool trailerWritten = WriteTrailer();
    if (!trailerWritten)
    {
        m_Output->Abandon();
        m_Output.reset();
        return false;
    }
    m_Output->Close();
    const bool saved = !m_Output->HasFailed();
    const std::string path = m_Output->GetName();
    m_Output.reset();
    if (saved && m_FileSystem)
        m_FileSystem->NoteWrittenPackage(path);
    return saved;
}

void CPackageCreator::DeferFolderSync()
{
    if (m_Output)
        m_Output->DeferFolderSync();
}

bool CPackageCreator::CanAddToPackage(const std::string& fileName)
{
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = ToLowerAsciiCopy(fileName.substr(dot + 1));
    const std::string base = fileName.substr(0, dot);

    IFileSystemEnvironment* environment = m_FileSystem ? m_FileSystem->GetEnvironment() : nullptr;
    const int32_t platform = environment ? environment->GetPlatform() : 8;
    const std::string device = environment ? environment->GetDeviceName() : std::string();
    const bool ios = platform == kPlatformIos;
    const bool android = platform == kPlatformAndroid;
    auto known = [&](const std::string& name) { return !environment || environment->IsResourceKnown(name); };
    auto exists = [&](const std::string& name) { return m_FileSystem && m_FileSystem->FileExists(name); };

    if (extension == "desc")
        return true;
    if (extension == "pvr" || extension == "dds" || extension == "pkm")
    {
        if (ToLowerAsciiCopy(base).find("font_") != std::string::npos)
        {
            if (extension == "pvr")
                return ios || android;
            if (extension == "pkm")
                return android;
            return !ios;
        }
        return true;
    }
    if (extension == "png" || extension == "jpg" || extension == "bmp")
        return !(environment && environment->IsImageInAtlas(fileName)) && known(fileName);
    if (extension == "snd")
        return known(fileName);
    const std::string plainSound = (ios || device == "kindle_fire" || device == "metro") ? "caf" : "wav";
    if (extension == plainSound)
        return known(fileName);
    if (extension == "ogg" && !ios)
        return known(fileName);
    if (extension == "caf" && ios)
        return known(base + ".ogg");
    if (extension == "nilobin")
        return true;
    if (extension == "nilomap")
        return false;
    if (extension == "niloimage" || extension == "tovraeffect")
        return true;
    if (extension == "nilo_effect")
        return !exists(base + ".tovraeffect");
    if (extension == "ogv")
        return known(fileName) && !exists(base + ".webm");
    if (extension == "webm")
    {
        std::string movie = base;
        if (EndsWith(movie, "_alpha"))
            movie.erase(movie.size() - 6);
        return known(movie + ".ogv") || known(movie + ".webm");
    }
    if (extension == std::string_view(FileSystemNames::kMovieDescriptorExtension).substr(1))
        return known(fileName);
    if (extension == "xml")
    {
        std::shared_ptr<IStreamReader> reader =
            m_FileSystem ? m_FileSystem->OpenStream(fileName, false) : nullptr;
        if (!reader)
        {
            TV_LOG_WARNING(2, "PackageCreator: can not open file: %s", fileName.c_str());
            return true;
        }
        char start[11] = {};
        const uint32_t got = reader->Read(start, sizeof start);
        return !(got == sizeof start && ToLowerAsciiCopy(std::string(start, sizeof start)) == "<group name");
    }
    // JSON files of a content folder are data the game reads (descriptors of carousels and the like), and a
    // screenshot tour's script is read by the game that runs it.
    if (extension == "nilofont" || extension == "lipbcha" || extension == "lipbtex" ||
        extension == "nilobinproj" || extension == "tovraatlas" || extension == "json" || extension == "script")
        return true;
    if (extension == "niloproject")
        return !exists(fileName.substr(0, fileName.size() - 7) + "binproj");
    return false;
}

// ---- Package building through the file system

void CFileSystem::CreatePackages(const std::string& languages, bool base, bool highResolution,
                                 bool lowResolution)
{
    const CChangeNote note(*this);
    std::vector<std::string> codes;
    if (languages.empty())
    {
        for (uint32_t i = 0; i < GetLanguageCount(); ++i)
            codes.push_back(GetLanguageAt(i));
    }
    else
    {
        SplitString(languages, codes, ",", false, false);
    }

    std::vector<std::string> roots;
    GetRootPaths(roots);
    const bool low = lowResolution && IsLowResource();
    const bool high = highResolution && !IsLowResource();
    std::vector<std::string> folders;
    for (const std::string& root : roots)
    {
        if (base)
            folders.push_back(root);
        if (low)
            folders.push_back(root + FileSystemNames::kLowResSuffix);
        if (high)
            folders.push_back(root + FileSystemNames::kHighResSuffix);
    }
    for (const std::string& code : codes)
    {
        for (const std::string& root : roots)
        {
            if (base)
                folders.push_back(root + "_" + code);
            if (low)
                folders.push_back(root + FileSystemNames::kLowResSuffix + "_" + code);
            if (high)
                folders.push_back(root + FileSystemNames::kHighResSuffix + "_" + code);
        }
    }
    for (const std::string& folder : folders)
        CPackageCreator(this).Create(folder);
}

std::shared_ptr<IPackageFactory> CFileSystem::CreatePackage(const std::string& name,
                                                            const std::string& folderPrefix)
{
    const CChangeNote note(*this);
    auto creator = std::make_shared<CPackageCreator>(this);
    creator->OpenStreamed(name, folderPrefix);
    return creator;
}
} // namespace Tovra
