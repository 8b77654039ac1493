/*
 * Decodes Ogg Theora movies, taking transparency from the luma of an optional second movie. Both
 * files run through the same kind of pipeline: input bytes enter a sync state that yields pages,
 * pages enter the logical stream with their serial number, and its packets feed the Theora
 * decoder. DoCreate sets the names and sync states, DoLoad reads the headers and chooses a stream,
 * Update decodes both pipelines up to one shared clock, and Render passes the resulting planes on
 * for conversion. Without the Theora library no stream is chosen, and the later steps return
 * early.
 */
#include "newrenderer/Source/AnimatedElements/OggStreaming.h"

#include <cmath>
#include <cstring>

#include "core/Source/FileSystem/IFileSystem.h"
#include "newrenderer/Source/AnimatedElements/IMovieFrameTarget.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/Media/CodecLibraries.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr int kStreamLogVerbosity = 3;
constexpr int kPageReadSize = 4096;

// libtheoradec's functions, bound when the process reads its first Ogg movie; null when the library or one of
// them is missing (logged), and then no stream is taken for Theora.
struct STheoraFunctions
{
    // decltype takes the signatures from the library's header without calling or linking the
    // functions.
    decltype(&th_info_init) m_InfoInit = nullptr;
    decltype(&th_info_clear) m_InfoClear = nullptr;
    decltype(&th_comment_init) m_CommentInit = nullptr;
    decltype(&th_comment_clear) m_CommentClear = nullptr;
    decltype(&th_decode_headerin) m_HeaderIn = nullptr;
    decltype(&th_decode_alloc) m_DecodeAlloc = nullptr;
    decltype(&th_decode_free) m_DecodeFree = nullptr;
    decltype(&th_setup_free) m_SetupFree = nullptr;
    decltype(&th_decode_ctl) m_DecodeControl = nullptr;
    decltype(&th_decode_packetin) m_PacketIn = nullptr;
    decltype(&th_decode_ycbcr_out) m_YCbCrOut = nullptr;
    decltype(&th_granule_time) m_GranuleTime = nullptr;
};

const STheoraFunctions* TheoraFunctions()
{
    return CCodecLibrary::BoundOnce<STheoraFunctions>(ECodecLibrary::Theora,
        [](CCodecLibrary& library, STheoraFunctions& functions)
        {
            // The compiler checks the pointer's type but not the name, so a pointer and its string
            // must be kept matching by hand.
            library.Bind(functions.m_InfoInit, "th_info_init");
            library.Bind(functions.m_InfoClear, "th_info_clear");
            library.Bind(functions.m_CommentInit, "th_comment_init");
            library.Bind(functions.m_CommentClear, "th_comment_clear");
            library.Bind(functions.m_HeaderIn, "th_decode_headerin");
            library.Bind(functions.m_DecodeAlloc, "th_decode_alloc");
            library.Bind(functions.m_DecodeFree, "th_decode_free");
            library.Bind(functions.m_SetupFree, "th_setup_free");
            library.Bind(functions.m_DecodeControl, "th_decode_ctl");
            library.Bind(functions.m_PacketIn, "th_decode_packetin");
            library.Bind(functions.m_YCbCrOut, "th_decode_ycbcr_out");
            library.Bind(functions.m_GranuleTime, "th_granule_time");
        });
}
} // namespace

STheoraDecoder::STheoraDecoder()
{
    const STheoraFunctions* theora = TheoraFunctions();
    if (theora == nullptr)
    {
        // Nothing of the library's is ever kept in them then: the headers are never taken.
        std::memset(&info, 0, sizeof info);
        std::memset(&comment, 0, sizeof comment);
        return;
    }
    theora->m_InfoInit(&info);
    theora->m_CommentInit(&comment);
}

