#include "core/Source/Achievements/CEventReporter.h"

#include <cstdio>

#include "core/Source/FeaturePack/IEventTrackingService.h"
#include "core/Source/FeaturePack/IFeaturePack.h"
#include "core/Source/HierarchyAndObjects/GameEnums.h"
#include "core/Source/HierarchyAndObjects/IHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
std::string Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// The location is the part of the path before its first ".", the object the rest.
void SplitPath(const std::string& path, std::string& location, std::string& object)
{
    const std::string stripped = CEventReporter::StripSavePrefix(path);
    const size_t dot = stripped.find('.');
    location = stripped.substr(0, dot);
    object = dot == std::string::npos ? std::string() : stripped.substr(dot + 1);
}

std::string JoinItemPath(const char* itemPath, const char* locationPath)
{
    return Text(locationPath) + "." + CEventReporter::StripSavePrefix(Text(itemPath));
}
} // namespace

std::shared_ptr<IEventTrackingService> GetEventTrackingService()
{
    const std::shared_ptr<IFeaturePack>& pack = SceneServices().m_FeaturePack;
    return pack ? pack->GetEventTrackingService() : nullptr;
}

// ---- Records ---------------------------------------------------------------------------------------------

std::string CEventReporter::StripSavePrefix(const std::string& path)
{
    if (path.compare(0, 4, "Save") != 0)
        return path;
    // The save's number follows the prefix, so the "_" that ends it is looked for past the first one.
    const size_t from = path.compare(0, 6, "SaveCE") == 0 ? 8 : 6;
    const size_t underscore = from < path.size() ? path.find('_', from) : std::string::npos;
    return underscore == std::string::npos ? path : path.substr(underscore + 1);
}

std::string CEventReporter::EscapeJson(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        switch (c)
        {
        case '"': escaped += "\\\""; break;
        case '\\': escaped += "\\\\"; break;
        case '\b': escaped += "\\b"; break;
        case '\f': escaped += "\\f"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default:
            if (byte < 0x20)
            {
                char code[8];
                std::snprintf(code, sizeof code, "\\u%04x", byte);
                escaped += code;
            }
            else
            {
                escaped += c;
            }
        }
    }
    return escaped;
}

int32_t CEventReporter::GetContentType() const
{
    std::shared_ptr<CProject> project = m_Project.lock();
    return project ? project->GetCurrentContentType() : EGameContentType::MainGame;
}

bool CEventReporter::HasGameContent() const
{
    std::shared_ptr<CProject> project = m_Project.lock();
    return project && project->GetCurrentGameContent();
}

std::string CEventReporter::GetActiveHierarchyName() const
{
    std::shared_ptr<CProject> project = m_Project.lock();
    std::shared_ptr<IHierarchy> active = project ? project->GetActiveHierarchy() : nullptr;
    return active ? active->GetName() : std::string();
}

std::string CEventReporter::FormatEventRecord(const char* event) const
{
    return "\"event\":\"" + EscapeJson(Text(event)) + "\",\"gamecontent\":\"" + std::to_string(GetContentType()) +
           "\"";
}

std::string CEventReporter::FormatLocationRecord(const char* event, const char* path) const
{
    std::string location;
    std::string object;
    SplitPath(Text(path), location, object);
    return "\"event\":\"" + EscapeJson(Text(event)) + "\",\"location\":\"" + EscapeJson(location) +
           "\",\"object\":\"" + EscapeJson(object) + "\",\"gamecontent\":\"" + std::to_string(GetContentType()) +
           "\"";
}

std::string CEventReporter::FormatLocationDataRecord(const char* event, const char* path, int32_t data) const
{
    std::string location;
    std::string object;
    SplitPath(Text(path), location, object);
    return "\"event\":\"" + EscapeJson(Text(event)) + "\",\"location\":\"" + EscapeJson(location) +
           "\",\"object\":\"" + EscapeJson(object) + "\",\"eventdata\":\"" + std::to_string(data) +
           "\",\"gamecontent\":\"" + std::to_string(GetContentType()) + "\"";
}

// ---- Sending ---------------------------------------------------------------------------------------------

void CEventReporter::ReportGameEvent(const std::string& record) const
{
    if (!SceneServices().m_FeaturePack)
        return;
    std::shared_ptr<CProject> project = m_Project.lock();
    if (!project)
    {
        TV_LOG_WARNING(0, "Empty Project!");
        return;
    }
    const int32_t content = project->GetCurrentContentType();
    if (content == EGameContentType::Extras || content == EGameContentType::None)
        return;
    if (std::shared_ptr<IEventTrackingService> service = GetEventTrackingService())
        service->ReportGameEvent(record, project->GetContentPlayTime());
}

void CEventReporter::SendCustomRecord(const std::string& record) const
{
    if (std::shared_ptr<IEventTrackingService> service = GetEventTrackingService())
        service->ReportEvent(record);
}

void CEventReporter::ReportOrSendCustom(const std::string& record) const
{
    if (HasGameContent())
        ReportGameEvent(record);
    else
        SendCustomRecord(record);
}

// ---- Reports ---------------------------------------------------------------------------------------------

void CEventReporter::ReportStartNewGame()
{
    std::shared_ptr<CProject> project = m_Project.lock();
    if (!SceneServices().m_FeaturePack || !project || project->GetCurrentContentType() != EGameContentType::MainGame)
        return;
    if (std::shared_ptr<IEventTrackingService> service = GetEventTrackingService())
        service->ReportGameEvent(FormatEventRecord("startnewgame"), 0);
}

