#pragma once
// Plays ".webm" movies: the Matroska/WebM container is read by a small reader of our own over the renderer's
// streams, VP8 video is decoded with libvpx, and an optional alpha companion runs through a second, identical
// pipeline.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "newrenderer/Source/AnimatedElements/CMovieDecoder.h"
#include "newrenderer/Source/AnimatedElements/DecodeAheadChoice.h"

struct vpx_codec_ctx;
struct vpx_image;

namespace Tovra
{
class CGfxStream;

class CWebmDecoder : public CMovieDecoder
{
public:
    // Random access to a movie file through the renderer's file system.
    class MkvReader
    {
    public:
        // 0 when all len bytes at pos arrived; -1 without a stream, for a negative or out-of-file range.
        int Read(long long pos, long len, unsigned char* buf);
        // Both set to the stream size (either may be null); -1 without a stream.
        int Length(long long* total, long long* available);
        bool Open(const std::string& name);
        void Close();
        const std::string& GetName() const { return m_Name; }
        bool IsOpen() const { return m_Stream != nullptr; }

    private:
        std::string m_Name;
        std::shared_ptr<CGfxStream> m_Stream;
    };

    CWebmDecoder();
    ~CWebmDecoder() override;

    bool DoLoad() override;
    void Unload() override;
    bool GetSize(int& width, int& height) override;
    bool DoCreate(const std::string& fileName) override;
    bool Update(float time, bool absolute) override;
    bool Render(const std::shared_ptr<IMovieFrameTarget>& target) override;
    void Rewind() override;
    bool GetTextureSize(int& width, int& height) override;
    bool GetFrameCount(int& count) override;
    float GetTime() override { return m_Clock; }

    // One compressed frame of the video track: its time and where its bytes lie in the file.
    struct SFrameEntry
    {
        int32_t timecode = 0;
        int64_t offset = 0;
        uint32_t size = 0;
    };

    size_t GetFrameIndexSize() const { return m_Colour.index.size(); }
    // Whether a render that can decode the next frame beside converting does so by what each way has cost
    // lately (the default; see CDecodeAheadChoice), or whenever it can (for tests).
    void SetDecodeAheadByCost(bool byCost) { m_DecodeAheadByCost = byCost; }

private:
    struct SPipeline
    {
        MkvReader reader;
        // Where the segment starts, after the EBML header; -1 when unknown.
        int64_t ebmlEnd = -1;
        bool segmentLoaded = false;
        uint32_t width = 0;
        uint32_t height = 0;
        vpx_codec_ctx* codec = nullptr;
        std::vector<SFrameEntry> index;
        int32_t lastDecoded = -1;
        std::vector<uint8_t> buffer;
        vpx_image* image = nullptr;
        // The frame decoded beside the last conversion (image holds it) while the one shown, in held (a
        // copy in heldBytes, or libvpx's own memory where Render found that safe), stays on screen; -1 when
        // there is none. The next update that reaches it takes it up.
        int32_t ahead = -1;
        // Render shows held instead of image.
        bool showHeld = false;
        SMovieFramePlanes held;
        std::vector<uint8_t> heldBytes;
        // The last decode made image one of the decoder's reference frames (see Render).
        bool imageReferenced = false;
    };

    bool LoadPipeline(SPipeline& pipeline);
    bool InitCodec(SPipeline& pipeline);
    void UnloadPipeline(SPipeline& pipeline);
    // Decodes up to the first frame at or after targetMs. False at the end of the index or when a frame
    // leaves no image.
    bool DecodeTo(SPipeline& pipeline, int32_t targetMs);
    void DecodeFrame(SPipeline& pipeline, const SFrameEntry& entry);
    // The frame's bytes into the pipeline's buffer; false, with a message, when they cannot be read.
    bool ReadFrame(SPipeline& pipeline, const SFrameEntry& entry);
    // Decodes the bytes ReadFrame left in the buffer; image is the frame shown, or null.
    void DecodeRead(SPipeline& pipeline, uint32_t size);
    // Whether Render may decode the next frame beside converting the current one: another processor to run
    // on, a next frame to decode and, with a companion, its frames in step with the colour's.
    bool CanDecodeAhead() const;
    // Before the pipeline's next frame decodes beside the conversion: reads its bytes and makes held show the
    // current image, where libvpx keeps it when that is safe, else a copy. False when the bytes cannot be read.
    bool HoldForDecodeAhead(SPipeline& pipeline);
    // Copies the planes of the pipeline's image to held: libvpx reuses the image's memory.
    static void HoldPlanes(SPipeline& pipeline);
    // The next frame whose bytes HoldForDecodeAhead read (read: whether it could), taken as decoded ahead.
    void DecodeAhead(SPipeline& pipeline, bool read);
    void CodecError(vpx_codec_ctx* context, const char* message);

    SPipeline m_Colour;
    SPipeline m_Alpha;
    CDecodeAheadChoice m_AheadChoice;
    bool m_DecodeAheadByCost = true;
};
} // namespace Tovra