STheoraDecoder::~STheoraDecoder()
{
    const STheoraFunctions* theora = TheoraFunctions();
    if (theora == nullptr)
        return;
    // Setup data exists once the setup header was read, and the context once DoLoad allocated it;
    // a stream dropped earlier has neither.
    if (setup != nullptr)
        theora->m_SetupFree(setup);
    if (context != nullptr)
        theora->m_DecodeFree(context);
    // Cleared whether or not a header was read, because the constructor initialised both whenever
    // the library is bound.
    theora->m_CommentClear(&comment);
    theora->m_InfoClear(&info);
}

bool STheoraDecoder::DoLoad()
{
    // The values come straight from the file. A zero rate would break the conversion from granule
    // to seconds, and the side limit stops a damaged header from causing a huge allocation.
    if (info.frame_width == 0 || info.frame_height == 0 || info.frame_width > kMaxMovieFrameSide ||
        info.frame_height > kMaxMovieFrameSide || info.fps_numerator == 0 || info.fps_denominator == 0)
    {
        TV_LOG_ERROR(kStreamLogVerbosity, "Theora stream has a frame of %ux%u at %u/%u frames a second",
                     info.frame_width, info.frame_height, info.fps_numerator, info.fps_denominator);
        return false;
    }
    // Headers were taken only with the library's functions bound.
    const STheoraFunctions& theora = *TheoraFunctions();
    // A context already allocated is kept, so a second call does not leak it.
    if (context == nullptr)
        context = theora.m_DecodeAlloc(&info, setup);
    if (context == nullptr)
    {
        TV_LOG_ERROR(kStreamLogVerbosity, "ctx == NULL");
        return false;
    }
    int maxLevel = 0;
    if (theora.m_DecodeControl(context, TH_DECCTL_GET_PPLEVEL_MAX, &maxLevel, sizeof(maxLevel)) != 0)
        TV_LOG_ERROR(kStreamLogVerbosity, "th_decode_ctl failed");
    // Level 0 turns the decoder's post-processing off. A failure is only logged, since frames can
    // be decoded without this setting.
    int level = 0;
    if (theora.m_DecodeControl(context, TH_DECCTL_SET_PPLEVEL, &level, sizeof(level)) != 0)
        TV_LOG_ERROR(kStreamLogVerbosity, "th_decode_ctl failed");
    return true;
}

COggStream::COggStream(int serialNumber) : serial(serialNumber)
{
    // Remembers whether the state was initialised, so the destructor clears only one that was.
    // ReadHeaders does not keep a stream that failed here.
    m_StateReady = ogg_stream_init(&state, serialNumber) == 0;
}

COggStream::~COggStream()
{
    if (m_StateReady)
        ogg_stream_clear(&state);
}

STheoraDecoder& COggStream::GetTheora()
{
    // Created at the first header check; the same object then gathers the headers of this stream
    // from packet to packet.
    if (!m_Theora)
        m_Theora = std::make_unique<STheoraDecoder>();
    return *m_Theora;
}

COggDecoder::COggDecoder()
{
    // Besides marking log messages, the suffix tells ReadHeaders which header check to use, so the
    // colour pipeline's has to stay empty.
    m_Alpha.suffix = "2";
}

COggDecoder::~COggDecoder()
{
    // Unload drops streams and inputs but only resets the sync states; their buffers are freed
    // below.
    Unload();
    if (m_Colour.syncReady && ogg_sync_clear(&m_Colour.sync) != 0)
        TV_LOG_ERROR(kStreamLogVerbosity, "ogg_sync_clear failed");
    if (m_Alpha.syncReady && ogg_sync_clear(&m_Alpha.sync) != 0)
        TV_LOG_ERROR(kStreamLogVerbosity, "ogg_sync_clear2 failed");
}

// Leaves the pipeline with an empty sync state. An existing one is cleared first, as initialising
// over it would lose its buffer; this happens on a second DoCreate and on each rewind.
bool COggDecoder::InitSync(SPipeline& pipeline)
{
    if (pipeline.syncReady)
        ogg_sync_clear(&pipeline.sync);
    pipeline.syncReady = ogg_sync_init(&pipeline.sync) == 0;
    return pipeline.syncReady;
}

