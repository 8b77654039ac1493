#pragma once
// Sound files as the audio system reads them: every decoder reads through IAudioFile, and the audio system
// opens files by name through its IAudioFileSystem. The plain-file version reads the disk directly; the
// engine puts its own in place (files from the packages and loose content).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace Tovra
{
class IAudioFile
{
public:
    virtual ~IAudioFile() = default;
    virtual bool IsOpen() const = 0;
    // Measured when the file was opened.
    virtual uint64_t GetSize() const = 0;
    virtual uint64_t Tell() = 0;
    virtual std::string GetName() const = 0;
    // Bytes read; 0 when not open or at the end.
    virtual uint32_t Read(void* buffer, uint32_t count) = 0;
    // False when not open or when the position would pass the size.
    virtual bool Skip(uint64_t count) = 0;
    // Origin 0 from the start, 1 from the current position, 2 from the end (size + offset). 0 on success,
    // -1 on failure: a position outside 0..size, an unknown origin or no open file.
    virtual int32_t Seek(int64_t offset, int32_t origin) = 0;
    virtual int32_t SeekTo(int64_t offset) = 0;
};

class IAudioFileSystem
{
public:
    virtual ~IAudioFileSystem() = default;
    // An open file, or empty.
    virtual std::shared_ptr<IAudioFile> Open(const std::string& name) = 0;
};

// A file on disk through the C runtime.
class cAudioFile final : public IAudioFile
{
public:
    ~cAudioFile() override;
    bool Open(const std::string& path);
    void Close();

    bool IsOpen() const override { return m_File != nullptr; }
    uint64_t GetSize() const override { return m_Size; }
    uint64_t Tell() override;
    std::string GetName() const override { return m_Path; }
    uint32_t Read(void* buffer, uint32_t count) override;
    bool Skip(uint64_t count) override;
    int32_t Seek(int64_t offset, int32_t origin) override;
    int32_t SeekTo(int64_t offset) override;

private:
    std::FILE* m_File = nullptr;
    uint64_t m_Size = 0;
    std::string m_Path;
};

class cAudioFileSystem final : public IAudioFileSystem
{
public:
    std::shared_ptr<IAudioFile> Open(const std::string& name) override;
};

// The one rule of both file kinds: where a seek lands, or -1 when it would leave 0..size.
int64_t ResolveAudioSeekTarget(int64_t offset, int32_t origin, uint64_t position, uint64_t size);
} // namespace Tovra
