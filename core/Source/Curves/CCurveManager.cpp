#include "core/Source/Curves/CCurveManager.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/Source/Base/NiloString.h"
#include "core/Source/Config/IConfig.h"
#include "core/Source/Curves/CCatmulRomSpline.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// The characters a pack name cannot hold; any of them separates two names ("|" in practice).
constexpr std::string_view kPackNameExcluded = "\\/:*?\"<>|";
constexpr std::string_view kPackSuffix = ".curves";

bool IsPackNameCharacter(char character)
{
    return kPackNameExcluded.find(character) == std::string_view::npos;
}

// The pack's bytes, read at once, behind a reader of their own; empty when the pack has no bytes to read. The
// reader asks for its position and size around every curve, and a loose file answered each with a system
// call and read itself again after every look at a curve's type.
std::shared_ptr<IStreamReader> ReadPackIntoMemory(IStreamReader& reader, std::vector<uint8_t>& bytes)
{
    const std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream)
        return {};
    bytes.resize(stream->GetSize());
    bytes.resize(bytes.empty() ? 0 : stream->ReadAt(0, bytes.data(), static_cast<uint32_t>(bytes.size())));
    if (bytes.empty())
        return {};
    return StreamReader::Create(MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                                             false, false, stream->GetName()));
}

std::weak_ptr<CCurveManager>& CurveManagerInstance()
{
    static std::weak_ptr<CCurveManager> instance;
    return instance;
}
} // namespace

const std::string CCurveManager::kEnginePack = "engine.curves";

CCurveManager::CCurveManager(std::shared_ptr<IFileSystem> files, std::shared_ptr<IConfig> config)
    : m_Files(std::move(files)), m_Config(std::move(config))
{
}

std::shared_ptr<CCurveManager> CCurveManager::GetInstance()
{
    std::shared_ptr<CCurveManager> manager = CurveManagerInstance().lock();
    if (!manager)
    {
        manager = std::make_shared<CCurveManager>();
        CurveManagerInstance() = manager;
    }
    return manager;
}

std::shared_ptr<IFileSystem> CCurveManager::Files() const
{
    return m_Files ? m_Files : SceneServices().m_FileSystem;
}

std::shared_ptr<IConfig> CCurveManager::Config() const
{
    return m_Config ? m_Config : SceneServices().m_Config;
}

std::shared_ptr<ICurve> CCurveManager::CreateCurve(const std::string& pack, const std::string& name,
                                                   int32_t type)
{
    if (type != CCatmulRomSpline::kType)
        return {};
    const int32_t index = FindOrAddPack(pack);
    auto curve = std::make_shared<CCatmulRomSpline>(name, pack);
    m_Packs[static_cast<size_t>(index)].m_Curves.push_back(curve);
    return curve;
}

void CCurveManager::Load()
{
    TV_LOG_INFO(3, "%s", "Curves loading started");
    LoadPack(kEnginePack);
    std::string packs;
    const std::shared_ptr<IConfig> config = Config();
    if (!config || !config->GetString(kPacksSetting, packs) || packs.empty())
        return;
    for (const std::string& pack : PackNamesOf(packs))
        LoadPack(pack);
    TV_LOG_INFO(3, "%s", "Curves loading ended");
}

std::vector<std::string> CCurveManager::PackNamesOf(const std::string& setting)
{
    // Each name is the longest run of name characters, at least one of them before the suffix, that ends
    // in the suffix; what follows the last suffix of a run starts the next search within the run.
    std::vector<std::string> names;
    size_t at = 0;
    while (at < setting.size())
    {
        if (!IsPackNameCharacter(setting[at]))
        {
            ++at;
            continue;
        }
        size_t runEnd = at;
        while (runEnd < setting.size() && IsPackNameCharacter(setting[runEnd]))
            ++runEnd;
        const std::string_view run(setting.data() + at, runEnd - at);
        const size_t suffix = run.size() > kPackSuffix.size() ? run.rfind(kPackSuffix) : std::string_view::npos;
        if (suffix == std::string_view::npos || suffix == 0)
        {
            at = runEnd;
            continue;
        }
        const size_t nameEnd = suffix + kPackSuffix.size();
        names.emplace_back(run.substr(0, nameEnd));
        at += nameEnd;
    }
    return names;
}

void CCurveManager::LoadPack(const std::string& fileName)
{
    TV_LOG_INFO(4, "Curves loading from package: %s started", fileName.c_str());
    const std::shared_ptr<IFileSystem> files = Files();
    // A pack is optional: its absence is the warning below, not the file system's error.
    const std::shared_ptr<IStreamReader> reader = files ? files->OpenStreamQuiet(fileName) : nullptr;
    if (!reader)
    {
        TV_LOG_WARNING(2, "Curves package not found: %s", fileName.c_str());
        return;
    }
    std::vector<uint8_t> bytes;
    const std::shared_ptr<IStreamReader> inMemory = ReadPackIntoMemory(*reader, bytes);
    ReadPack(inMemory ? inMemory : reader, fileName);
    TV_LOG_INFO(4, "Curves loading from package: %s ended", fileName.c_str());
}