bool COggDecoder::DoCreate(const std::string& fileName)
{
    m_Clock = 0.0f;
    m_Colour.granule = 0;
    m_FileName = fileName;
    m_Colour.name = fileName;
    if (!InitSync(m_Colour) || fileName.empty())
    {
        TV_LOG_ERROR(kStreamLogVerbosity, "ogg_sync_init failed");
        return false;
    }
    // Forgets the companion of an earlier name. A missing companion is no failure: the movie then
    // simply has no alpha.
    m_HasAlpha = false;
    const std::string alphaName = MakeAlphaName(fileName);
    if (MovieFileExists(alphaName))
    {
        m_HasAlpha = true;
        TV_LOG_ERROR(1, "OGV %s has alpha!", fileName.c_str());
        m_Alpha.granule = 0;
        m_Alpha.name = alphaName;
        if (!InitSync(m_Alpha) || alphaName.empty())
        {
            TV_LOG_ERROR(kStreamLogVerbosity, "ogg_sync_init2 failed");
            return false;
        }
    }
    return true;
}

bool COggDecoder::OpenInput(SPipeline& pipeline)
{
    // Dropped first, so that after a failure no old input is left for ReadPage to read from.
    pipeline.input.reset();
    if (pipeline.name.empty() || !pipeline.syncReady)
        return false;
    const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance();
    const std::shared_ptr<IFileSystem> engineFileSystem =
        fileSystem ? fileSystem->GetEngineFileSystem() : nullptr;
    if (!engineFileSystem)
        return false;
    pipeline.input = engineFileSystem->OpenStream(pipeline.name, false);
    return pipeline.input != nullptr;
}

void COggDecoder::ResetPipeline(SPipeline& pipeline)
{
    // The chosen stream is also held by the stream list, so both have to let go before its decoder
    // is freed.
    pipeline.chosen.reset();
    pipeline.streams.clear();
    pipeline.granule = 0;
    pipeline.frameDecoded = false;
    // Discards buffered bytes but keeps the state usable, so what is left of one file cannot run
    // into the next.
    if (pipeline.syncReady)
        ogg_sync_reset(&pipeline.sync);
}

// Gets the next page, reading input only when the buffered bytes hold no whole one. The page
// points into the sync buffer, so it has to be handed to a stream before the next call.
bool COggDecoder::ReadPage(SPipeline& pipeline, ogg_page& page)
{
    if (!pipeline.syncReady)
        return false;
    for (;;)
    {
        const int result = ogg_sync_pageout(&pipeline.sync, &page);
        if (result == 1)
            return true;
        // A negative result skipped damaged bytes; what follows may already hold a page.
        if (result < 0)
            continue;
        if (!pipeline.input)
            return false;
        char* buffer = ogg_sync_buffer(&pipeline.sync, kPageReadSize);
        if (buffer == nullptr)
            return false;
        const uint32_t count = pipeline.input->Read(buffer, kPageReadSize);
        ogg_sync_wrote(&pipeline.sync, static_cast<long>(count));
        // End of input. Whole pages still buffered were returned by the earlier passes, so only an
        // incomplete rest can be left.
        if (count == 0)
            return false;
    }
}

// Returns true when header reading should stop, not when a header was found. The stream is marked
// as Theora as soon as one header is accepted.
bool COggDecoder::CheckHeader(SPipeline& pipeline, COggStream& stream, ogg_packet& packet)
{
    const STheoraFunctions* functions = TheoraFunctions();
    if (functions == nullptr)
        return false;
    STheoraDecoder& theora = stream.GetTheora();
    const int result = functions->m_HeaderIn(&theora.info, &theora.comment, &theora.setup, &packet);
    // Another codec's packet, such as audio: the caller takes it out and goes on searching.
    if (result == TH_ENOTFORMAT)
        return false;
    if (result > 0)
    {
        stream.kind = COggStream::KIND_THEORA;
        return false;
    }
    // Zero means the headers are complete and this packet is the first one with video data.
    if (result == 0)
        return true;
    TV_LOG_ERROR(kStreamLogVerbosity, "th_decode_headerin%s after header failed", pipeline.suffix);
    // A damaged header also ends the search; whether the stream can be used is then settled by its
    // DoLoad.
    return true;
}

