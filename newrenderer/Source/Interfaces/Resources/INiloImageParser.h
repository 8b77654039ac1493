#pragma once
// The reader of animated-image descriptors (".niloimage"): the nominal size and frame rate of a stop-motion
// sequence or animated cursor, two playback switches and one record per frame naming a source image and the
// part of it to show. It loads no image.

#include <cstdint>
#include <string>
#include <vector>

namespace Tovra
{
struct SAnimatedImageFrame
{
    // Index of the frame's image in the parser's source list.
    int32_t sourceIndex = 0;
    // Seconds the frame stays: 1 / fps for every frame.
    float duration = 0.0f;
    // The part of the source image to show, in its UV units.
    float left = 0.0f;
    float top = 0.0f;
    float right = 1.0f;
    float bottom = 1.0f;
    // Size and offset as fractions of the animation's nominal width and height.
    float width = 1.0f;
    float height = 1.0f;
    float dx = 0.0f;
    float dy = 0.0f;
};

class INiloImageParser
{
public:
    virtual ~INiloImageParser() = default;

    // True when the file was read completely; each parse replaces the previous result.
    virtual bool Parse(const std::string& fileName) = 0;
    virtual const std::vector<std::string>& GetSources() = 0;
    virtual const std::vector<SAnimatedImageFrame>& GetFrames() = 0;
    virtual bool GetBlendFrames() = 0;
    virtual bool GetRandomStart() = 0;
    virtual int32_t GetWidth() = 0;
    virtual int32_t GetHeight() = 0;
};
} // namespace Tovra
