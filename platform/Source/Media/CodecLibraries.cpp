#include "platform/Source/Media/CodecLibraries.h"

#include <dlfcn.h>

#include "platform/Source/Platform/Log.h"

// The build reads each library's soname from the file it found (CMakeLists.txt) and defines these for this
// file alone.
#ifndef TOVRA_VPX_LIBRARY
#define TOVRA_VPX_LIBRARY "libvpx.so"
#endif
#ifndef TOVRA_THEORA_LIBRARY
#define TOVRA_THEORA_LIBRARY "libtheoradec.so"
#endif
#ifndef TOVRA_FAAD_LIBRARY
#define TOVRA_FAAD_LIBRARY "libfaad.so"
#endif
#ifndef TOVRA_VORBISFILE_LIBRARY
#define TOVRA_VORBISFILE_LIBRARY "libvorbisfile.so"
#endif
#ifndef TOVRA_JPEG_LIBRARY
#define TOVRA_JPEG_LIBRARY "libjpeg.so"
#endif

namespace Tovra
{
const char* CCodecLibrary::FileName(ECodecLibrary library)
{
    switch (library)
    {
    case ECodecLibrary::Vpx:
        return TOVRA_VPX_LIBRARY;
    case ECodecLibrary::Theora:
        return TOVRA_THEORA_LIBRARY;
    case ECodecLibrary::Faad:
        return TOVRA_FAAD_LIBRARY;
    case ECodecLibrary::VorbisFile:
        return TOVRA_VORBISFILE_LIBRARY;
    case ECodecLibrary::Jpeg:
        return TOVRA_JPEG_LIBRARY;
    }
    return "";
}

CCodecLibrary::CCodecLibrary(ECodecLibrary library) : m_File(FileName(library))
{
    // Every function bound now, so a missing one shows here and not in the middle of a decode; local, so its
    // names do not join the lookups of libraries opened later.
    m_Handle = dlopen(m_File, RTLD_NOW | RTLD_LOCAL);
    if (m_Handle == nullptr)
    {
        const char* error = dlerror();
        TV_LOG_ERROR(1, "Decoder library unavailable: %s (%s)", m_File, error ? error : "dlopen failed");
        return;
    }
    m_Complete = true;
}

void* CCodecLibrary::Find(const char* name)
{
    if (m_Handle == nullptr)
        return nullptr;
    void* function = dlsym(m_Handle, name);
    if (function == nullptr)
    {
        if (m_Complete)
            TV_LOG_ERROR(1, "Decoder library %s has no function %s", m_File, name);
        m_Complete = false;
    }
    return function;
}
} // namespace Tovra
