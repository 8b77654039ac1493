/*
 * Opens resources by name through the engine file system, which a callback supplies at each use,
 * and wraps the resulting reader in a CGfxStream that works in place or on a memory copy. The
 * current file system sits in a process-wide slot guarded by a mutex; the slot holds a weak
 * reference, so whoever registers an object must keep it alive. Opening through CGfxFileSystem
 * turns an unusable stream into null, while code that constructs a CGfxStream directly has to
 * check IsValid.
 */
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"

#include <mutex>

#include "core/Source/FileSystem/IFileSystem.h"
#include "newrenderer/Source/ImageLoaders/TextureLimits.h"
#include "newrenderer/Source/LowLevel/RendererLog.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/MemoryStream.h"

namespace Tovra
{
namespace
{
// A function-local static is built on first use, so the lock is ready even for code that runs
// during static initialisation.
std::mutex& InstanceMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Touch the slot only with InstanceMutex held.
std::weak_ptr<CGfxFileSystem>& InstanceSlot()
{
    static std::weak_ptr<CGfxFileSystem> instance;
    return instance;
}

// The rest of the source, size bytes as it says, read straight into a memory stream of that size (cut to what
// the source held when it ended early) and positioned at its start; empty when the memory is not there. One
// read for the whole file instead of a copy through a small buffer: grown by doubling as it went, the copy
// was reallocated and faulted into fresh pages several times over for each texture and font.
std::shared_ptr<IStream> ReadIntoMemory(IStream& source, uint32_t size)
{
    std::shared_ptr<IStream> memory = MemoryStream::CreateUninitialized(size);
    if (!memory)
        return nullptr;
    const uint32_t filled = ReadFully(source, memory->GetData(), size);
    // The memory starts uninitialised, so its unfilled tail must be cut off: if 600 of 1000 bytes
    // arrive, the stream shrinks to 600.
    if (filled < size && !memory->SetSize(filled))
        return nullptr;
    memory->Seek(0, SEEK_ORIGIN_BEGIN);
    return memory;
}
} // namespace

CGfxStream::CGfxStream(const std::string& name, bool loadIntoMemory)
{
    // Without a registered file system the reader stays empty and Attach leaves the stream
    // invalid.
    if (const std::shared_ptr<CGfxFileSystem> fileSystem = CGfxFileSystem::GetInstance())
        m_Reader = fileSystem->OpenReader(name, false);
    Attach(loadIntoMemory);
}

CGfxStream::CGfxStream(const std::shared_ptr<IStreamReader>& reader, bool loadIntoMemory) : m_Reader(reader)
{
    Attach(loadIntoMemory);
}

CGfxStream::CGfxStream(const uint8_t* bytes, uint32_t byteCount)
{
    m_Memory = MemoryStream::CreateFromData(bytes, byteCount, false, false, nullptr);
    // Both members share one object, so GetData works here as it does for a loaded copy.
    m_Stream = m_Memory;
}

CGfxStream::~CGfxStream() = default;

// Every early return before a stream is set leaves m_Stream empty, which is what IsValid tests.
// The reader is kept even after a copy, so GetReader can still hand it on.
void CGfxStream::Attach(bool loadIntoMemory)
{
    if (!m_Reader)
        return;
    const std::shared_ptr<IStream> source = m_Reader->GetStream();
    if (!source)
        return;
    const uint32_t size = source->GetSize();
    // An empty file is not copied: the stream is valid, but GetData gives null.
    if (loadIntoMemory && size != 0)
    {
        if (std::shared_ptr<IStream> memory = ReadIntoMemory(*source, size))
        {
            m_Memory = memory;
            m_Stream = memory;
            return;
        }
        // Without the memory for a copy the file is read in place.
        source->Seek(0, SEEK_ORIGIN_BEGIN);
    }
    m_Stream = source;
}

uint32_t CGfxStream::Read(void* buffer, uint32_t count)
{
    return m_Stream ? m_Stream->Read(buffer, count) : 0;
}

bool CGfxStream::Seek(uint32_t position)
{
    // Positions of the engine's streams are 32-bit signed offsets.
    if (!m_Stream || position > 0x7FFFFFFFu)
        return false;
    // The check above keeps the cast exact; 0x80000000 would have become a negative offset.
    return m_Stream->Seek(static_cast<int32_t>(position), SEEK_ORIGIN_BEGIN);
}

uint32_t CGfxStream::Tell()
{
    return m_Stream ? m_Stream->Tell() : 0;
}

uint32_t CGfxStream::GetSize()
{
    return m_Stream ? m_Stream->GetSize() : 0;
}

const uint8_t* CGfxStream::GetData()
{
    return m_Memory ? m_Memory->GetData() : nullptr;
}

CGfxFileSystem::CGfxFileSystem(FileSystemSource source) : m_Source(std::move(source))
{
}

CGfxFileSystem::~CGfxFileSystem()
{
    // Another file system registered meanwhile stays registered.
    std::lock_guard<std::mutex> guard(InstanceMutex());
    // When the last owner lets go, the weak reference to this object has already expired by the
    // time the destructor runs, so an unexpired slot must name another object.
    if (InstanceSlot().expired())
        InstanceSlot().reset();
}

std::shared_ptr<CGfxFileSystem> CGfxFileSystem::GetInstance()
{
    std::lock_guard<std::mutex> guard(InstanceMutex());
    // The caller gets a strong reference, which keeps the file system alive during use even if its
    // owner drops it meanwhile.
    return InstanceSlot().lock();
}

bool CGfxFileSystem::InstanceHas(const std::string& name)
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = GetInstance();
    return !fileSystem || fileSystem->Exists(name);
}

