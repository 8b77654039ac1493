/*
 * Asks the player about hidden-object items as they are clicked and writes the answers to a
 * semicolon-separated log. OnLoad registers the survey, names the log and hooks the buttons below
 * it; EnterLocation then connects it to the HUD and hooks the items. From there a click runs
 * ShowPanel, which remembers the item and fills the dialog, and an answer runs LogSurvey, which
 * writes the line, picks the remembered item and hides the dialog. The click count and the
 * reference time run on between those calls and restart after a written line. With the dialogs
 * off, entering a location just goes through the HO switchers.
 */
#include "core/Source/GameObjects/HO/CHOSurvey.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/GameObjects/Switchers/CHOSwitcher.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CBaseLabel.h"
#include "core/Source/Widgets/CButton.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Profiler/Profiler.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CHOSurvey, 0)

namespace
{
// The pointer is weak, so being registered does not keep a survey alive: once it is destroyed,
// locking this yields null. As a function-local static it is built at first use, whatever the
// start-up order.
std::weak_ptr<CHOSurvey>& RegisteredSurvey()
{
    static std::weak_ptr<CHOSurvey> survey;
    return survey;
}

bool IsSeparator(char c)
{
    // The colon is included because on Windows it ends a drive letter.
    return c == '/' || c == '\\' || c == ':';
}

// The length of the longest prefix of at most limit bytes that ends on a character boundary: a cut never
// leaves the lead byte of a character without its continuation bytes.
size_t CharacterBoundary(const std::string& text, size_t limit)
{
    if (text.size() <= limit)
        return text.size();
    // text[cut] is the first byte to be dropped. With a limit of 25 and a two-byte character at
    // bytes 24 and 25, byte 25 is a continuation byte, so the cut moves to 24 and the whole
    // character goes. The early return above keeps this index inside the text.
    size_t cut = limit;
    // Back over continuation bytes (10xxxxxx) to the lead byte of the character the cut falls in.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u)
        --cut;
    return cut;
}

// The name the project goes by: its file's name without folder and extension, else its object's name.
std::string ProjectNameOf(IHierarchyProject& project)
{
    // Another kind of project gives an empty name, and the log's name then has nothing between its
    // two underscores.
    if (CProject* own = dynamic_cast<CProject*>(&project))
    {
        // stem() takes off the last extension only: "games/demo.v2.prj" gives "demo.v2".
        const std::string stem = std::filesystem::path(own->GetFileName()).stem().string();
        return stem.empty() ? own->GetName() : stem;
    }
    return {};
}
} // namespace

std::string CHOSurvey::BuildLogFileName(const std::string& projectName, int64_t seconds)
{
    // A separator or ".." in the name would put the file in another folder; control characters make names
    // no file system shows well.
    std::string name;
    for (char c : projectName)
    {
        // Bytes of 0x80 and above pass, so a UTF-8 name keeps its multi-byte characters.
        if (!IsSeparator(c) && static_cast<unsigned char>(c) >= 0x20u && c != 0x7F)
            name += c;
    }
    // This has to come after the filter, which can bring dots together: "./.x" becomes "..x" there
    // and "x" here. The search starts over after each removal until no pair is left; three dots
    // leave one.
    for (size_t at = name.find(".."); at != std::string::npos; at = name.find(".."))
        name.erase(at, 2);
    // Cut last, so that the limit counts bytes that stay in the name and not those removed above.
    name.resize(CharacterBoundary(name, kProjectNameBytes));
    return "SL_" + name + "_" + std::to_string(seconds) + ".csv";
}

std::string CHOSurvey::QuoteField(const std::string& text)
{
    // Doubled quotes and blanks for line breaks: any object name stays one field of one line.
    std::string field = "\"";
    for (char c : text)
    {
        // The text a"b comes out as "a""b", and a line break of CR and LF as two blanks.
        // Semicolons stay as they are, since the quotes keep them from splitting the field.
        if (c == '"')
            field += "\"\"";
        else if (c == '\n' || c == '\r')
            field += ' ';
        else
            field += c;
    }
    field += '"';
    return field;
}

