#pragma once
// The dialogs' test stage: a project whose player stands in a location (a scene at the back, a holder with the
// top scene, and a plain object last, as a location file lays them out) with a dialogs hierarchy registered
// for content type 0; a journal that the reflected listener and the probe action below write to; and a sound
// manager that only records the names it is asked to play.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/support/SilentSoundManager.h"

namespace Tovra
{
class CBaseScene2D;
class CDialog;
class CProject;
} // namespace Tovra

namespace Tovra::Test
{
// The project's key codes for Enter and Escape.
constexpr int32_t kKeyEnter = 19;
constexpr int32_t kKeyEscape = 23;

// What the listeners and probes heard, in order: "event <name>" and "action <name>".
std::vector<std::string>& DialogJournal();
// The entries of the journal that begin with the text.
std::vector<std::string> JournalWith(const std::string& prefix);

// Connects to a dialog's events and writes each one it hears to the journal.
class CDialogEar : public CHierarchyObject
{
    TV_RTTI_CLASS(CDialogEar, CHierarchyObject)

public:
    // Connects the ear to every event of the dialog that the journal knows.
    void Listen(CRttiClass& dialog);
    void HeardAccept(const SEventCallInfo&) { Write("OnAccept"); }
    void HeardCancel(const SEventCallInfo&) { Write("OnCancel"); }
    void HeardHide(const SEventCallInfo&) { Write("OnDialogHide"); }
    void HeardHiden(const SEventCallInfo&) { Write("OnDialogHiden"); }
    void HeardShow(const SEventCallInfo&) { Write("OnShow"); }
    void HeardSEClick(const SEventCallInfo&) { Write("OnSEClick"); }

private:
    static void Write(const char* event);
};

// Writes "action <its name>" when it fires.
class CDialogProbeAction : public CActionLogic
{
    TV_RTTI_CLASS(CDialogProbeAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

// Records the names it is asked to play and plays nothing.
class CRecordingSounds final : public CSilentSoundManager
{
public:
    std::shared_ptr<CSoundInstance> Play(const std::string& name, bool) override
    {
        m_Played.push_back(name);
        return {};
    }

    std::vector<std::string> m_Played;
};

// Points a reference field of the object (of the group, none by default) at the target.
void Point(CRttiClass& object, const std::string& field, const CHierarchyObject& target,
           const std::string& group = std::string());
// Appends the targets to a list field of references.
void PointList(CRttiClass& object, const std::string& field,
               const std::vector<std::shared_ptr<CHierarchyObject>>& targets);

class DialogStage : public ::testing::Test
{
protected:
    void SetUp() override;
    // A stage whose location belongs to a game content (the in-game menu opens only there).
    virtual bool InGameContent() const { return false; }
    void TearDown() override;

    // The location the player stands in, and its scenes.
    std::shared_ptr<CHierarchy> Location() const;
    std::shared_ptr<CBaseScene2D> TopScene() const;
    // An object of the dialogs hierarchy (under its root when no parent is given).
    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return m_Dialogs->CreateObject<T>(name, parent ? parent : m_Dialogs->GetRoot());
    }
    // A dialog of the class, hidden as a dialogs file keeps it, with a probe under each of its action lists
    // and an ear on its events.
    template <class T>
    std::shared_ptr<T> MakeDialog(const std::string& name)
    {
        std::shared_ptr<T> dialog = Make<T>(name);
        Prepare(*dialog);
        return dialog;
    }
    void Prepare(CDialog& dialog);
    // Updates the location the dialogs are shown over, frame by frame at 60 a second.
    void RunFrames(int frames) const;
    void RunSeconds(float seconds) const { RunFrames(static_cast<int>(seconds * 60.0f) + 2); }

    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CHierarchy> m_Dialogs;
    std::shared_ptr<CDialogEar> m_Ear;
    std::shared_ptr<CRecordingSounds> m_Sounds = std::make_shared<CRecordingSounds>();

private:
    std::unique_ptr<CServiceScope<std::shared_ptr<ISoundManager>>> m_SoundScope;
};
} // namespace Tovra::Test
