/*
 * Every call makes a new CNullSound, which serves as both effect and music.
 */
#include "core/Source/Audio/Null/CNullAudioDevice.h"

namespace Tovra
{
std::shared_ptr<ISoundLow> CNullDevice::CreateSound()
{
    return std::make_shared<CNullSound>();
}

std::shared_ptr<IMusicLow> CNullDevice::CreateMusic()
{
    return std::make_shared<CNullSound>();
}
} // namespace Tovra
