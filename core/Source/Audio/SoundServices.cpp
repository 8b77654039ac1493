#include "core/Source/Audio/SoundServices.h"

#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/FileSystem/IFileSystem.h"

namespace Tovra
{
SSoundServices& SoundServices()
{
    static SSoundServices services;
    return services;
}
} // namespace Tovra
