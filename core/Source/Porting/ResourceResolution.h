#pragma once
// Maps a resource name that content refers to onto the data files behind it: the frames of an animated
// image, the textures of a particle effect, the movie file a ".tovramovie" descriptor chooses per device or
// quality level. The engine root forwards its own resolve methods here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tovra
{
class IDeviceTypeInfo;
class IFileSystem;

// The resolve mode that chooses a movie override by device; 0 to 4 choose by quality level.
inline constexpr int32_t kResolveByDevice = 6;

// What resolution needs of the engine root. Every answer has a neutral default.
class IResourceResolveEnvironment
{
public:
    virtual ~IResourceResolveEnvironment() = default;

    virtual IFileSystem* GetFileSystem() = 0;
    // The current device; empty before one is set.
    virtual std::shared_ptr<IDeviceTypeInfo> GetDevice() = 0;
    // Whether the build's load information is ready, and its movie container format.
    virtual bool IsLoadInfoReady() { return false; }
    virtual int32_t GetLoadInfoMovieFormat() { return -1; }
    // Appends the frame files of an animated-image descriptor; false when it does not parse.
    virtual bool GetImageFrames(const std::string& name, std::vector<std::string>& frames)
    {
        (void)name;
        (void)frames;
        return false;
    }
    // Appends the texture of each emitter of the effect, loading it when needed; false without effect
    // manager or effect.
    virtual bool GetEffectTextures(const std::string& name, std::vector<std::string>& textures)
    {
        (void)name;
        (void)textures;
        return false;
    }
};

// Appends the backing files of a resource name to files (which is not emptied); false when the name is not
// recognised or does not resolve.
bool ResolveResourceFile(IResourceResolveEnvironment& environment, const std::string& name,
                         std::vector<std::string>& files);

// Picks the movie file for a movie name; result is left unchanged on every false answer but the prepared
// build's, which sets it and answers whether the file system has it.
bool ResolveMovieFile(IResourceResolveEnvironment& environment, const std::string& name, std::string& result,
                      int32_t mode);
} // namespace Tovra