bool COggDecoder::CheckTheoraHeader(COggStream& stream, ogg_packet& packet)
{
    return CheckHeader(m_Colour, stream, packet);
}

bool COggDecoder::CheckTheoraHeader2(COggStream& stream, ogg_packet& packet)
{
    return CheckHeader(m_Alpha, stream, packet);
}

// Reads pages until the first video packet turns up or the input ends. Ogg puts the headers of all
// streams before their data, so by then the streams of the file are known.
void COggDecoder::ReadHeaders(SPipeline& pipeline)
{
    bool finished = false;
    ogg_page page;
    while (!finished && ReadPage(pipeline, page))
    {
        const int serial = ogg_page_serialno(&page);
        // A page marked as a beginning opens a new logical stream; later pages find it by serial
        // number.
        if (ogg_page_bos(&page))
        {
            auto stream = std::make_shared<COggStream>(serial);
            if (stream->IsReady())
                pipeline.streams[serial] = stream;
            else
                TV_LOG_ERROR(kStreamLogVerbosity, "ogg_stream_init%s failed", pipeline.suffix);
        }
        const auto found = pipeline.streams.find(serial);
        if (found == pipeline.streams.end())
        {
            TV_LOG_ERROR(kStreamLogVerbosity, "Could not create ogg stream%s", pipeline.suffix);
            continue;
        }
        COggStream& stream = *found->second;
        if (ogg_stream_pagein(&stream.state, &page) != 0)
            TV_LOG_ERROR(kStreamLogVerbosity, "ogg_stream_pagein%s failed", pipeline.suffix);
        ogg_packet packet;
        while (!finished)
        {
            // Peeked, not taken, because the first video packet has to stay in the stream for
            // ReadPacket. A Theora stream has three headers: those three are taken out below, and
            // the fourth packet ends the loop and remains.
            const int peeked = ogg_stream_packetpeek(&stream.state, &packet);
            if (peeked == 0)
                break;
            // A gap in the packet sequence is passed by taking it out.
            if (peeked < 0)
            {
                ogg_stream_packetout(&stream.state, &packet);
                continue;
            }
            if (pipeline.suffix[0] == '\0' ? CheckTheoraHeader(stream, packet)
                                           : CheckTheoraHeader2(stream, packet))
            {
                finished = true;
                break;
            }
            if (ogg_stream_packetout(&stream.state, &packet) != 1)
            {
                TV_LOG_ERROR(kStreamLogVerbosity, "ogg_stream_packetout%s failed", pipeline.suffix);
                break;
            }
        }
    }
}

// Chooses the first Theora stream whose decoder can be set up; one that fails is passed over for
// the next.
void COggDecoder::ChooseStream(SPipeline& pipeline)
{
    for (auto& [serial, stream] : pipeline.streams)
    {
        (void)serial;
        if (!pipeline.chosen && stream->kind == COggStream::KIND_THEORA && stream->GetTheora().DoLoad())
        {
            pipeline.chosen = stream;
            continue;
        }
        // Pages of an inactive stream are thrown away by ReadPacket; otherwise they would pile up
        // with nobody taking their packets.
        stream->active = 0;
    }
}