void CEventReporter::ReportShowHelpDialog()
{
    ReportOrSendCustom(FormatEventRecord("showhelpdialog"));
}

void CEventReporter::ReportShowAchievementsDialog()
{
    if (HasGameContent())
        ReportGameEvent(FormatLocationRecord("showachievementsdialog", GetActiveHierarchyName().c_str()));
    else
        SendCustomRecord(FormatEventRecord("showachievementsdialog"));
}

void CEventReporter::ReportEnterLocation(const char* path)
{
    ReportGameEvent(FormatLocationRecord("enterlocation", path));
}

void CEventReporter::ReportStartHO(const char* path)
{
    ReportGameEvent(FormatLocationRecord("startho", path));
}

void CEventReporter::ReportFinishHO(const char* path, int32_t data)
{
    ReportGameEvent(FormatLocationDataRecord("finishho", path, data));
}

void CEventReporter::ReportStartIHOS(const char* path)
{
    ReportGameEvent(FormatLocationRecord("startihos", path));
}

void CEventReporter::ReportFinishIHOS(const char* path, int32_t data)
{
    ReportGameEvent(FormatLocationDataRecord("finishihos", path, data));
}

void CEventReporter::ReportHOMinigameUsed(const char* path, int32_t data)
{
    ReportGameEvent(FormatLocationDataRecord("hominigameused", path, data));
}

void CEventReporter::ReportFinishMinigame(const char* path, int32_t data)
{
    ReportGameEvent(FormatLocationDataRecord("finishmg", path, data));
}

void CEventReporter::ReportSkipMinigame(const char* path, int32_t data)
{
    ReportGameEvent(FormatLocationDataRecord("skipmg", path, data));
}

void CEventReporter::ReportStartMinigame(const char* path)
{
    ReportGameEvent(FormatLocationRecord("startmg", path));
}

void CEventReporter::ReportSkipCutscene(const char* path, int32_t data)
{
    // A fast-forward skips every cut-scene on its way; those are not the player's skips.
    std::shared_ptr<CProject> project = m_Project.lock();
    if (project && !project->IsFastForwarding())
        ReportGameEvent(FormatLocationDataRecord("skipcutscene", path, data));
}

void CEventReporter::ReportStartCutscene(const char* path)
{
    ReportGameEvent(FormatLocationRecord("startcutscene", path));
}

void CEventReporter::ReportShowMap(const char* path)
{
    ReportGameEvent(FormatLocationRecord("showmap", path));
}

void CEventReporter::ReportSkipTutorial(const char* path)
{
    ReportGameEvent(FormatLocationRecord("skiptutorial", path));
}

void CEventReporter::ReportLocationEventWithData(const char* event, const char* path, int32_t data, bool inGame)
{
    const std::string record = FormatLocationDataRecord(event, path, data);
    if (inGame && HasGameContent())
        ReportGameEvent(record);
    else
        SendCustomRecord(record);
}

void CEventReporter::ReportLocationEvent(const char* event, const char* path, bool inGame)
{
    const std::string record = FormatLocationRecord(event, path);
    if (inGame && HasGameContent())
        ReportGameEvent(record);
    else
        SendCustomRecord(record);
}

void CEventReporter::ReportItemCollect(const char* itemPath, const char* locationPath)
{
    ReportGameEvent(FormatLocationRecord("itemcollect", JoinItemPath(itemPath, locationPath).c_str()));
}

void CEventReporter::ReportItemGoodUse(const char* itemPath, const char* locationPath, int32_t data)
{
    ReportGameEvent(FormatLocationDataRecord("itemgooduse", JoinItemPath(itemPath, locationPath).c_str(), data));
}

void CEventReporter::ReportUseHint(const char* path, bool flag)
{
    ReportGameEvent(FormatLocationDataRecord("usehint", path, flag ? 1 : 0));
}

void CEventReporter::ReportOpenDiary(const char* path)
{
    ReportGameEvent(FormatLocationRecord("opendiary", path));
}

void CEventReporter::ReportOpenStrategyGuide()
{
    ReportOrSendCustom(FormatEventRecord("openstrategyguide"));
}

void CEventReporter::ReportShowRatePrompt(int32_t data)
{
    ReportOrSendCustom(FormatLocationDataRecord("showrateprompt", GetActiveHierarchyName().c_str(), data));
}

void CEventReporter::ReportRateAction()
{
    ReportOrSendCustom(FormatEventRecord("rateaction"));
}

void CEventReporter::ReportVoiceOversEnabledChanged(bool enabled)
{
    ReportOrSendCustom(FormatLocationDataRecord("voiceoversenabledchanged", nullptr, enabled ? 1 : 0));
}

void CEventReporter::ReportLeftHandedModeChanged(bool enabled)
{
    ReportOrSendCustom(FormatLocationDataRecord("lefthandedmodechanged", nullptr, enabled ? 1 : 0));
}

void CEventReporter::ReportDifficultyChanged(int32_t difficulty)
{
    ReportOrSendCustom(FormatLocationDataRecord("difficultychanged", nullptr, difficulty));
}

void CEventReporter::ReportOpenNewsletter()
{
    SendCustomRecord(FormatEventRecord("opennewsletter"));
}

void CEventReporter::NotifyFirstInput()
{
    if (std::shared_ptr<IEventTrackingService> service = GetEventTrackingService())
        service->NotifyUserActivity();
}
} // namespace Tovra