std::string CHOSurvey::FormatLogLine(int64_t wallSeconds, double hierarchyTime, double elapsed,
                                     const std::string& location, const std::string& item,
                                     const std::string& button, int32_t clicks)
{
    // A 64-bit number takes up to 20 characters and the separators 3, which leaves 72 for the two
    // times; snprintf cuts the text at the buffer's end instead of writing past it.
    char numbers[96];
    // %f writes six decimals with the decimal mark of the C locale; even a comma there does not
    // clash with the semicolons. Times 12.5 and 2.5 at second 1000 start the line as
    // 1000;12.500000;2.500000;
    std::snprintf(numbers, sizeof numbers, "%" PRId64 ";%f;%f;", wallSeconds, hierarchyTime, elapsed);
    return numbers + QuoteField(location) + ";" + QuoteField(item) + ";" + QuoteField(button) + ";" +
           std::to_string(clicks) + "\n";
}

CHOSurvey::~CHOSurvey() = default;

bool CHOSurvey::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "HO Image Panel", &CHOSurvey::m_ImagePanel)) |
        FieldDescription("Select Panel container for HO images");
    type->AddField(CreateField("", "HO Label", &CHOSurvey::m_Label)) | FieldDescription("Select Label for HO name");
    type->AddField(CreateField("", "HO Dialog", &CHOSurvey::m_Dialog)) |
        FieldDescription("Select Survey Dialog Panel");
    type->AddField(CreateField("", "Show Survey Dialogs", &CHOSurvey::m_ShowSurveyDialogs)) |
        FieldDescription("Turn survey dialogs after finding an item on or off");
    type->AddField(SetFieldFlags(CreateField("", "FirstEnter", &CHOSurvey::m_FirstEnter), kFieldReadOnly));
    // OnLoad and AttachEventsToObjects connect triggers to these two functions by name, so the
    // strings there have to match the ones here.
    type->AddFunction(CreateFunction("ShowPanel", &CHOSurvey::ShowPanel));
    type->AddFunction(CreateFunction("LogSurvey", &CHOSurvey::LogSurvey));
    return true;
}

std::shared_ptr<CHOSurvey> CHOSurvey::GetActiveSurvey()
{
    return RegisteredSurvey().lock();
}

bool CHOSurvey::IsCapturingClicks() const
{
    // m_Connected is set by the first EnterLocation that finds both a HUD and the dialogs on, and
    // nothing here clears it. Switching the dialogs off later therefore ends the capturing
    // although the hooks stay.
    return m_Connected && m_ShowSurveyDialogs;
}

double CHOSurvey::GetHierarchyTime() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy ? static_cast<double>(hierarchy->GetTotalTime()) : 0.0;
}

void CHOSurvey::OnCreate(bool loading)
{
    CPanel::OnCreate(loading);
}

void CHOSurvey::OnLoad()
{
    // A survey that lacks one of the three is neither registered nor given a log name, and its
    // buttons stay unhooked.
    if (!m_ImagePanel.lock() || !m_Label.lock() || !m_Dialog.lock())
    {
        TV_LOG_INFO(1, "%s", "Required properties not set! Set: 'HO Image Panel', 'HO Label', 'HO Dialog'");
        return;
    }
    CPanel::OnLoad();
    // A survey loaded later takes the place of the one registered before.
    RegisteredSurvey() = GetSelfAs<CHOSurvey>();
    // The name is fixed at load, so the answers that follow go to one file. Without a project no
    // name is set, and LogSurvey writes nothing while it is empty.
    if (std::shared_ptr<IHierarchyProject> project = GetProject())
        m_LogFileName = BuildLogFileName(ProjectNameOf(*project), static_cast<int64_t>(std::time(nullptr)));
    std::shared_ptr<CClassTypeInfo> buttonType = FindTypeInfo("CButton");
    std::shared_ptr<CHierarchyObjectCollection> buttons =
        buttonType ? CollectDescendantsOfType(buttonType.get()) : nullptr;
    for (uint32_t i = 0; buttons && i < buttons->GetCount(); ++i)
    {
        if (std::shared_ptr<CHierarchyObject> button = buttons->GetAt(i))
            button->ConnectUniqueTriggerTo("OnClick", this, "LogSurvey");
    }
}