void CCurveManager::ReadPack(const std::shared_ptr<IStreamReader>& reader, const std::string& fileName)
{
    uint32_t count = 0;
    if (reader->Read(count) != 4)
        count = 0;
    std::string packName = fileName;
    ToLowerAscii(packName);
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<IStream> stream = reader->GetStream();
        const uint32_t start = stream ? stream->Tell() : 0;
        uint32_t type = 0;
        if (reader->Read(type) == 4 && type != CCatmulRomSpline::kType)
        {
            // The size field of a record matches its length only for one name length: after an unknown
            // record the next one cannot be found.
            TV_LOG_WARNING(2, "Curves package %s: curve %u has the unknown type %u; the rest is skipped",
                           fileName.c_str(), i, type);
            break;
        }
        if (stream)
            stream->Seek(static_cast<int32_t>(start), SEEK_ORIGIN_BEGIN);
        std::shared_ptr<ICurve> curve = ReadCurve(reader, fileName);
        if (!curve)
        {
            TV_LOG_WARNING(2, "Curves package %s is damaged: curve %u runs past its end", fileName.c_str(), i);
            break;
        }
        SPack& pack = m_Packs[static_cast<size_t>(FindOrAddPack(packName))];
        if (pack.m_FileName.empty())
            pack.m_FileName = fileName;
        pack.m_Curves.push_back(std::move(curve));
    }
}

std::shared_ptr<ICurve> CCurveManager::ReadCurve(const std::shared_ptr<IStreamReader>& reader,
                                                 const std::string& pack)
{
    uint32_t type = 0;
    uint32_t size = 0;
    if (!reader || reader->Read(type) != 4 || reader->Read(size) != 4)
        return {};
    if (type != CCatmulRomSpline::kType)
    {
        reader->Skip(std::min(size, StreamReader::BytesLeft(*reader)));
        return {};
    }
    auto curve = std::make_shared<CCatmulRomSpline>(pack);
    if (!curve->Load(reader))
        return {};
    return curve;
}

int32_t CCurveManager::FindOrAddPack(const std::string& name)
{
    for (size_t i = 0; i < m_Packs.size(); ++i)
    {
        if (m_Packs[i].m_Name == name)
            return static_cast<int32_t>(i);
    }
    m_Packs.push_back(SPack{name, {}, {}});
    return static_cast<int32_t>(m_Packs.size() - 1);
}

int32_t CCurveManager::GetCurveCount()
{
    size_t count = 0;
    for (const SPack& pack : m_Packs)
        count += pack.m_Curves.size();
    return static_cast<int32_t>(count);
}

std::shared_ptr<ICurve> CCurveManager::GetCurve(uint32_t index)
{
    if (index < static_cast<uint32_t>(GetCurveCount()))
    {
        for (const SPack& pack : m_Packs)
        {
            if (index < pack.m_Curves.size())
                return pack.m_Curves[index];
            index -= static_cast<uint32_t>(pack.m_Curves.size());
        }
    }
    TV_LOG_WARNING(3, "%s", "Attempt to get curve with invalid index");
    return {};
}

std::shared_ptr<ICurve> CCurveManager::GetCurve(const std::string& name)
{
    for (const SPack& pack : m_Packs)
    {
        for (const std::shared_ptr<ICurve>& curve : pack.m_Curves)
        {
            if (curve && StringEqualsNoCase(curve->GetName(), name))
                return curve;
        }
    }
    TV_LOG_WARNING(3, "Attempt to get curve with invalid name: %s", name.c_str());
    return {};
}

void CCurveManager::DeleteCurve(const std::string& name)
{
    for (SPack& pack : m_Packs)
    {
        auto found = std::find_if(pack.m_Curves.begin(), pack.m_Curves.end(),
                                  [&name](const std::shared_ptr<ICurve>& curve)
                                  { return curve && StringEqualsNoCase(curve->GetName(), name); });
        if (found != pack.m_Curves.end())
        {
            pack.m_Curves.erase(found);
            TV_LOG_INFO(5, "Curve deleted: %s", name.c_str());
            return;
        }
    }
    TV_LOG_WARNING(4, "Curve %s was not found and could not be deleted", name.c_str());
}

std::string CCurveManager::SaveFolder(const std::string& fileName) const
{
    // The game's data folder is the content root: a pack goes back to the root it came from, a new one to
    // the first root.
    const std::shared_ptr<IFileSystem> files = Files();
    if (!files)
        return {};
    std::string folder = files->GetSearchDirOf(fileName);
    std::vector<std::string> roots;
    if (folder.empty() && files->GetSearchDirs(roots) && !roots.empty())
        folder = roots.front();
    return folder;
}

void CCurveManager::ForceSave(const std::string& packName)
{
    // Saving a pack nobody holds would put an empty file over whatever file bears that name.
    const auto found = std::find_if(m_Packs.begin(), m_Packs.end(),
                                    [&packName](const SPack& pack) { return pack.m_Name == packName; });
    if (found == m_Packs.end())
    {
        TV_LOG_WARNING(3, "Curves package not known, not saved: %s", packName.c_str());
        return;
    }
    const auto index = static_cast<size_t>(found - m_Packs.begin());
    const std::string fileName = m_Packs[index].m_FileName.empty() ? packName : m_Packs[index].m_FileName;
    const std::shared_ptr<IFileSystem> files = Files();
    const std::string folder = SaveFolder(fileName);
    // The file system writes a whole new file and then puts it in place of the old one.
    const std::shared_ptr<IStreamWriter> writer =
        files && !folder.empty() ? files->WriteStream(fileName, folder, 0) : nullptr;
    if (!writer)
    {
        TV_LOG_ERROR(3, "Failed to save cyrve package: %s", packName.c_str());
        return;
    }
    const SPack& pack = m_Packs[index];
    if (!pack.m_Curves.empty())
    {
        writer->Write(static_cast<uint32_t>(pack.m_Curves.size()));
        for (const std::shared_ptr<ICurve>& curve : pack.m_Curves)
            curve->Save(writer);
    }
    writer->Close();
}

void CCurveManager::SaveAll()
{
    for (size_t i = 0; i < m_Packs.size(); ++i)
        ForceSave(std::string(m_Packs[i].m_Name));
}
} // namespace Tovra
