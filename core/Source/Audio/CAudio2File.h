#pragma once
// The audio system's files from the engine's file system: sound files come from the packages and loose
// content by their bare names, like every other resource.

#include <memory>

#include "platform/Source/Audio2/AudioFile.h"

namespace Tovra
{
class IFileSystem;
class IStream;
class IStreamReader;

class CAudio2File final : public IAudioFile
{
public:
    CAudio2File(const std::string& name, IFileSystem& fileSystem);
    bool IsOpen() const override { return m_Stream != nullptr; }
    uint64_t GetSize() const override;
    uint64_t Tell() override;
    std::string GetName() const override;
    uint32_t Read(void* buffer, uint32_t count) override;
    bool Skip(uint64_t count) override;
    // 0 on success, -1 on failure, as decoders expect of every file.
    int32_t Seek(int64_t offset, int32_t origin) override;
    int32_t SeekTo(int64_t offset) override;

private:
    std::shared_ptr<IStreamReader> m_Reader;
    std::shared_ptr<IStream> m_Stream;
};

class CAudio2FileSystem final : public IAudioFileSystem
{
public:
    explicit CAudio2FileSystem(const std::shared_ptr<IFileSystem>& fileSystem) : m_FileSystem(fileSystem) {}
    std::shared_ptr<IAudioFile> Open(const std::string& name) override;

private:
    std::shared_ptr<IFileSystem> m_FileSystem;
};
} // namespace Tovra