bool COggDecoder::DoLoad()
{
    GetAlphaTable();
    ResetPipeline(m_Colour);
    ResetPipeline(m_Alpha);
    m_Clock = 0.0f;
    if (m_Colour.name.empty() || !OpenInput(m_Colour))
        return false;
    ReadHeaders(m_Colour);
    ChooseStream(m_Colour);

    if (m_HasAlpha)
    {
        if (m_Alpha.name.empty() || !OpenInput(m_Alpha))
            return false;
        ReadHeaders(m_Alpha);
        ChooseStream(m_Alpha);
        const th_info* colour = m_Colour.chosen ? &m_Colour.chosen->GetTheora().info : nullptr;
        const th_info* alpha = m_Alpha.chosen ? &m_Alpha.chosen->GetTheora().info : nullptr;
        // Colour and alpha are combined pixel by pixel, so both the coded frame and the picture
        // must have equal sizes. If not, or if a stream is missing, the movie plays without alpha
        // until the next DoCreate.
        if (colour == nullptr || alpha == nullptr || colour->frame_width != alpha->frame_width ||
            colour->frame_height != alpha->frame_height || colour->pic_width != alpha->pic_width ||
            colour->pic_height != alpha->pic_height)
        {
            LogAlphaSizeMismatch(m_Alpha.name, m_Colour.name);
            ResetPipeline(m_Alpha);
            m_Alpha.input.reset();
            m_HasAlpha = false;
        }
    }
    // Also reached when no Theora stream was found. The chosen stream is then empty, and GetSize,
    // Update and Render return false.
    return true;
}

void COggDecoder::Unload()
{
    // The names and the alpha flag are kept, which is what a later DoLoad starts from.
    ResetPipeline(m_Colour);
    m_Colour.input.reset();
    ResetPipeline(m_Alpha);
    m_Alpha.input.reset();
}

bool COggDecoder::GetSize(int& width, int& height)
{
    if (!m_Colour.chosen)
        return false;
    const th_info& info = m_Colour.chosen->GetTheora().info;
    width = static_cast<int>(info.pic_width);
    height = static_cast<int>(info.pic_height);
    return true;
}

bool COggDecoder::GetTextureSize(int& width, int& height)
{
    if (!m_Colour.chosen)
        return false;
    const th_info& info = m_Colour.chosen->GetTheora().info;
    // Theora codes frames in multiples of 16 pixels: a 1920x1080 picture has a 1920x1088 frame,
    // and the texture takes the latter.
    width = static_cast<int>(info.frame_width);
    height = static_cast<int>(info.frame_height);
    return true;
}

bool COggDecoder::GetFrameCount(int& count)
{
    count = -1;
    return true;
}

double COggDecoder::FrameTime(const SPipeline& pipeline) const
{
    if (!pipeline.chosen)
        return 0.0;
    th_dec_ctx* context = pipeline.chosen->GetTheora().context;
    // The library gives the time at which a frame ends: at 25 frames a second the first one yields
    // 0.04.
    return context != nullptr ? TheoraFunctions()->m_GranuleTime(context, pipeline.granule) : 0.0;
}

float COggDecoder::GetTime()
{
    const double time = FrameTime(m_Colour);
    // The library returns a negative time for an invalid granule; callers get 0 instead.
    return std::isfinite(time) && time > 0.0 ? static_cast<float>(time) : 0.0f;
}

// Gets the chosen stream's next packet, beginning with the one ReadHeaders left there. Needs a
// chosen stream; false means that both the stream and the input have run out.
bool COggDecoder::ReadPacket(SPipeline& pipeline, ogg_packet& packet)
{
    // Pages still buffered after the input's end hold the last frames, so the sync state is drained too.
    ogg_page page;
    for (;;)
    {
        const int result = ogg_stream_packetout(&pipeline.chosen->state, &packet);
        if (result == 1)
            return true;
        // A negative result reports a gap in the data; the next try goes on behind it.
        if (result < 0)
            continue;
        if (!ReadPage(pipeline, page))
            return false;
        const auto found = pipeline.streams.find(ogg_page_serialno(&page));
        if (found != pipeline.streams.end() && found->second->active)
            ogg_stream_pagein(&found->second->state, &page);
    }
}

