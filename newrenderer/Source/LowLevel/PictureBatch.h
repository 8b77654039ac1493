#pragma once
// Pictures asked for one after another (the resources of a location, loaded object by object) are decoded
// together: while a batch is open each picture is only read and queued, and closing the batch decodes all of
// them at once on the parallel threads, then hands each decoded picture, in the order they were queued, to
// the caller's thread, the one that owns the device and uploads. Decoding is most of what loading a location
// costs, and done one picture at a time it kept all but one processor idle.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "newrenderer/Source/ImageLoaders/ImageCodecs.h"

namespace Tovra
{
class CGfxStream;

struct SQueuedPicture
{
    std::string m_Name;
    // The file, read into memory on the thread that queued it, and its bytes, which the decoder reads; the
    // file is let go on that thread again (a file's last release may reach its package).
    std::shared_ptr<CGfxStream> m_File;
    const uint8_t* m_Bytes = nullptr;
    size_t m_ByteCount = 0;
    // What the queueing side needs back with the pixels (the texture waiting for them).
    std::shared_ptr<void> m_Owner;
    SDecodedImage m_Image;
    std::string m_Error;
    bool m_Decoded = false;
};

class cPictureBatch
{
public:
    // Turns a queued picture's bytes into its pixels; runs on any thread, one picture at a time each.
    using Decoder = std::function<bool(SQueuedPicture& picture)>;
    // Takes a decoded (or failed) picture on the thread that closed the batch.
    using Receiver = std::function<void(SQueuedPicture& picture)>;

    // PNG into B, G, R, A pixels, as the hardware back end uploads them.
    static bool DecodePngToBgra(SQueuedPicture& picture);

    explicit cPictureBatch(Decoder decoder = DecodePngToBgra) : m_Decoder(std::move(decoder)) {}
    // Waits for pictures still decoding ahead; what is not handed over by then is dropped.
    ~cPictureBatch();
    cPictureBatch(const cPictureBatch&) = delete;
    cPictureBatch& operator=(const cPictureBatch&) = delete;

    // Batches nest: only the outermost close decodes.
    void Open() { ++m_Depth; }
    bool IsOpen() const { return m_Depth > 0; }
    void Queue(SQueuedPicture picture);
    // Ends one opening; the outermost decodes every queued picture and gives each to the receiver in the
    // order queued, a failed one too (m_Decoded false). The queue is empty afterwards, also when the receiver
    // queues or opens again (a new batch). Returns the number of pictures handed over.
    size_t Close(const Receiver& receiver);
    size_t GetQueuedCount() const { return m_Queued.size(); }

    // Pictures read ahead of need (a location the game will show soon, while it shows another): ends the
    // outermost opening without waiting. The pictures are decoded on a thread of their own meanwhile, and
    // each is handed over only when Complete asks for it, or with the rest by CompleteAll, on the asking
    // thread. A batch read ahead while another is still out first hands that one over whole.
    void CloseAhead(const Receiver& receiver);
    // Hands over the picture (queued, or read ahead) whose owner is the given one, decoding it on this thread
    // when no other has begun it, else waiting for it; false when the batch does not hold it.
    bool Complete(const void* owner, const Receiver& receiver);
    void CompleteAll(const Receiver& receiver);
    size_t GetAheadCount() const { return m_Ahead ? m_Ahead->m_Left : 0; }
    // Lets every picture go unhanded, waiting for the decoding ahead (the renderer's finalisation).
    void Drop();

private:
    // Pictures being decoded ahead: each one's state moves from queued to decoding to decoded once, under
    // the lock, whichever thread takes it.
    struct SAhead
    {
        enum EState : uint8_t
        {
            QUEUED,
            DECODING,
            DECODED,
            HANDED_OVER,
        };
        std::vector<SQueuedPicture> m_Pictures;
        std::vector<EState> m_States;
        size_t m_Left = 0;
        std::mutex m_Lock;
        std::condition_variable m_Decoded;
        std::thread m_Thread;
    };

    // Decodes the ahead picture at the index unless another thread has taken it; false when one has.
    bool DecodeAhead(size_t index);
    void HandOverAhead(size_t index, const Receiver& receiver);
    void EndAhead();

    Decoder m_Decoder;
    std::vector<SQueuedPicture> m_Queued;
    uint32_t m_Depth = 0;
    std::unique_ptr<SAhead> m_Ahead;
};
} // namespace Tovra
