/*
 * Shares the decoding of queued pictures between worker threads and the thread that asks for them.
 * Open and Queue gather pictures, and the outermost close either decodes and waits (Close) or
 * moves them into m_Ahead, where a separate thread starts the work (CloseAhead). There, both the
 * workers and the asking thread go through DecodeAhead, and the state kept for the index under
 * m_Lock decides which of them decodes. Receivers and m_Left are touched on the calling thread
 * alone, so they need no lock.
 */
#include "newrenderer/Source/LowLevel/PictureBatch.h"

#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "platform/Source/Threads/ParallelParts.h"

namespace Tovra
{
bool cPictureBatch::DecodePngToBgra(SQueuedPicture& picture)
{
    return picture.m_Bytes &&
           DecodePng(picture.m_Bytes, picture.m_ByteCount, PIXEL_ORDER_BGRA, picture.m_Image, picture.m_Error);
}

cPictureBatch::~cPictureBatch()
{
    EndAhead();
}

void cPictureBatch::Queue(SQueuedPicture picture)
{
    m_Queued.push_back(std::move(picture));
}

size_t cPictureBatch::Close(const Receiver& receiver)
{
    // The test for zero comes first because the depth is unsigned and would wrap. With two
    // openings the first close leaves 1 and returns 0, and the second goes on to decode.
    if (m_Depth == 0 || --m_Depth > 0)
        return 0;
    std::vector<SQueuedPicture> pictures;
    // Taken out before any receiver runs, so a receiver that queues again fills the empty m_Queued
    // and not the vector walked below.
    pictures.swap(m_Queued);
    if (pictures.empty())
        return 0;
    RunInParts(static_cast<uint32_t>(pictures.size()),
               [&](uint32_t index)
               {
                   SQueuedPicture& picture = pictures[index];
                   picture.m_Decoded = m_Decoder && m_Decoder(picture);
               });
    for (SQueuedPicture& picture : pictures)
    {
        picture.m_File.reset();
        if (receiver)
            receiver(picture);
        // Each picture's pixels go as soon as they are uploaded, not with the last of the batch.
        picture.m_Image = SDecodedImage();
    }
    return pictures.size();
}

void cPictureBatch::CloseAhead(const Receiver& receiver)
{
    if (m_Depth == 0 || --m_Depth > 0)
        return;
    if (m_Queued.empty())
        return;
    // m_Ahead holds one batch. The last hand-over joins the old thread, which must happen before
    // the pointer is replaced: destroying a joinable std::thread ends the program.
    CompleteAll(receiver);
    m_Ahead = std::make_unique<SAhead>();
    SAhead& ahead = *m_Ahead;
    ahead.m_Pictures.swap(m_Queued);
    ahead.m_States.assign(ahead.m_Pictures.size(), SAhead::QUEUED);
    ahead.m_Left = ahead.m_Pictures.size();
    // Started last, when pictures, states and m_Left are complete, since DecodeAhead reads them at
    // once.
    ahead.m_Thread = std::thread(
        [this, &ahead]
        {
            RunInParts(static_cast<uint32_t>(ahead.m_Pictures.size()),
                       [this](uint32_t index) { DecodeAhead(index); });
        });
}

bool cPictureBatch::DecodeAhead(size_t index)
{
    SAhead& ahead = *m_Ahead;
    {
        std::lock_guard<std::mutex> guard(ahead.m_Lock);
        if (ahead.m_States[index] != SAhead::QUEUED)
            return false;
        ahead.m_States[index] = SAhead::DECODING;
    }
    // Used without the lock: the DECODING state set above keeps other threads away from this
    // picture.
    SQueuedPicture& picture = ahead.m_Pictures[index];
    picture.m_Decoded = m_Decoder && m_Decoder(picture);
    {
        std::lock_guard<std::mutex> guard(ahead.m_Lock);
        ahead.m_States[index] = SAhead::DECODED;
    }
    ahead.m_Decoded.notify_all();
    return true;
}

void cPictureBatch::HandOverAhead(size_t index, const Receiver& receiver)
{
    SAhead& ahead = *m_Ahead;
    if (!DecodeAhead(index))
    {
        std::unique_lock<std::mutex> guard(ahead.m_Lock);
        if (ahead.m_States[index] == SAhead::HANDED_OVER)
            return;
        // The predicate also covers a worker that finished, and notified, before this wait began.
        ahead.m_Decoded.wait(guard, [&] { return ahead.m_States[index] == SAhead::DECODED; });
    }
    {
        std::lock_guard<std::mutex> guard(ahead.m_Lock);
        ahead.m_States[index] = SAhead::HANDED_OVER;
    }
    SQueuedPicture& picture = ahead.m_Pictures[index];
    picture.m_File.reset();
    if (receiver)
        receiver(picture);
    // Frees the pixels and clears the owner, so Complete no longer finds this picture by it.
    picture = SQueuedPicture();
    // The last hand-over destroys m_Ahead, so neither `ahead` nor `picture` may be used after
    // this.
    if (--ahead.m_Left == 0)
        EndAhead();
}

bool cPictureBatch::Complete(const void* owner, const Receiver& receiver)
{
    for (auto queued = m_Queued.begin(); queued != m_Queued.end(); ++queued)
    {
        if (queued->m_Owner.get() != owner)
            continue;
        // Wanted before its batch closed: decoded here, and out of the batch.
        SQueuedPicture picture = std::move(*queued);
        m_Queued.erase(queued);
        picture.m_Decoded = m_Decoder && m_Decoder(picture);
        picture.m_File.reset();
        if (receiver)
            receiver(picture);
        return true;
    }
    if (!m_Ahead)
        return false;
    for (size_t index = 0; index < m_Ahead->m_Pictures.size(); ++index)
    {
        if (m_Ahead->m_Pictures[index].m_Owner.get() == owner)
        {
            HandOverAhead(index, receiver);
            return true;
        }
    }
    return false;
}

void cPictureBatch::CompleteAll(const Receiver& receiver)
{
    // m_Ahead is tested each round because the last hand-over resets it.
    for (size_t index = 0; m_Ahead && index < m_Ahead->m_Pictures.size(); ++index)
        HandOverAhead(index, receiver);
}

void cPictureBatch::Drop()
{
    EndAhead();
    m_Queued.clear();
}

void cPictureBatch::EndAhead()
{
    if (!m_Ahead)
        return;
    // The workers reach the pictures through m_Ahead, so it can go only after the join, which
    // waits until the whole batch is decoded.
    if (m_Ahead->m_Thread.joinable())
        m_Ahead->m_Thread.join();
    m_Ahead.reset();
}
} // namespace Tovra
