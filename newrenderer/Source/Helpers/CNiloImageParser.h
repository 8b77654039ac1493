#pragma once
// Reads an animated-image descriptor: root element "animatedimage" (any case) with the nominal size, frame
// rate and switches, and one child element per frame. Attributes that are absent, empty or unreadable take
// their defaults.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/Interfaces/Resources/INiloImageParser.h"

namespace Tovra
{
class IFileSystem;

class CNiloImageParser : public INiloImageParser
{
public:
    // Gives the engine file system at the moment of each parse.
    using FileSystemSource = std::function<std::shared_ptr<IFileSystem>()>;

    explicit CNiloImageParser(FileSystemSource fileSystem);

    bool Parse(const std::string& fileName) override;
    const std::vector<std::string>& GetSources() override { return m_Sources; }
    const std::vector<SAnimatedImageFrame>& GetFrames() override { return m_Frames; }
    bool GetBlendFrames() override { return m_BlendFrames; }
    bool GetRandomStart() override { return m_RandomStart; }
    int32_t GetWidth() override { return m_Width; }
    int32_t GetHeight() override { return m_Height; }
    float GetFps() const { return m_Fps; }

private:
    FileSystemSource m_FileSystem;
    std::vector<std::string> m_Sources;
    std::vector<SAnimatedImageFrame> m_Frames;
    bool m_BlendFrames = false;
    bool m_RandomStart = false;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    float m_Fps = 0.0f;
};
} // namespace Tovra
