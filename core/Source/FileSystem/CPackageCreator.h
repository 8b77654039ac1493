#pragma once
// Writes one package file: either a whole content folder at once (directory layout) or file by file as
// streams are handed in (streamed layout). The package is written to a temporary file beside the target and
// replaces an existing package only when it is complete.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/FileSystem/IPackageFactory.h"
#include "core/Source/FileSystem/PackageFormat.h"

namespace Tovra
{
class CAtomicFileStream;
class CFileSystem;
class IStream;

struct CPackageFileInfo
{
    // Empty for a file handed in as a stream.
    std::string sourcePath;
    std::string name;
    uint32_t offset = 0;
    uint32_t size = 0;
    std::shared_ptr<IStream> sourceStream;
};

class CPackageCreator : public IPackageFactory, private ICompressedSink
{
public:
    // The file system answers the existence questions of CanAddToPackage and names the platform rules.
    explicit CPackageCreator(CFileSystem* fileSystem);
    ~CPackageCreator() override;

    // Opens prefix + folder + ".nlo" and writes the header of the streamed layout.
    bool OpenStreamed(const std::string& folder, const std::string& prefix);
    bool AddFile(const std::shared_ptr<IStream>& source) override;
    ICompressedSink* BeginFile(const std::string& name) override;
    bool EndFile() override;
    bool SavePackage() override;
    void DeferFolderSync() override;

    // Scans the folder and writes folder + ".nlo" in the directory layout.
    bool Create(const std::string& rootFolder);
    // The same with the package written to packagePath.
    bool CreateAt(const std::string& rootFolder, const std::string& packagePath);

    bool CanAddToPackage(const std::string& fileName);
    // The bytes the piece a file's content passes through has room for (none before the first file).
    uint32_t GetPieceRoom() const { return m_PieceSize; }

private:
    bool OpenOutput(const std::string& path);
    bool WriteScrambled(void* bytes, uint32_t count);
    // The bytes as stored (scrambled where packages are), through the piece, each piece sent on to the disk.
    bool WriteStoredCopy(const uint8_t* bytes, uint32_t count);
    bool WriteContent(CPackageFileInfo& info);
    bool WriteTrailer();
    bool WriteDirectoryLayout();
    // The sink of a file begun with BeginFile: its bytes written as they come, then hashed with its entry.
    bool Write(const uint8_t* bytes, uint32_t count) override;
    void Placed(const SByteSpan* pieces, uint32_t count, uint32_t size) override;
    // The sink's bytes as stored, gathered in the piece and sent on to the disk a whole piece at a time: a
    // container's blocks come one by one, each shorter than a piece; Flush sends what the piece holds.
    bool WriteGathered(const uint8_t* bytes, uint32_t count);
    bool FlushGathered();
    // The piece with room for size bytes at least, its content undefined.
    uint8_t* PieceWithRoom(uint32_t size);
    // The gathering piece with room for wanted bytes (a whole piece at most), what it held kept.
    void GrowGatherPiece(uint32_t wanted);

    CFileSystem* m_FileSystem;
    bool m_Scrambled;
    std::vector<std::shared_ptr<CPackageFileInfo>> m_Entries;
    // A file handed over whole is hashed on the thread that hands it over, not split with a helper: the split
    // took a millisecond off a large save's clock, which is well inside its goal, and cost two to three of
    // processor time (two shares that each do more than half the work, and a helper that yields while it
    // waits for the owner's products), which is not.
    PackageFormat::CPackageHash m_Hash;
    std::shared_ptr<CAtomicFileStream> m_Output;
    // The piece of a file's content being scrambled, kept for the next file, how much of it a sink's bytes
    // fill, and what the sink wrote since its file last started on its way to the disk. Every byte of the
    // piece is written before it is used: it is not cleared (each save makes a creator, and clearing a
    // whole piece cost a small save's a fortieth of its processor time).
    std::unique_ptr<uint8_t[]> m_Piece;
    uint32_t m_PieceSize = 0;
    uint32_t m_PieceFill = 0;
    uint32_t m_UnstartedBytes = 0;
    // The file begun with BeginFile: where its entry's room lies, what the sink has written of it and what
    // it handed over whole (with the entry then hashed).
    bool m_FileOpen = false;
    std::string m_FileName;
    uint32_t m_FileEntryAt = 0;
    uint32_t m_FileWritten = 0;
    bool m_FileWriteFailed = false;
    bool m_FilePlaced = false;
    uint32_t m_FilePlacedSize = 0;
    uint8_t m_FileEntry[PackageFormat::kEntrySize] = {};
};
} // namespace Tovra