void CHOSurvey::Update(float frameTime)
{
    CPanel::Update(frameTime);
    if (std::shared_ptr<IInput> input = SceneServices().m_Input)
    {
        // Releases count wherever they happen, on an item or beside it; nothing here asks what was
        // hit.
        if (input->WasKeyReleased(kLeftButton))
            ++m_ClickCount;
    }
}

void CHOSurvey::EnterLocation()
{
    TV_PROFILE_SCOPE("HOSurvey::EnterLocation");
    m_ClickCount = 1;
    CPanel::EnterLocation();
    m_LocationName.clear();
    std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    // Without a HUD the visit ends here: no item is hooked and the switchers are left alone.
    if (!hud)
        return;
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    if (m_ShowSurveyDialogs && m_Connected)
    {
        if (project && hierarchy)
            m_LocationName = project->GetHierarchyFileName(hierarchy);
        // In the hierarchy the survey connected in, the items were hooked at that time, so just
        // the switchers are gone through, now with creation allowed. A different hierarchy gets
        // its items hooked and the reference time restarted, so its first answer is timed from the
        // entry.
        if (hierarchy && hierarchy->GetGuid() == m_ConnectedHierarchy)
        {
            UpdateHoSwitchers(false);
        }
        else
        {
            AttachEventsToObjects(hierarchy);
            m_ReferenceTime = GetHierarchyTime();
        }
        return;
    }
    if (m_ShowSurveyDialogs)
    {
        if (std::shared_ptr<CHierarchy> hudHierarchy = hud->GetHierarchy(); hudHierarchy && GetParent() != hud)
            hudHierarchy->MoveObject(GetSelfAs<CHierarchyObject>(), hud, false);
        // Read again, because the move may have put the survey into a different hierarchy.
        hierarchy = GetHierarchy();
        m_ConnectedHierarchy = hierarchy ? hierarchy->GetGuid() : NILO_GUID{};
        UpdateHoSwitchers(true);
        // The location the survey connects in has items to ask about too; as written, only those of the
        // locations entered later would be hooked.
        if (project && hierarchy)
            m_LocationName = project->GetHierarchyFileName(hierarchy);
        AttachEventsToObjects(hierarchy);
        m_ReferenceTime = GetHierarchyTime();
        TV_LOG_INFO(0, "%s", "-> Connected Survey to HUD");
        // From now on IsCapturingClicks can be true, and later entries take the branch above
        // instead of connecting again.
        m_Connected = true;
        return;
    }
    // With the dialogs off, the first entry passes noCreate and so adds no scene; the entries
    // after it may add one.
    if (m_FirstEnter)
    {
        UpdateHoSwitchers(true);
        m_FirstEnter = false;
    }
    else
    {
        UpdateHoSwitchers(false);
    }
}

void CHOSurvey::AttachEventsToObjects(const std::shared_ptr<CHierarchy>& hierarchy)
{
    std::shared_ptr<CHierarchyObjectCollection> items =
        hierarchy ? hierarchy->FindObjectsOfType(CHOItemBase::GetStaticTypeInfo()) : nullptr;
    for (uint32_t i = 0; items && i < items->GetCount(); ++i)
    {
        std::shared_ptr<CHierarchyObject> item = items->GetAt(i);
        // A failed connection is logged and the loop goes on, so one item does not cost the others
        // their hook.
        if (item && !item->ConnectUniqueTriggerTo("OnClick", this, "ShowPanel", false))
            TV_LOG_INFO(0, "%s", "-> ERROR attaching events to HOItem");
    }
}