// Decodes packets until the current frame ends at or after the clock. At 25 frames a second and
// clock 0.05, the first frame ends at 0.04, so a second is decoded, ends at 0.08 and stays
// current. False means the movie has ended.
bool COggDecoder::DecodeToClock(SPipeline& pipeline)
{
    if (!pipeline.chosen)
        return false;
    th_dec_ctx* context = pipeline.chosen->GetTheora().context;
    double frameTime = FrameTime(pipeline);
    uint32_t steps = 0;
    // The second half covers the start: with clock and frame time both 0, the first frame would
    // otherwise not be decoded.
    while (frameTime < m_Clock || (frameTime == m_Clock && !pipeline.frameDecoded))
    {
        // Limits the work of one call after a long jump. Returning true keeps the movie playing,
        // and the next Update carries on from here.
        if (steps++ == m_DecodeStepLimit)
        {
            NoteDecodeStepLimit("COggDecoder");
            return true;
        }
        // Packets cannot be skipped to catch up, since a Theora frame can build on the ones before
        // it.
        ogg_packet packet;
        if (!ReadPacket(pipeline, packet))
            return false;
        // Only negative results are errors: a repeated frame gives a positive one. The call also
        // advances the granule from which the frame time is read.
        if (context == nullptr || TheoraFunctions()->m_PacketIn(context, &packet, &pipeline.granule) < 0)
            TV_LOG_ERROR(kStreamLogVerbosity, "th_decode_packetin%s failed", pipeline.suffix);
        frameTime = FrameTime(pipeline);
        pipeline.frameDecoded = true;
    }
    return true;
}

bool COggDecoder::Update(float time, bool absolute)
{
    if (!m_Colour.chosen)
        return false;
    float clock = absolute ? time : m_Clock + time;
    // A NaN would make each comparison with the clock false and then stay in it through later
    // relative steps.
    if (std::isnan(clock))
        clock = 0.0f;
    // Decoding only runs forward, so an earlier time means starting again from the beginning.
    if (m_Clock > clock)
        Rewind();
    // Set after the rewind, which puts the clock to 0.
    m_Clock = clock;
    // Both pipelines follow the same clock, which keeps each alpha picture with its colour
    // picture. The end of either one ends the movie.
    if (!DecodeToClock(m_Colour))
        return false;
    if (m_HasAlpha && !DecodeToClock(m_Alpha))
        return false;
    return true;
}

