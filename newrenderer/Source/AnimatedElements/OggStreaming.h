#pragma once
// Plays ".ogv" movies: Ogg pages and packets with libogg, Theora video with libtheora, read from an engine
// stream, with an optional alpha companion decoded by a second, identical pipeline.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "newrenderer/Source/AnimatedElements/CMovieDecoder.h"

namespace Tovra
{
class IStreamReader;

// The Theora state of one logical stream: its headers and, once chosen, its decoding context.
struct STheoraDecoder
{
    STheoraDecoder();
    ~STheoraDecoder();
    STheoraDecoder(const STheoraDecoder&) = delete;
    STheoraDecoder& operator=(const STheoraDecoder&) = delete;

    // Allocates the decoding context from the headers read; false (logged) when that fails.
    bool DoLoad();

    th_info info;
    th_comment comment;
    th_setup_info* setup = nullptr;
    th_dec_ctx* context = nullptr;
};

// One logical stream of an Ogg file.
class COggStream
{
public:
    enum EKind : int
    {
        KIND_THEORA = 1,
        KIND_UNKNOWN = 2,
    };

    explicit COggStream(int serialNumber);
    ~COggStream();
    COggStream(const COggStream&) = delete;
    COggStream& operator=(const COggStream&) = delete;

    bool IsReady() const { return m_StateReady; }
    STheoraDecoder& GetTheora();

    int serial = -1;
    ogg_stream_state state;
    int kind = KIND_UNKNOWN;
    uint8_t active = 1;

private:
    bool m_StateReady = false;
    std::unique_ptr<STheoraDecoder> m_Theora;
};

class COggDecoder : public CMovieDecoder
{
public:
    COggDecoder();
    ~COggDecoder() override;

    bool DoLoad() override;
    void Unload() override;
    bool GetSize(int& width, int& height) override;
    bool DoCreate(const std::string& fileName) override;
    bool Update(float time, bool absolute) override;
    bool Render(const std::shared_ptr<IMovieFrameTarget>& target) override;
    void Rewind() override;
    bool GetTextureSize(int& width, int& height) override;
    bool GetFrameCount(int& count) override;
    float GetTime() override;

    // True when header reading of the colour (alpha) pipeline is finished with this packet.
    bool CheckTheoraHeader(COggStream& stream, ogg_packet& packet);
    bool CheckTheoraHeader2(COggStream& stream, ogg_packet& packet);

private:
    struct SPipeline
    {
        std::string name;
        std::shared_ptr<IStreamReader> input;
        ogg_sync_state sync;
        bool syncReady = false;
        std::map<int, std::shared_ptr<COggStream>> streams;
        std::shared_ptr<COggStream> chosen;
        ogg_int64_t granule = 0;
        bool frameDecoded = false;
        // "" for the colour pipeline, "2" for the alpha pipeline's messages.
        const char* suffix = "";
    };

    bool InitSync(SPipeline& pipeline);
    bool OpenInput(SPipeline& pipeline);
    void ResetPipeline(SPipeline& pipeline);
    bool ReadPage(SPipeline& pipeline, ogg_page& page);
    void ReadHeaders(SPipeline& pipeline);
    void ChooseStream(SPipeline& pipeline);
    bool ReadPacket(SPipeline& pipeline, ogg_packet& packet);
    bool CheckHeader(SPipeline& pipeline, COggStream& stream, ogg_packet& packet);
    // Decodes until the pipeline's frame time reaches the clock; false at the end of the input.
    bool DecodeToClock(SPipeline& pipeline);
    double FrameTime(const SPipeline& pipeline) const;
    bool GetPlanes(SPipeline& pipeline, SMovieFramePlanes& planes, bool lumaOnly);
    void RewindPipeline(SPipeline& pipeline);

    SPipeline m_Colour;
    SPipeline m_Alpha;
    bool m_FormatLogged = false;
};
} // namespace Tovra