void CHOSurvey::ShowPanel(const SEventCallInfo& info)
{
    std::shared_ptr<CHOItemBase> item = DynamicCast<CHOItemBase>(info.m_Sender);
    // The cast gives null for a sender that is no HO item. Inactive and already found items are
    // not asked about either.
    if (!item || !item->IsActive() || item->IsFound())
        return;
    // OnLoad checked these references, but the widgets behind them can be gone by now.
    std::shared_ptr<CBaseLabel> label = m_Label.lock();
    std::shared_ptr<CPanel> image = m_ImagePanel.lock();
    if (!label || !image)
    {
        // Without them the dialog would ask about nothing; the click picks the item as it would without a
        // survey.
        TV_LOG_WARNING(0, "Survey '%s' has lost its 'HO Label' or 'HO Image Panel': '%s' is not asked about",
                       GetName().c_str(), item->GetName().c_str());
        return;
    }
    m_Item = item;
    // The copied name outlives the item, so LogSurvey can still write it, or warn with it, when
    // m_Item no longer locks.
    m_ItemName = item->GetName();
    label->SetTextKey(item->GetHoItemName());
    image->SetTexture(item->GetTextureName());
    float scale = 1.0f;
    if (std::shared_ptr<CHierarchyObject2D> container = DynamicCast<CHierarchyObject2D>(image->GetParent()))
    {
        // The picture shrinks to fit its container and never grows.
        const float height = item->GetHeight() > container->GetHeight() ? container->GetHeight() / item->GetHeight() : 1.0f;
        const float width = item->GetWidth() > container->GetWidth() ? container->GetWidth() / item->GetWidth() : 1.0f;
        // The smaller factor is used for both sides, which keeps the proportions: an item 200 wide
        // and 100 high in a container of 100 by 80 has factors 0.5 and 0.8, and is drawn at 100 by
        // 50.
        scale = std::min(height, width);
    }
    image->SetWidth(item->GetWidth() * scale);
    image->SetHeight(item->GetHeight() * scale);
    image->SetPosition(vec2{0.0f, 0.0f});
    Show();
}

void CHOSurvey::LogSurvey(const SEventCallInfo& info)
{
    // Both times are taken first, so that writing the file and picking the item do not shift them.
    const double now = GetHierarchyTime();
    const int64_t wall = static_cast<int64_t>(std::time(nullptr));
    std::shared_ptr<CButton> button = DynamicCast<CButton>(info.m_Sender);
    if (!button)
    {
        TV_LOG_WARNING(0, "Survey '%s' answered by something that is no button: no line written", GetName().c_str());
    }
    else if (!m_LogFileName.empty())
    {
        // Append mode keeps the earlier lines. If the file cannot be opened, the count and the
        // reference time run on, so the next written line covers this answer's span too.
        if (std::FILE* file = std::fopen(m_LogFileName.c_str(), "a"))
        {
            // One release is taken off before writing: three counted since the last line are
            // logged as 2.
            --m_ClickCount;
            const std::string line = FormatLogLine(wall, now, now - m_ReferenceTime, m_LocationName, m_ItemName,
                                                   button->GetName(), m_ClickCount);
            std::fputs(line.c_str(), file);
            std::fclose(file);
            m_ClickCount = 0;
            m_ReferenceTime = now;
        }
    }
    // The item is picked whether or not a line was written, so a failing log does not hold up the
    // game.
    if (std::shared_ptr<CHOItemBase> item = m_Item.lock())
    {
        item->Activate();
        item->PickItem();
    }
    else
    {
        TV_LOG_WARNING(0, "Survey '%s': the item '%s' it asked about is gone", GetName().c_str(), m_ItemName.c_str());
    }
    // Cleared so that another press on a button cannot pick the same item again.
    m_Item.reset();
    Hide();
}

