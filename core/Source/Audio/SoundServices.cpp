#include "core/Source/Audio/SoundServices.h"

#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/FileSystem/IFileSystem.h"

namespace Tovra
{
SSoundServices& SoundServices()
{
    // Never destroyed, as the scene services are not: the root's shutdown empties it, and a process that
    // exits with the engine still running leaves its sound device to the system instead of closing it among
    // the exit's handlers, after statics its audio system still uses.
    static SSoundServices* const services = new SSoundServices;
    return *services;
}
} // namespace Tovra
