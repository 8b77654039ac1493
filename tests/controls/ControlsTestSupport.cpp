/*
 * Gives the control tests one string journal shared by the whole process and a fixture that loads
 * widgets from generated hierarchy XML. Recorder actions and the journal object's reflected
 * functions append to it, and tests compare it whole or by prefix. SetUp empties it and installs a
 * graphics file system over the renderer's in-memory files; TearDown puts the previous one back.
 * LoadControls has to run before Watch, which connects to the journal object it creates, and
 * before Hear, which creates recorders in the hierarchy it loads.
 */
#include "tests/controls/ControlsTestSupport.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"

namespace Tovra::Test
{
TV_RTTI_IMPLEMENT(CControlsActionRecorder, 0)
TV_RTTI_IMPLEMENT(CControlsEventJournal, 0)

std::vector<std::string>& ControlsJournal()
{
    // Constructed on the first call and shared by every caller, so entries outlive a test unless
    // someone clears them.
    static std::vector<std::string> journal;
    return journal;
}

std::vector<std::string> JournalWith(const std::string& prefix)
{
    std::vector<std::string> found;
    for (const std::string& entry : ControlsJournal())
    {
        // Searching backwards from index 0 can match only at the start. The match ignores word
        // ends: "event OnCheck" also finds "event OnCheckboxToggled 1".
        if (entry.rfind(prefix, 0) == 0)
            found.push_back(entry);
    }
    return found;
}

bool CControlsActionRecorder::DoFireAction()
{
    ControlsJournal().push_back("action " + GetName());
    return true;
}

bool CControlsActionRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

bool CControlsEventJournal::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Watch passes these strings as function names, so both places have to agree.
    type->AddFunction(CreateFunction("OnMouseEnter", &CControlsEventJournal::OnMouseEnter));
    type->AddFunction(CreateFunction("OnMouseLeave", &CControlsEventJournal::OnMouseLeave));
    type->AddFunction(CreateFunction("OnMouseButtonDown", &CControlsEventJournal::OnMouseButtonDown));
    type->AddFunction(CreateFunction("OnMouseLeftButtonDown", &CControlsEventJournal::OnMouseLeftButtonDown));
    type->AddFunction(CreateFunction("OnMouseButtonUp", &CControlsEventJournal::OnMouseButtonUp));
    type->AddFunction(CreateFunction("OnMouseLeftButtonUp", &CControlsEventJournal::OnMouseLeftButtonUp));
    type->AddFunction(CreateFunction("OnMouseClick", &CControlsEventJournal::OnMouseClick));
    type->AddFunction(CreateFunction("OnMouseLeftClick", &CControlsEventJournal::OnMouseLeftClick));
    type->AddFunction(CreateFunction("OnMouseRightClick", &CControlsEventJournal::OnMouseRightClick));
    type->AddFunction(CreateFunction("OnTouchClick", &CControlsEventJournal::OnTouchClick));
    type->AddFunction(CreateFunction("OnClick", &CControlsEventJournal::OnClick));
    type->AddFunction(CreateFunction("OnButtonToggled", &CControlsEventJournal::OnButtonToggled));
    type->AddFunction(CreateFunction("OnCheckboxToggled", &CControlsEventJournal::OnCheckboxToggled));
    type->AddFunction(CreateFunction("OnCheck", &CControlsEventJournal::OnCheck));
    type->AddFunction(CreateFunction("OnUncheck", &CControlsEventJournal::OnUncheck));
    // The registered name has no spaces, though the function writes "event On change value".
    type->AddFunction(CreateFunction("OnChangeValue", &CControlsEventJournal::OnChangeValue));
    type->AddFunction(CreateFunction("ValueSteady", &CControlsEventJournal::ValueSteady));
    return true;
}

void CControlsFixture::SetUp()
{
    CLabelFixture::SetUp();
    ControlsJournal().clear();
    renderer->files->Add("dot.png", MakePicture(16, 16));
    // Image drawables read their textures' sizes through the renderer's file system.
    m_SavedGfxFiles = CGfxFileSystem::GetInstance();
    // The callback holds the files weakly, so the graphics file system does not keep them alive;
    // once they are gone it returns null.
    std::weak_ptr<CMemoryFileSystem> files = renderer->files;
    m_GfxFiles = std::make_shared<CGfxFileSystem>([files]() -> std::shared_ptr<IFileSystem> { return files.lock(); });
    CGfxFileSystem::SetInstance(m_GfxFiles);
}

void CControlsFixture::TearDown()
{
    journal.reset();
    CLabelFixture::TearDown();
    // Restored only after the base tear-down, which therefore still runs with this fixture's file
    // system installed.
    CGfxFileSystem::SetInstance(m_SavedGfxFiles);
    m_GfxFiles.reset();
    ControlsJournal().clear();
}

void CControlsFixture::LoadControls(const std::string& objects, bool dataOnly, bool keepLoadJournal)
{
    ControlsJournal().clear();
    // A test may load several times, so the previous hierarchy is finalized before it is replaced.
    if (hierarchy && hierarchy->IsInitialized())
        hierarchy->Finalize();
    const std::string text =
        "<HIERARCHY>" +
        Object("Root", "CHierarchyRoot", 1, "", Object("Scene", "CBaseScene2D", 99, "", objects)) +
        "</HIERARCHY>";
    hierarchy = CHierarchy::Create(dataOnly, false);
    hierarchy->SetProject(project);
    hierarchy->LoadHierarchyFromNode(ParseXmlText(text), true, nullptr);
    hierarchy->LoadResources();
    // Each load makes a new journal object, so Watch has to be called again after a reload.
    journal = hierarchy->CreateObject<CControlsEventJournal>("Journal", nullptr);
    if (!keepLoadJournal)
        ControlsJournal().clear();
}

void CControlsFixture::Watch(CRttiClass& object, const std::vector<std::string>& events)
{
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_NE(journal, nullptr);
    for (const std::string& event : events)
    {
        const std::string function = event == "On change value" ? "OnChangeValue" : event;
        ASSERT_TRUE(object.ConnectTriggerTo(event, journal.get(), function)) << event;
    }
}

void CControlsFixture::Hear(const std::shared_ptr<CHierarchyObject>& widget, const std::string& list)
{
    // The recorder's name becomes its entry: list "OnPressedIn" yields "action OnPressedIn_heard".
    ASSERT_NE(hierarchy->CreateObject<CControlsActionRecorder>(list + "_heard", widget), nullptr);
}

SGestureEventInfo TouchPress(const vec2& position)
{
    SGestureEventInfo gesture;
    gesture.device = GESTURE_DEVICE_TOUCH;
    gesture.type = GESTURE_PRESS;
    gesture.position = position;
    return gesture;
}

SGestureEventInfo MousePress(const vec2& position)
{
    SGestureEventInfo gesture = TouchPress(position);
    gesture.device = GESTURE_DEVICE_MOUSE;
    return gesture;
}

SDragGestureEventInfo DragAt(const vec2& position, const vec2& velocity)
{
    SDragGestureEventInfo gesture;
    gesture.device = GESTURE_DEVICE_MOUSE;
    gesture.type = GESTURE_DRAG;
    gesture.position = position;
    gesture.velocity = velocity;
    return gesture;
}
} // namespace Tovra::Test
