/*
 * Lays the chapters found below the guide out onto page records and shows one record at a time on
 * a page object. EnterLocation starts the work: BuildPages turns chapter steps into records by
 * measuring text on the template page, PreparePageObjects readies the template and its clone, and
 * SwitchToPage then shows the stored page. The buttons, the flicks and the back widget all end in
 * SwitchToPage, which checks the range and the conditions before it changes anything. Records
 * refer to images by index into m_ImageNames, so the two lists are rebuilt together. Gesture
 * listening is split into a wish and a registration, which Update brings together.
 */
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuide.h"

#include <limits>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Atlas/INiloAtlasManager.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuidePage.h"
#include "core/Source/GameObjects/StrategyGuide/CStrategyGuidePopupSwitcher.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IEventReporter.h"
#include "core/Source/HierarchyAndObjects/Interfaces/IHierarchyInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Porting/NiloServices.h"
#include "core/Source/Widgets/CLabel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CStrategyGuide, 0)

namespace
{
// Both names serve twice, as the registered field name and as the key SwitchToPage checks or
// fires, so they are shared constants.
const std::string kGuideChapterConditions = "Chapters Available Conditions";
const std::string kGuideChapterNotAvailable = "OnChapterNotAvailable";
// Steps on one page are joined by these two characters, which the label reads as a line break.
constexpr const char* kGuideStepJoint = "\\n";

// Gives null while there is no input hierarchy, so callers test the result before use.
std::shared_ptr<IWidgetsInputManager> GuideInputManager()
{
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    return input ? input->GetWidgetsInputManager() : nullptr;
}

std::string LocalizedGuideText(const std::string& key)
{
    std::string text;
    const SSceneServices& services = SceneServices();
    Localize(services.m_LocaleSystem.get(), services.m_JSONManager.get(), key.c_str(), text);
    return text;
}

// The chapter's steps are the half-open range from m_FirstStep to m_EndStep in the flat step list
// of BuildPages. Equal values mean a chapter that adds no pages.
struct SGuideChapterInfo
{
    bool m_TitleOnEveryPage = true;
    uint32_t m_FirstStep = 0;
    uint32_t m_EndStep = 0;
    std::string m_Title;
    bool m_AlwaysAvailable = false;
};

struct SGuideStep
{
    std::string m_Text;
    // Index into the guide's image names, or -1 for a step without an image.
    int32_t m_Image = -1;
};

// Walks depth first and adds an object before its children, so chapters come out in hierarchy
// order and a nested chapter follows the one that holds it. This order sets the chapter indices
// and the page order.
void CollectGuideChapters(CHierarchyObject& object, std::vector<std::shared_ptr<CStrategyGuideChapter>>& chapters)
{
    if (object.IsKindOf(CStrategyGuideChapter::GetStaticTypeInfoPtr()))
        chapters.push_back(object.GetSelfAs<CStrategyGuideChapter>());
    for (CHierarchyObject* child : object.GetChildren())
    {
        if (child)
            CollectGuideChapters(*child, chapters);
    }
}
} // namespace

