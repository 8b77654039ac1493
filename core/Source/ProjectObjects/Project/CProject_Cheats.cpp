// Developer conveniences while the cheat player is active: a frame-statistics chart toggled with F6, a jump
// to any project node by its "Cheat" text, and a dump of the location tree to a file.

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "core/Source/Base/NiloString.h"
#include "core/Source/Console/IInGameConsole.h"
#include "core/Source/FileSystem/CAtomicFileStream.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Profile/CProfileManager.h"
#include "core/Source/ProjectObjects/CProject_GameContent.h"
#include "core/Source/ProjectObjects/CProject_Hierarchy.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "newrenderer/Source/Interfaces/2D/IGfxChart2D.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/PlatformServices.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
constexpr int32_t kKeyF6 = 87;
constexpr const char* kDefaultDumpName = "hierarchy_dump.nilomap";
constexpr uint32_t kChartSeries = 5;
constexpr uint32_t kChartSamples = 301;
// Update without the location, the location, render without the hierarchy, and the hierarchy's two
// render figures.
constexpr uint8_t kChartColours[kChartSeries][3] = {
    {0, 139, 139}, {107, 142, 35}, {106, 90, 205}, {255, 69, 0}, {204, 204, 0}};

// The dump goes only into the output folder under a plain file name: no folders, no way up and no location
// prefix, so a typed name cannot overwrite files elsewhere.
// The game content's own node whose "Cheat" text is exactly the text, in the order of its node registry.
std::shared_ptr<CProject_Hierarchy> FindCheatInGameContent(const CProject_GameContent& content,
                                                           const std::string& text)
{
    std::map<const CProject_Hierarchy*, std::shared_ptr<CProject_Hierarchy>> nodes;
    for (const CProject_GameContent::SMapEntry& entry : content.GetMaps())
    {
        if (entry.m_Node)
            nodes.emplace(entry.m_Node.get(), entry.m_Node);
    }
    for (const auto& [key, node] : nodes)
    {
        if (node->GetCheat() == text)
        {
            TV_LOG_INFO(1, "Cheat in game content!!!");
            return node;
        }
    }
    return nullptr;
}
} // namespace

void CProject::ExecuteCheats()
{
    // A console that takes the keyboard gets the keys; the typed cheat commands are not part of this game.
    if (IInGameConsole::GetInstance()->IsActive())
        return;
    if (!CProfileManager::IsCheatProfileActive())
        return;
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    if (!input || !input->WasKeyPressed(kKeyF6))
        return;
    ToggleFrameChart();
}

bool CProject::RunCheat(const std::string& text)
{
    if (!CProfileManager::IsCheatProfileActive())
    {
        TV_LOG_INFO(0, "cheat: '%s' needs the cheat player", text.c_str());
        return false;
    }
    std::shared_ptr<CHierarchy> hierarchy = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy);
    if (!hierarchy)
        return false;
    TV_LOG_INFO(0, "cheat: '%s'", text.c_str());
    for (CHierarchyIterator walk(hierarchy->GetRoot()); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent();
         walk.Advance())
        object->ExecuteCheat(text);
    return true;
}

void CProject::ToggleFrameChart()
{
    std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer;
    std::shared_ptr<IGfxScene2D> overlay = renderer ? renderer->GetOverlayScene() : nullptr;
    if (!overlay)
        return;
    if (m_FrameChart)
    {
        overlay->RemoveObject(m_FrameChart);
        m_FrameChart.reset();
        return;
    }
    std::shared_ptr<IGfxChart2D> chart = std::dynamic_pointer_cast<IGfxChart2D>(renderer->CreateChart2D());
    if (!chart)
        return;
    overlay->AddObject(chart);
    matrix4 place = matrix4::Identity();
    place[12] = 30.0f;
    place[13] = 30.0f;
    chart->SetTransform(place);
    chart->SetWidth(300.0f);
    chart->SetHeight(200.0f);
    chart->Setup(kChartSeries, kChartSamples);
    for (uint32_t series = 0; series < kChartSeries; ++series)
    {
        const uint8_t* rgb = kChartColours[series];
        chart->SetSeriesColor(series, color{rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f, 0.6f});
    }
    m_FrameChart = chart;
}

bool CProject::JumpToCheatNode(const std::string& text)
{
    for (const auto& [node, record] : m_Nodes)
    {
        if (node->GetCheat() == text)
        {
            m_PendingJumpTarget = reference_ptr<CProject_Hierarchy>(
                std::static_pointer_cast<CProject_Hierarchy>(node->GetSelf()));
            return true;
        }
    }
    std::shared_ptr<CProject_Hierarchy> found;
    if (FindOwningGameContent(m_CurrentNode.get()))
    {
        if (std::shared_ptr<CProject_GameContent> current = GetCurrentGameContent())
            found = FindCheatInGameContent(*current, text);
    }
    else
    {
        for (int32_t type = 0; type < 3 && !found; ++type)
        {
            std::shared_ptr<CProject_GameContent> content;
            {
                std::lock_guard<std::recursive_mutex> lock(m_Lock);
                content = GetGameContent(type);
            }
            if (content)
                found = FindCheatInGameContent(*content, text);
        }
    }
    if (!found)
        return false;
    m_PendingJumpTarget = reference_ptr<CProject_Hierarchy>(found);
    return true;
}

std::shared_ptr<CProject_Hierarchy> CProject::GetPendingJumpTarget() const
{
    return DynamicCast<CProject_Hierarchy>(m_PendingJumpTarget.lock());
}

bool CProject::CreateHierarchyDump(const char* fileName)
{
    const std::string name = fileName != nullptr ? fileName : "";
    if (!IsPlainFileName(name))
    {
        TV_LOG_ERROR(1, "Hierarchy dump refused: \"%s\" is not a plain file name", name.c_str());
        return false;
    }
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    auto hierarchy = std::dynamic_pointer_cast<CHierarchy>(m_ActiveHierarchy);
    if (!hierarchy || !fileSystem)
        return false;
    // The output folder, never the content folders: a dump named like a content file ("demo.niloproject")
    // would replace it and the next start would fail. The file system refuses a name content already uses.
    const std::string folder = WideToUtf8(GetOutFolder());
    std::shared_ptr<IStreamWriter> writer = fileSystem->WriteStream(name, folder, OutsideRootdirs);
    std::shared_ptr<CAtomicFileStream> file =
        writer ? std::dynamic_pointer_cast<CAtomicFileStream>(writer->GetStream()) : nullptr;
    if (!file)
    {
        TV_LOG_ERROR(1, "Hierarchy dump %s could not be written to %s", name.c_str(), folder.c_str());
        return false;
    }
    hierarchy->SaveXmlToStream(writer);
    file->Close();
    if (file->HasFailed())
    {
        TV_LOG_ERROR(1, "Hierarchy dump %s could not be written to %s", name.c_str(), folder.c_str());
        return false;
    }
    std::string resolved;
    ResolveWritePath(folder, resolved);
    if (!resolved.empty() && resolved.back() == '/')
        resolved.pop_back();
    TV_LOG_INFO(1, "Hierarchy dump saved to %s/%s", resolved.c_str(), name.c_str());
    return true;
}

bool CProject::CreateDefaultHierarchyDump()
{
    return CreateHierarchyDump(kDefaultDumpName);
}
} // namespace Tovra