std::shared_ptr<CGfxStream> CGfxFileSystem::InstanceOpenQuietly(const std::string& name, bool loadIntoMemory)
{
    const std::shared_ptr<CGfxFileSystem> fileSystem = GetInstance();
    return fileSystem ? fileSystem->OpenReadable(name, loadIntoMemory, true) : nullptr;
}

std::shared_ptr<CGfxStream> CGfxFileSystem::InstanceOpenQuietly(const std::string& name, bool loadIntoMemory,
                                                                const std::shared_ptr<IStreamReader>& opened)
{
    const std::shared_ptr<IStream> source = opened ? opened->GetStream() : nullptr;
    // A missing reader, or one whose stream cannot be rewound, falls back to opening by name.
    // Otherwise the new stream works on the reader's own IStream, so reading in place moves the
    // position for everyone holding that reader.
    if (!source || !source->Seek(0, SEEK_ORIGIN_BEGIN))
        return InstanceOpenQuietly(name, loadIntoMemory);
    auto stream = std::make_shared<CGfxStream>(opened, loadIntoMemory);
    return stream->IsValid() ? stream : nullptr;
}

void CGfxFileSystem::SetInstance(const std::shared_ptr<CGfxFileSystem>& instance)
{
    std::lock_guard<std::mutex> guard(InstanceMutex());
    // Only a weak reference is stored; an empty pointer clears the registration.
    InstanceSlot() = instance;
}

std::shared_ptr<IFileSystem> CGfxFileSystem::GetEngineFileSystem() const
{
    // Calling an empty std::function throws, so a file system built without a source answers null
    // instead.
    return m_Source ? m_Source() : nullptr;
}

bool CGfxFileSystem::Exists(const std::string& name) const
{
    const std::shared_ptr<IFileSystem> engineFileSystem = GetEngineFileSystem();
    if (!engineFileSystem)
        return true;
    return engineFileSystem->FileExists(name);
}

std::shared_ptr<CGfxStream> CGfxFileSystem::Open(const std::string& name, bool loadIntoMemory) const
{
    if (std::shared_ptr<CGfxStream> stream = OpenReadable(name, loadIntoMemory, false))
        return stream;
    TV_RENDERER_LOG_ERROR("Error opening stream %s", name.c_str());
    return nullptr;
}

std::shared_ptr<IStreamReader> CGfxFileSystem::OpenReader(const std::string& name, bool quiet) const
{
    const std::shared_ptr<IFileSystem> engineFileSystem = GetEngineFileSystem();
    if (!engineFileSystem)
        return nullptr;
    return quiet ? engineFileSystem->OpenStreamQuiet(name) : engineFileSystem->OpenStream(name, false);
}

std::shared_ptr<CGfxStream> CGfxFileSystem::OpenReadable(const std::string& name, bool loadIntoMemory,
                                                       bool quiet) const
{
    const std::shared_ptr<IStreamReader> reader = OpenReader(name, quiet);
    if (!reader)
        return nullptr;
    auto stream = std::make_shared<CGfxStream>(reader, loadIntoMemory);
    // A reader can exist without a usable stream; returning null for it lets callers test the
    // pointer alone.
    return stream->IsValid() ? stream : nullptr;
}
} // namespace Tovra