// Points the planes at the picture inside the decoder's own buffers; nothing is copied, so they
// hold only until the next packet is decoded. Needs a chosen stream.
bool COggDecoder::GetPlanes(SPipeline& pipeline, SMovieFramePlanes& planes, bool lumaOnly)
{
    STheoraDecoder& theora = pipeline.chosen->GetTheora();
    th_ycbcr_buffer buffer;
    if (theora.context == nullptr || TheoraFunctions()->m_YCbCrOut(theora.context, buffer) != 0)
    {
        TV_LOG_ERROR(kStreamLogVerbosity, "th_decode_ycbcr_out failed");
        return false;
    }
    const th_info& info = theora.info;
    // The picture region is shown; the coded frame around it only pads the texture.
    const int64_t right = static_cast<int64_t>(info.pic_x) + info.pic_width;
    // Summed in 64 bits, so a large offset plus size cannot wrap around and pass the check below.
    const int64_t bottom = static_cast<int64_t>(info.pic_y) + info.pic_height;
    if (info.pic_width == 0 || info.pic_height == 0 || right > buffer[0].width || bottom > buffer[0].height)
        return false;
    planes.width = info.pic_width;
    planes.height = info.pic_height;
    planes.y = buffer[0].data + static_cast<int64_t>(info.pic_y) * buffer[0].stride + info.pic_x;
    planes.yStride = buffer[0].stride;
    // Alpha needs no chroma. Returning before the layout check also lets the alpha movie use any
    // chroma layout.
    if (lumaOnly)
        return true;

    // 4:2:2 keeps a chroma row for every luma row: every second one serves as the 4:2:0 row.
    int64_t chromaStride = buffer[1].stride;
    int64_t chromaY = info.pic_y / 2;
    // Rounded up, so a picture 5 rows high has 3 chroma rows, the last serving a single luma row.
    int64_t chromaRows = (info.pic_height + 1) / 2;
    if (info.pixel_fmt == TH_PF_422)
    {
        // Doubling the stride steps over every second row. With pic_y at 4, chroma row 2 times the
        // doubled stride lands on stored row 4, level with the luma.
        chromaStride *= 2;
        chromaY = info.pic_y / 2;
        chromaRows = (info.pic_height + 1) / 2;
    }
    else if (info.pixel_fmt != TH_PF_420)
    {
        // Render comes back here for each frame, so the message is written only once.
        if (!m_FormatLogged)
            TV_LOG_ERROR(kStreamLogVerbosity, "OGV %s uses a chroma layout other than 4:2:0",
                         pipeline.name.c_str());
        m_FormatLogged = true;
        return false;
    }
    const int64_t chromaX = info.pic_x / 2;
    const int64_t chromaColumns = (info.pic_width + 1) / 2;
    // Counted in the doubled steps for 4:2:2, to compare with chromaRows in the same unit.
    const int64_t planeRows = info.pixel_fmt == TH_PF_422 ? buffer[1].height / 2 : buffer[1].height;
    // The planes carry one stride for both chroma planes, so U and V have to agree on it.
    if (chromaX + chromaColumns > buffer[1].width || chromaX + chromaColumns > buffer[2].width ||
        chromaY + chromaRows > planeRows || buffer[1].stride != buffer[2].stride)
        return false;
    planes.u = buffer[1].data + chromaY * chromaStride + chromaX;
    planes.v = buffer[2].data + chromaY * chromaStride + chromaX;
    planes.chromaStride = static_cast<int32_t>(chromaStride);
    return true;
}

bool COggDecoder::Render(const std::shared_ptr<IMovieFrameTarget>& target)
{
    // A chosen stream has no picture until Update has run a packet through it, for instance right
    // after a rewind.
    if (!target || !m_Colour.chosen || !m_Colour.frameDecoded)
        return false;
    if (m_HasAlpha && (!m_Alpha.chosen || !m_Alpha.frameDecoded))
        return false;
    SMovieFramePlanes colour;
    if (!GetPlanes(m_Colour, colour, false))
        return false;
    SMovieFramePlanes alpha;
    // No packet is decoded between the two calls, so the colour pointers still hold when both are
    // used.
    if (m_HasAlpha && !GetPlanes(m_Alpha, alpha, true))
        return false;
    return UploadFrame(*target, colour, m_HasAlpha ? &alpha : nullptr);
}

// Starts the file over on the input already open. Dropping the streams also frees the Theora
// context with its reference frames, which is why the headers are read and a stream chosen again.
void COggDecoder::RewindPipeline(SPipeline& pipeline)
{
    if (pipeline.input)
    {
        const std::shared_ptr<IStream> stream = pipeline.input->GetStream();
        if (stream)
            stream->Seek(0, SEEK_ORIGIN_BEGIN);
    }
    pipeline.chosen.reset();
    pipeline.streams.clear();
    // Bytes buffered from the old position must go before the headers are read, or they would be
    // parsed ahead of the file's start.
    InitSync(pipeline);
    ReadHeaders(pipeline);
    ChooseStream(pipeline);
    pipeline.granule = 0;
    pipeline.frameDecoded = false;
}

// Leaves no frame decoded: the next Update produces the first one. Alpha goes back together with
// colour so that the two stay in step.
void COggDecoder::Rewind()
{
    m_Clock = 0.0f;
    RewindPipeline(m_Colour);
    if (m_HasAlpha)
        RewindPipeline(m_Alpha);
}
} // namespace Tovra
