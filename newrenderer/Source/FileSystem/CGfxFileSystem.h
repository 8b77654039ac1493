#pragma once
// The renderer's file access: whether a resource exists, and opening it as a byte stream over the engine's
// virtual file system, either in place or copied whole into memory (which also gives direct access to the
// file's bytes). One object exists per renderer and is registered as the process-wide instance while the
// renderer lives; without it nothing can be opened.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Tovra
{
class IFileSystem;
class IStream;
class IStreamReader;

class CGfxStream
{
public:
    // Opens the named file through the registered renderer file system; invalid when that fails.
    CGfxStream(const std::string& name, bool loadIntoMemory);
    // The same over a reader already opened; an empty reader gives an invalid stream.
    CGfxStream(const std::shared_ptr<IStreamReader>& reader, bool loadIntoMemory);
    // Reads the caller's bytes in place; they must outlive the stream.
    CGfxStream(const uint8_t* bytes, uint32_t byteCount);
    virtual ~CGfxStream();
    CGfxStream(const CGfxStream&) = delete;
    CGfxStream& operator=(const CGfxStream&) = delete;

    bool IsValid() const { return m_Stream != nullptr; }

    // Every operation but GetData needs a valid stream.
    uint32_t Read(void* buffer, uint32_t count);
    bool Seek(uint32_t position);
    uint32_t Tell();
    uint32_t GetSize();
    // The bytes of the memory copy, or null when the file is read in place.
    const uint8_t* GetData();

    const std::shared_ptr<IStream>& GetStream() const { return m_Stream; }
    // The reader the stream was opened over; null over the caller's bytes.
    const std::shared_ptr<IStreamReader>& GetReader() const { return m_Reader; }

private:
    void Attach(bool loadIntoMemory);

    std::shared_ptr<IStreamReader> m_Reader;
    std::shared_ptr<IStream> m_Stream;
    std::shared_ptr<IStream> m_Memory;
};

class CGfxFileSystem
{
public:
    // Gives the engine file system at the moment of each use (the renderer's engine root owns it).
    using FileSystemSource = std::function<std::shared_ptr<IFileSystem>()>;

    explicit CGfxFileSystem(FileSystemSource source = {});
    virtual ~CGfxFileSystem();
    CGfxFileSystem(const CGfxFileSystem&) = delete;
    CGfxFileSystem& operator=(const CGfxFileSystem&) = delete;

    static std::shared_ptr<CGfxFileSystem> GetInstance();
    static void SetInstance(const std::shared_ptr<CGfxFileSystem>& instance);
    // Exists on the current instance; true without one, as the loaders then report the failed open.
    static bool InstanceHas(const std::string& name);
    // The named file through the current instance, or null without a line when there is none, the file is
    // not there or it does not read.
    static std::shared_ptr<CGfxStream> InstanceOpenQuietly(const std::string& name, bool loadIntoMemory);
    // The same, over the file's reader when a caller opened it already (read again from its start): a
    // picture's header is read where its image is made, and its texture's load then reads the same file.
    static std::shared_ptr<CGfxStream> InstanceOpenQuietly(const std::string& name, bool loadIntoMemory,
                                                           const std::shared_ptr<IStreamReader>& opened);

    // True when it cannot ask: loaders then try to open and report the failure themselves.
    bool Exists(const std::string& name) const;
    // Empty, with the error logged, when the file cannot be opened.
    std::shared_ptr<CGfxStream> Open(const std::string& name, bool loadIntoMemory) const;

    std::shared_ptr<IFileSystem> GetEngineFileSystem() const;
    // The engine file system's reader of the file, null without one; quiet opens without the missing-file
    // line.
    std::shared_ptr<IStreamReader> OpenReader(const std::string& name, bool quiet) const;

private:
    // The file as a readable stream, or null without a line of its own.
    std::shared_ptr<CGfxStream> OpenReadable(const std::string& name, bool loadIntoMemory, bool quiet) const;

    FileSystemSource m_Source;
};
} // namespace Tovra
