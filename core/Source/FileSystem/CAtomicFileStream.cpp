/*
 * Passes writes on to an AtomicFileStream and keeps in m_Failed whether one fell short. Close,
 * which the destructor also runs, commits only while that flag is clear; once m_File is released a
 * second Close does nothing and later writes return 0.
 */
#include "core/Source/FileSystem/CAtomicFileStream.h"

#include "platform/Source/File/FileStream.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
std::shared_ptr<CAtomicFileStream> CAtomicFileStream::Open(const std::string& path)
{
    if (path.empty())
        return {};
    std::shared_ptr<AtomicFileStream> file = AtomicFileStream::Open(path);
    if (!file)
        return {};
    return std::make_shared<CAtomicFileStream>(path, file);
}

CAtomicFileStream::CAtomicFileStream(const std::string& name, const std::shared_ptr<AtomicFileStream>& file)
    : m_Name(name), m_File(file)
{
}

CAtomicFileStream::~CAtomicFileStream()
{
    Close();
}

void CAtomicFileStream::Close()
{
    if (!m_File)
        return;
    if (m_Failed || !m_File->Commit())
    {
        // A failed commit sets the flag too, so HasFailed after Close tells whether the new file
        // is in place.
        m_Failed = true;
        TV_LOG_ERROR(1, "Writing %s failed; the previous file is kept.", m_Name.c_str());
    }
    m_File.reset();
}

void CAtomicFileStream::Abandon()
{
    // Released without Commit, so the Close in the destructor finds nothing to put in place.
    m_File.reset();
}

void CAtomicFileStream::DeferFolderSync()
{
    if (m_File)
        m_File->DeferFolderSync();
}

void CAtomicFileStream::StartWriteBack()
{
    if (m_File)
        m_File->StartWriteBack();
}

uint32_t CAtomicFileStream::Write(const void* buffer, uint32_t count)
{
    if (!m_File)
        return 0;
    const uint32_t written = m_File->Write(buffer, count);
    if (written != count)
        m_Failed = true;
    return written;
}

int32_t CAtomicFileStream::WriteByte(int32_t value)
{
    // Only the low eight bits are written, yet the full value comes back: 300 writes 44 and
    // returns 300.
    const uint8_t byte = static_cast<uint8_t>(value);
    return Write(&byte, 1) == 1 ? value : -1;
}

bool CAtomicFileStream::Seek(int32_t offset, int32_t origin)
{
    return m_File && m_File->Seek(offset, origin);
}

uint32_t CAtomicFileStream::Tell()
{
    return m_File ? m_File->Tell() : 0;
}

bool CAtomicFileStream::SetSize(uint32_t size)
{
    return m_File && m_File->SetSize(size);
}

uint32_t CAtomicFileStream::GetSize()
{
    return m_File ? m_File->GetSize() : 0;
}
} // namespace Tovra
