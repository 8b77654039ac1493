#include "core/Source/Audio/SoundServices.h"

#include "core/Source/Audio/IAudioDevice.h"
#include "core/Source/FileSystem/IFileSystem.h"

namespace Tovra
{
namespace
{
SSoundServices& SoundServicesRecord()
{
    static SSoundServices services;
    return services;
}
} // namespace

void SetSoundServices(const SSoundServices& services)
{
    SoundServicesRecord() = services;
}

const SSoundServices& GetSoundServices()
{
    return SoundServicesRecord();
}
} // namespace Tovra
