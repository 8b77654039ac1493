#pragma once
// The input-control tests load their widgets from map XML as content writes them, over the recording
// renderer of the label tests, under a project that journals the mechanics sounds it is asked to play.
// Everything heard (events, action lists, sounds) goes into one journal, in order.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/FileSystem/CGfxFileSystem.h"
#include "tests/label/LabelTestSupport.h"

namespace Tovra::Test
{
std::vector<std::string>& ControlsJournal();
// Entries that start with the prefix, in order.
std::vector<std::string> JournalWith(const std::string& prefix);

// An action that writes "action <its name>" when its list runs; hang it under a widget as "<List>_<tag>".
class CControlsActionRecorder : public CActionLogic
{
    TV_RTTI_CLASS(CControlsActionRecorder, CActionLogic)

protected:
    bool DoFireAction() override;
};

// Reflected functions the controls' events connect to; each writes "event <name>[ argument]".
class CControlsEventJournal : public CHierarchyObject
{
    TV_RTTI_CLASS(CControlsEventJournal, CHierarchyObject)

public:
    void Heard(const std::string& entry) { ControlsJournal().push_back("event " + entry); }
    void OnMouseEnter() { Heard("OnMouseEnter"); }
    void OnMouseLeave() { Heard("OnMouseLeave"); }
    void OnMouseButtonDown() { Heard("OnMouseButtonDown"); }
    void OnMouseLeftButtonDown() { Heard("OnMouseLeftButtonDown"); }
    void OnMouseButtonUp() { Heard("OnMouseButtonUp"); }
    void OnMouseLeftButtonUp() { Heard("OnMouseLeftButtonUp"); }
    void OnMouseClick() { Heard("OnMouseClick"); }
    void OnMouseLeftClick() { Heard("OnMouseLeftClick"); }
    void OnMouseRightClick() { Heard("OnMouseRightClick"); }
    void OnTouchClick() { Heard("OnTouchClick"); }
    void OnClick(vec2 /*position*/) { Heard("OnClick"); }
    void OnButtonToggled() { Heard("OnButtonToggled"); }
    void OnCheckboxToggled(bool on) { Heard(std::string("OnCheckboxToggled ") + (on ? "1" : "0")); }
    void OnCheck() { Heard("OnCheck"); }
    void OnUncheck() { Heard("OnUncheck"); }
    void OnChangeValue() { Heard("On change value"); }
    void ValueSteady() { Heard("ValueSteady"); }
};

// The project of the test hierarchies: mechanics sounds are journaled as "sound <name>" and the registered
// names kept.
class CSoundJournalProject : public CDeferringProject
{
public:
    bool PlayGameSound(const std::string& name) override
    {
        ControlsJournal().push_back("sound " + name);
        return true;
    }
    void RegisterMechanicsSound(const std::string& name) override { registered.insert(name); }

    std::set<std::string> registered;
};

class CControlsFixture : public CLabelFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    // The objects under a root and a 2-D scene, loaded as a map file gives them (or, with dataOnly, as the
    // editor loads them). The journal starts empty after the load unless keepLoadJournal is set.
    void LoadControls(const std::string& objects, bool dataOnly = false, bool keepLoadJournal = false);
    // Connects the object's events of those names to the journal's functions of the same names ("On change
    // value" to OnChangeValue).
    void Watch(CRttiClass& object, const std::vector<std::string>& events);
    // Hangs a recorder on the widget's action list.
    void Hear(const std::shared_ptr<CHierarchyObject>& widget, const std::string& list);
    void Frame(float seconds = 1.0f / 60.0f) { hierarchy->Update(seconds); }

    std::shared_ptr<CSoundJournalProject> project = std::make_shared<CSoundJournalProject>();
    std::shared_ptr<CControlsEventJournal> journal;

private:
    std::shared_ptr<CGfxFileSystem> m_GfxFiles;
    std::shared_ptr<CGfxFileSystem> m_SavedGfxFiles;
};

// Press gestures as the recognizer reports them.
SGestureEventInfo TouchPress(const vec2& position);
SGestureEventInfo MousePress(const vec2& position);
SDragGestureEventInfo DragAt(const vec2& position, const vec2& velocity = {0.0f, 0.0f});
} // namespace Tovra::Test