bool CStrategyGuide::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Page Number Label", &CStrategyGuide::m_PageNumberLabel));
    type->AddField(CreateField("", "Prev Page Widget", &CStrategyGuide::m_PrevWidget));
    type->AddField(CreateField("", "Next Page Widget", &CStrategyGuide::m_NextWidget));
    type->AddField(CreateField("", "Back To Table Of Content Widget", &CStrategyGuide::m_BackWidget));
    type->AddField(CreateField("", "Table Of Contents Page", &CStrategyGuide::m_TableOfContents));
    type->AddField(CreateField("", "Template Page", &CStrategyGuide::m_TemplatePage));
    type->AddField(CreateField("", "Page Fade Time", &CStrategyGuide::m_PageFadeTime));
    type->AddField(CreateField("", "Button Fade Time", &CStrategyGuide::m_ButtonFadeTime));
    type->AddField(CreateField("", "Use Flick Gesture", &CStrategyGuide::m_UseFlickGesture));
    type->AddField(CreateField("", "Display Total Page Count", &CStrategyGuide::m_DisplayTotalPageCount)) |
        FieldDescription("If set to true, label will add page count to displayed information. \n"
                         "Format: PageNumber<Page Count Divider>PageCount");
    type->AddField(CreateField("", "Page Count Divider", &CStrategyGuide::m_PageCountDivider)) |
        FieldDescription("Custom divider string used when displaying PageCount.\n Default: ' / ' ");
    // These conditions, like the event below, are registered by name alone with no member behind
    // them; SwitchToPage reaches them through the same constant.
    type->AddField(SetFieldFlags(CreateField("", kGuideChapterConditions), kFieldCustom)) |
        FieldDropDownFactory(&ConditionClassDropDown);
    // OnLoad connects the buttons by these three names as strings, so a rename has to be made in
    // both places.
    type->AddFunction(CreateFunction("OnNextWidgetClick", &CStrategyGuide::OnNextWidgetClick));
    type->AddFunction(CreateFunction("OnPrevWidgetClick", &CStrategyGuide::OnPrevWidgetClick));
    type->AddFunction(CreateFunction("OnBackToTableWidgetClick", &CStrategyGuide::OnBackToTableWidgetClick));
    type->AddField(SetFieldFlags(CreateField("Events", kGuideChapterNotAvailable), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

CStrategyGuide::~CStrategyGuide() = default;

// ---- Building ----------------------------------------------------------------------------------------------

bool CStrategyGuide::BuildStrategyGuide()
{
    TV_LOG_INFO(1, "Building Strategy Guide structure...");
    // The records come first, since fitting the text needs just the template page; the clone
    // matters when a page is shown.
    BuildPages();
    PreparePageObjects();
    TV_LOG_INFO(1, "SG generated %d pages", static_cast<int32_t>(m_Pages.size()));
    return true;
}

void CStrategyGuide::CollectChapters(std::vector<std::shared_ptr<CStrategyGuideChapter>>& chapters)
{
    CollectGuideChapters(*this, chapters);
}

bool CStrategyGuide::BuildPages()
{
    // A rebuild starts from empty lists but keeps m_CurrentPage, which is why EnterLocation clamps
    // it afterwards.
    m_Pages.clear();
    m_ImageNames.clear();
    m_ChapterStartPages.clear();
    std::vector<std::shared_ptr<CStrategyGuideChapter>> chapters;
    CollectChapters(chapters);
    std::vector<SGuideChapterInfo> infos;
    std::vector<SGuideStep> steps;
    for (size_t i = 0; i < chapters.size(); ++i)
    {
        const std::shared_ptr<CStrategyGuideChapter>& chapter = chapters[i];
        // The index is the chapter's position in the collected list and matches its entry in
        // m_ChapterStartPages.
        chapter->SetChapterIndex(static_cast<int32_t>(i));
        SGuideChapterInfo info;
        info.m_TitleOnEveryPage = chapter->ShowsTitleOnEveryPage();
        info.m_AlwaysAvailable = chapter->IsAlwaysAvailable();
        info.m_Title = LocalizedGuideText(chapter->GetTitle());
        info.m_FirstStep = static_cast<uint32_t>(steps.size());
        for (const std::string& key : chapter->GetSteps())
        {
            SGuideStep step;
            step.m_Text = LocalizedGuideText(key);
            // A step whose text comes out empty is dropped before its image is looked up, so it
            // takes neither room on a page nor an image index.
            if (step.m_Text.empty())
                continue;
            std::string image;
            if (ResolveStepImage(key, image))
            {
                // The index is taken before the push, so it names the entry added next. Images are
                // numbered in step order, which lets a run of consecutive steps describe its
                // images as one unbroken range.
                step.m_Image = static_cast<int32_t>(m_ImageNames.size());
                m_ImageNames.push_back(image);
            }
            steps.push_back(std::move(step));
        }
        info.m_EndStep = static_cast<uint32_t>(steps.size());
        infos.push_back(std::move(info));
    }
    std::shared_ptr<CStrategyGuidePage> page = m_TemplatePage.lock();
    // Text is measured on the template, so without it no records are made and SwitchToPage refuses
    // any index.
    if (!page)
        return false;
    const uint32_t capacity = static_cast<uint32_t>(page->GetPopupSwitcherCount());
    // The contents record has to be the first one, because ShowTableOfContents switches to page 0.
    // It keeps the default m_AlwaysAvailable of true and so opens even when the conditions fail.
    if (HasTableOfContents())
    {
        SStrategyGuidePage contents;
        contents.m_ContentPage = false;
        m_Pages.push_back(contents);
    }
    for (const SGuideChapterInfo& info : infos)
    {
        // Recorded even for a chapter without steps, to keep this list in line with the chapter
        // indices. If such a chapter comes up when there are 4 pages, it and the next chapter both
        // get start page 4.
        m_ChapterStartPages.push_back(static_cast<uint32_t>(m_Pages.size()));
        uint32_t s = info.m_FirstStep;
        while (s < info.m_EndStep)
        {
            // The first step of a page is accepted without a fit check. Even a step too long for
            // the label gets a page, and since t starts at s + 1 the outer loop moves on each
            // time.
            SStrategyGuidePage record;
            // With the title wanted on the first page alone, later pages of the chapter carry an
            // empty title, which also clears the old one from the reused page object.
            record.m_Title = info.m_TitleOnEveryPage || s == info.m_FirstStep ? info.m_Title : std::string();
            record.m_AlwaysAvailable = info.m_AlwaysAvailable;
            record.m_Content = steps[s].m_Text;
            if (steps[s].m_Image >= 0)
            {
                record.m_FirstImage = static_cast<uint32_t>(steps[s].m_Image);
                record.m_EndImage = record.m_FirstImage + 1;
            }
            // The candidate runs one step ahead of the record. When a step is refused, the
            // candidate already holds its text while record.m_Content still ends at the last
            // accepted step.
            std::string candidate = record.m_Content;
            uint32_t t = s + 1;
            for (; t < info.m_EndStep; ++t)
            {
                candidate += kGuideStepJoint;
                candidate += steps[t].m_Text;
                if (!page->CheckIfTextFits(candidate))
                    break;
                // With no switchers on the template, images do not limit how many steps share a
                // page.
                if (capacity != 0 && steps[t].m_Image >= 0)
                {
                    // Say capacity is 1 and the steps have images -1, 0, -1 and 1. The second step
                    // makes the range 0 to 1, the third adds text alone, and the fourth finds 1 -
                    // 0 >= 1 and starts the next page.
                    if (record.m_EndImage - record.m_FirstImage >= capacity)
                        break;
                    // An empty range means no image on this page yet, so the range has to start at
                    // this step's image and not at the default 0.
                    if (record.m_FirstImage == record.m_EndImage)
                        record.m_FirstImage = static_cast<uint32_t>(steps[t].m_Image);
                    record.m_EndImage = static_cast<uint32_t>(steps[t].m_Image) + 1;
                }
                record.m_Content = candidate;
            }
            m_Pages.push_back(std::move(record));
            // The refused step, or the chapter's end, is where the next page begins; pages
            // therefore never mix steps of two chapters.
            s = t;
        }
    }
    return true;
}

// The step's key doubles as its image name: "intro" looks for "intro.png", first as a file and
// then as an atlas texture. On failure the name is cleared, so no earlier value is left in it.
bool CStrategyGuide::ResolveStepImage(const std::string& key, std::string& name)
{
    const std::string candidate = key + ".png";
    const SSceneServices& services = SceneServices();
    if ((services.m_FileSystem && services.m_FileSystem->FileExists(candidate)) ||
        (services.m_AtlasManager && services.m_AtlasManager->HasTexture(candidate)))
    {
        name = candidate;
        return true;
    }
    name.clear();
    return false;
}

bool CStrategyGuide::GetThumbnailName(const std::string& image, std::string& name)
{
    // An empty image name has no thumbnail; the output is then left as it was.
    if (image.empty())
        return false;
    InsertBeforeExtension(image, "_thumb", name);
    return true;
}

bool CStrategyGuide::PreparePageObjects()
{
    if (std::shared_ptr<CStrategyGuidePage> contents = m_TableOfContents.lock())
        contents->Hide();
    std::shared_ptr<CStrategyGuidePage> page = m_TemplatePage.lock();
    if (!page)
        return false;
    page->Hide();
    m_PageObjects[0] = page;
    // The clone is made once and reused by later rebuilds. It is held weakly, so a new one is made
    // if the old one has gone.
    if (!m_PageObjects[1].lock())
    {
        std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
        std::shared_ptr<CHierarchyObject> clone =
            hierarchy ? hierarchy->CloneObject(page, page->GetParent()) : nullptr;
        std::shared_ptr<CStrategyGuidePage> cloned = DynamicCast<CStrategyGuidePage>(clone);
        if (!cloned)
            return false;
        m_PageObjects[1] = cloned;
    }
    return true;
}

// ---- Turning -----------------------------------------------------------------------------------------------

bool CStrategyGuide::SwitchToPage(uint32_t index, bool instant)
{
    // This check also ends paging at both edges, since the click and flick handlers pass the
    // neighbouring index unchecked.
    if (index >= m_Pages.size())
        return false;
    // A refusal comes before any change, so the current page, its number and the buttons stay as
    // they are.
    if (!CheckConditions(kGuideChapterConditions, true) && !m_Pages[index].m_AlwaysAvailable)
    {
        FireActions(kGuideChapterNotAvailable);
        return false;
    }
    // The outgoing page goes first because both can be the same object: re-entering on the
    // contents page hides it and then shows it, and the reverse order would leave it hidden.
    if (std::shared_ptr<CStrategyGuidePage> current = m_CurrentPageObject.lock())
    {
        if (instant)
            current->Hide();
        else
            current->FadeOut(m_PageFadeTime);
    }
    // Call this once per switch, as it flips the alternation and overwrites the text of the page
    // object it returns.
    std::shared_ptr<CStrategyGuidePage> next = GetPageObject(index);
    if (next)
    {
        if (instant)
            next->Show();
        else
            next->FadeIn(m_PageFadeTime);
    }
    m_CurrentPage = index;
    m_CurrentPageObject = next;
    UpdateNavigationWidgets(index, instant);
    UpdatePageNumberLabel(index);
    return true;
}

std::shared_ptr<CStrategyGuidePage> CStrategyGuide::GetPageObject(uint32_t index)
{
    if (index >= m_Pages.size())
        return nullptr;
    // The contents page has its own object, so it neither fills one of the two shared pages nor
    // flips the alternation.
    if (!m_Pages[index].m_ContentPage)
        return m_TableOfContents.lock();
    // Flips between 0 and 1. It starts at 0, so the first content page is shown on the clone, the
    // second on the template, and the outgoing page keeps its text while it fades.
    m_Alternation ^= 1u;
    std::shared_ptr<CStrategyGuidePage> page = m_PageObjects[m_Alternation].lock();
    if (page)
        FillPage(page, index);
    return page;
}

bool CStrategyGuide::FillPage(const std::shared_ptr<CStrategyGuidePage>& page, uint32_t index)
{
    if (!page || index >= m_Pages.size())
        return false;
    const SStrategyGuidePage& record = m_Pages[index];
    page->SetContentText(record.m_Content);
    page->SetTitleText(record.m_Title);
    // Images fill the switchers from the first one on, in step order.
    uint32_t image = record.m_FirstImage;
    for (uint32_t i = 0; i < page->GetPopupSwitcherCount(); ++i)
    {
        if (image < record.m_EndImage && image < m_ImageNames.size())
        {
            std::string thumbnail;
            GetThumbnailName(m_ImageNames[image], thumbnail);
            page->SetPopupSwitcherImage(i, thumbnail, m_ImageNames[image]);
            ++image;
        }
        else
        {
            // The page object still carries the images of the page it showed before, so unused
            // switchers have to be emptied.
            page->SetPopupSwitcherImage(i, "", "");
        }
    }
    return true;
}

bool CStrategyGuide::UpdateNavigationWidgets(uint32_t index, bool instant)
{
    if (index >= m_Pages.size())
        return false;
    // With 3 pages, page 0 has no previous button and page 2 no next button. The back widget shows
    // on content pages, and then just if there is a contents page to go back to.
    const struct
    {
        std::shared_ptr<CWidget> m_Widget;
        bool m_Visible;
    } widgets[] = {
        {m_PrevWidget.lock(), index != 0},
        {m_NextWidget.lock(), index + 1 < m_Pages.size()},
        {m_BackWidget.lock(), HasTableOfContents() && m_Pages[index].m_ContentPage},
    };
    for (const auto& entry : widgets)
    {
        // A button already in the wanted state is skipped, so turning between two middle pages
        // does not fade it again.
        if (!entry.m_Widget || entry.m_Widget->IsVisible() == entry.m_Visible)
            continue;
        if (instant)
            entry.m_Widget->SetVisible(entry.m_Visible);
        else if (entry.m_Visible)
            entry.m_Widget->FadeIn(m_ButtonFadeTime);
        else
            entry.m_Widget->FadeOut(m_ButtonFadeTime);
    }
    return true;
}

bool CStrategyGuide::UpdatePageNumberLabel(uint32_t index)
{
    std::shared_ptr<CDynamicLabel> label = m_PageNumberLabel.lock();
    if (!label)
        return false;
    // Shown counting from 1, and the contents page counts too: index 0 of 12 pages reads "1 / 12"
    // with the default divider.
    std::string text = std::to_string(index + 1);
    if (m_DisplayTotalPageCount)
        text += m_PageCountDivider + std::to_string(m_Pages.size());
    label->SetText(text);
    return true;
}

bool CStrategyGuide::HasTableOfContents() const
{
    return static_cast<bool>(m_TableOfContents.lock());
}

bool CStrategyGuide::ShowTableOfContents(bool instant)
{
    return HasTableOfContents() && SwitchToPage(0, instant);
}

void CStrategyGuide::OnNextWidgetClick()
{
    // On the last page this asks for an index equal to the page count, which SwitchToPage refuses.
    SwitchToPage(m_CurrentPage + 1, false);
}

void CStrategyGuide::OnPrevWidgetClick()
{
    // From page 0 the index wraps past every page and the switch is refused.
    SwitchToPage(m_CurrentPage - 1, false);
}

void CStrategyGuide::OnBackToTableWidgetClick()
{
    ShowTableOfContents(false);
}

// ---- Flicks ------------------------------------------------------------------------------------------------

void CStrategyGuide::RegisterForGestures(bool deferred)
{
    // With flicks turned off no wish is recorded, so Update has nothing to act on either.
    if (!m_UseFlickGesture)
        return;
    m_RegistrationWanted = true;
    // A deferred call leaves just the wish, and Update registers on a later frame. Repeated calls
    // do no harm, as m_Registered prevents a second listener.
    if (deferred || m_Registered || IsLoadedForReport())
        return;
    if (std::shared_ptr<IWidgetsInputManager> manager = GuideInputManager())
    {
        manager->AddListener(GetSelfAs<CHierarchyObject>(), {GESTURE_FLICK});
        m_Registered = true;
    }
}

void CStrategyGuide::UnregisterFromGestures()
{
    // The wish is dropped even when nothing is registered yet; otherwise Update would still
    // register a guide that was hidden right after being shown.
    m_RegistrationWanted = false;
    if (!m_Registered)
        return;
    if (std::shared_ptr<IWidgetsInputManager> manager = GuideInputManager())
        manager->RemoveListener(this);
    // Cleared even if the input manager is gone, so a later wish can register anew.
    m_Registered = false;
}

void CStrategyGuide::OnInputGestureRecognized(const std::shared_ptr<CWidget>& target, SGestureEventInfo* gesture)
{
    // The input manager names the widget under the pointer; on a guide that is mostly the guide itself, whose
    // pages take no input. Only another widget there (a button, a thumbnail) has taken the flick.
    const bool taken = target && target.get() != this;
    if (gesture == nullptr || taken || !IsVisible() || !IsEnabled() || IsNoInput() ||
        gesture->type != GESTURE_FLICK || !IsPointInside(gesture->position.x, gesture->position.y))
        return;
    // The cast relies on the type test above, since velocity belongs to flick gestures alone.
    const vec2 velocity = static_cast<const SFlickGestureEventInfo*>(gesture)->velocity;
    const int32_t direction = GetVectorDirection(velocity);
    // Direction 1 turns back and 0 turns forward; other directions are ignored.
    if (direction == 1)
        SwitchToPage(m_CurrentPage - 1, false);
    else if (direction == 0)
        SwitchToPage(m_CurrentPage + 1, false);
}

// ---- Life --------------------------------------------------------------------------------------------------

bool CStrategyGuide::IsLoadedForReport() const
{
    // A guide whose hierarchy carries this creation flag connects no buttons and listens for no
    // gestures.
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    return hierarchy && hierarchy->GetCreationFlag1();
}

bool CStrategyGuide::IsRootVisible() const
{
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    std::shared_ptr<CHierarchyRoot> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    return root && root->IsVisible();
}

void CStrategyGuide::Update(float frameTime)
{
    CPanel::Update(frameTime);
    // Tries again each frame while the wish stands, which also covers an input manager that
    // appears later than the guide.
    if (!IsLoadedForReport() && m_RegistrationWanted && !m_Registered)
        RegisterForGestures(false);
}

void CStrategyGuide::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    CPanel::GatherFontTexts(collector);
    if (std::shared_ptr<CDynamicLabel> label = m_PageNumberLabel.lock())
    {
        // The page number label shows nothing but digits and the divider, so these two entries
        // cover any page count.
        collector.emplace_back(label->GetFontName(), "0123456789");
        collector.emplace_back(label->GetFontName(), m_PageCountDivider);
    }
    std::shared_ptr<CStrategyGuidePage> page = m_TemplatePage.lock();
    if (!page)
        return;
    std::string titleFont;
    std::string contentFont;
    page->GetTitleFontName(titleFont);
    page->GetContentFontName(contentFont);
    std::vector<std::shared_ptr<CStrategyGuideChapter>> chapters;
    CollectChapters(chapters);
    // Works from the chapters and not from the page records, so it needs no earlier build. Titles
    // and steps are passed as the keys that BuildPages localizes.
    for (const std::shared_ptr<CStrategyGuideChapter>& chapter : chapters)
    {
        collector.emplace_back(titleFont, chapter->GetTitle());
        for (const std::string& step : chapter->GetSteps())
            collector.emplace_back(contentFont, step);
    }
}

void CStrategyGuide::GatherTextureNames(std::vector<std::string>& names)
{
    if (!m_TemplatePage.lock())
        return;
    std::vector<std::shared_ptr<CStrategyGuideChapter>> chapters;
    CollectChapters(chapters);
    for (const std::shared_ptr<CStrategyGuideChapter>& chapter : chapters)
    {
        for (const std::string& step : chapter->GetSteps())
        {
            std::string image;
            // Steps without an image add nothing. An image used by two steps is listed twice, as
            // duplicates are not removed.
            if (!ResolveStepImage(step, image))
                continue;
            std::string thumbnail;
            GetThumbnailName(image, thumbnail);
            names.push_back(thumbnail);
            names.push_back(image);
        }
    }
}

void CStrategyGuide::EnterLocation()
{
    CPanel::EnterLocation();
    // Pages are built and shown just under a visible root; the open report and the gesture wish
    // below do not depend on it.
    if (IsRootVisible())
    {
        BuildStrategyGuide();
        // A rebuild with fewer pages than before would leave the stored page past the last: the last shows.
        if (!m_Pages.empty() && m_CurrentPage >= m_Pages.size())
            m_CurrentPage = static_cast<uint32_t>(m_Pages.size() - 1);
        // Opens at the page last shown, without a fade. If the build gave no pages, the range
        // check refuses this call.
        SwitchToPage(m_CurrentPage, true);
    }
    if (std::shared_ptr<IEventReporter> reporter = SceneServices().m_EventReporter)
        reporter->ReportOpenStrategyGuide();
    if (IsVisible())
        RegisterForGestures(true);
}

void CStrategyGuide::LeaveLocation()
{
    CPanel::LeaveLocation();
    UnregisterFromGestures();
}

void CStrategyGuide::Destroy()
{
    CPanel::Destroy();
    UnregisterFromGestures();
}

void CStrategyGuide::OnLoad()
{
    CPanel::OnLoad();
    // In this case the buttons stay unconnected.
    if (IsLoadedForReport())
        return;
    const struct
    {
        std::shared_ptr<CWidget> m_Widget;
        const char* m_Function;
    } widgets[] = {
        {m_PrevWidget.lock(), "OnPrevWidgetClick"},
        {m_NextWidget.lock(), "OnNextWidgetClick"},
        {m_BackWidget.lock(), "OnBackToTableWidgetClick"},
    };
    for (const auto& entry : widgets)
    {
        if (entry.m_Widget)
            entry.m_Widget->ConnectUniqueTriggerTo("OnClick", this, entry.m_Function, false);
    }
}

void CStrategyGuide::OnVisibilityChange()
{
    CPanel::OnVisibilityChange();
    if (IsVisible())
        RegisterForGestures(true);
    else
        UnregisterFromGestures();
}

void CStrategyGuide::Show()
{
    CPanel::Show();
    // Show and OnVisibilityChange may both ask for the same change; the second request merely sets
    // the wish again.
    RegisterForGestures(true);
}

void CStrategyGuide::Hide()
{
    CPanel::Hide();
    UnregisterFromGestures();
}
} // namespace Tovra