void CHOSurvey::UpdateHoSwitchers(bool noCreate)
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CHierarchyObjectCollection> switchers =
        hierarchy ? hierarchy->FindObjectsOfType(CHOSwitcher::GetStaticTypeInfo()) : nullptr;
    for (uint32_t i = 0; switchers && i < switchers->GetCount(); ++i)
    {
        std::shared_ptr<CHOSwitcher> switcher = DynamicCast<CHOSwitcher>(switchers->GetAt(i));
        if (!switcher)
            continue;
        // A target that is null or of another type arrives as null; the call then returns false,
        // which is ignored, and the walk goes on.
        EnsureSurveyInstance(std::dynamic_pointer_cast<CHierarchy>(switcher->GetTargetLoadedHierarchy()), noCreate,
                             switcher);
    }
}

bool CHOSurvey::EnsureSurveyInstance(const std::shared_ptr<CHierarchy>& target, bool noCreate,
                                     const std::shared_ptr<CHOSwitcher>& switcher)
{
    if (!target)
        return false;
    std::shared_ptr<CHierarchyObjectCollection> instances = target->FindObjectsOfType(CHOInstance::GetStaticTypeInfo());
    std::shared_ptr<CProject> project = std::dynamic_pointer_cast<CProject>(GetProject());
    const std::string fileName = project ? project->GetHierarchyFileName(target) : std::string();
    std::shared_ptr<CHierarchyObjectCollection> items = target->FindObjectsOfType(CHOItemBase::GetStaticTypeInfo());
    int32_t unfound = 0;
    for (uint32_t i = 0; items && i < items->GetCount(); ++i)
    {
        std::shared_ptr<CHOItemBase> item = DynamicCast<CHOItemBase>(items->GetAt(i));
        if (item && !item->IsFound())
            ++unfound;
    }
    if (unfound == 0)
        return true;
    int32_t greatest = 0;
    std::shared_ptr<CHOInstance> last;
    for (uint32_t i = 0; instances && i < instances->GetCount(); ++i)
    {
        std::shared_ptr<CHOInstance> instance = DynamicCast<CHOInstance>(instances->GetAt(i));
        if (!instance)
            continue;
        last = instance;
        greatest = std::max(greatest, instance->GetOrderNumber());
        // One scene for the current content that is running or unfinished is enough, so the search
        // stops at it.
        if ((instance->IsRunning() || !instance->IsFinished(false)) && instance->IsForCurrentContent())
            return true;
    }
    // Nothing has been changed up to here, so a call with noCreate set leaves the target as it
    // was.
    if (noCreate)
        return true;
    if (!last)
    {
        // The new scene is placed beside the target's others; a location with none gets none.
        TV_LOG_WARNING(0, "Survey: '%s' has unfound HO items but no HO scene to place its own beside",
                       fileName.c_str());
        return true;
    }
    std::shared_ptr<CHOInstance> instance =
        DynamicCast<CHOInstance>(target->CreateObject("Survey_" + fileName, "CHOInstance", last->GetParent()));
    if (!instance)
        return true;
    // Order numbers 1, 4 and 2 give 5. As greatest starts at 0, the new number is at least 1.
    instance->SetOrderNumber(greatest + 1);
    instance->SetNoInput(true);
    // The count is capped at three per label column: 20 unfound items with 4 columns give 12, and
    // 5 unfound items give 5.
    if (std::shared_ptr<CHOInventory> inventory = instance->GetInventory())
        instance->SetRequiredItemsCount(
            std::min(unfound, static_cast<int32_t>(3 * inventory->GetMaxLabelColumnsCount())));
    if (switcher)
        switcher->AddHoInstance(instance);
    return true;
}
} // namespace Tovra
