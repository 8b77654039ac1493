#pragma once
// Pictures asked for one after another (the resources of a location, loaded object by object) are decoded
// together: while a batch is open each picture is only read and queued, and closing the batch decodes all of
// them at once on the parallel threads, then hands each decoded picture, in the order they were queued, to
// the caller's thread, the one that owns the device and uploads. Decoding is most of what loading a location
// costs, and done one picture at a time it kept all but one processor idle.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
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

    // Batches nest: only the outermost close decodes.
    void Open() { ++m_Depth; }
    bool IsOpen() const { return m_Depth > 0; }
    void Queue(SQueuedPicture picture);
    // Ends one opening; the outermost decodes every queued picture and gives each to the receiver in the
    // order queued, a failed one too (m_Decoded false). The queue is empty afterwards, also when the receiver
    // queues or opens again (a new batch). Returns the number of pictures handed over.
    size_t Close(const Receiver& receiver);
    size_t GetQueuedCount() const { return m_Queued.size(); }

private:
    Decoder m_Decoder;
    std::vector<SQueuedPicture> m_Queued;
    uint32_t m_Depth = 0;
};
} // namespace Tovra
