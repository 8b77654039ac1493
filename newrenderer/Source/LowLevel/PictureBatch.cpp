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

void cPictureBatch::Queue(SQueuedPicture picture)
{
    m_Queued.push_back(std::move(picture));
}

size_t cPictureBatch::Close(const Receiver& receiver)
{
    if (m_Depth == 0 || --m_Depth > 0)
        return 0;
    std::vector<SQueuedPicture> pictures;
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
} // namespace Tovra
