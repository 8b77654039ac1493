#pragma once
// Shared pieces of the cut-scene and tutorial tests: one started game environment whose content holds the
// arrow's picture; a world whose location hierarchy belongs to a project with a current game content (its
// active hierarchy), a fresh input service (whose widget filter the tests read), an event reporter and a
// recording host, and a player whose tutorial switch the test sets; and actions that write the lists they
// fire into one journal.

#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Actions/CActionLogic.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra
{
class CProfile;
class CScenario;
class CProject;
class CProject_GameContent;
class IEventReporter;
class IHost;
class IInput;
} // namespace Tovra

namespace Tovra::Test
{
// The arrow's picture in the content folder: 40 by 20 pixels.
inline constexpr const char* kArrowPicture = "tutorial_arrow.jpg";
inline constexpr float kArrowPictureWidth = 40.0f;
inline constexpr float kArrowPictureHeight = 20.0f;
// The arrow's hitmap beside it, 40 by 2: its upper half clear; in its lower half the tail (the picture's
// first 10 columns) and the head (its last 16) solid, the 14 columns between them clear.
inline constexpr const char* kArrowHitmap = "tutorial_arrow.bmp";

// What the tests heard, in order: "<owner> <list>" for each journal action fired, "report <event> <path>",
// "scope <label>", "end scope <label>".
std::vector<std::string>& Journal();
void Note(const std::string& line);
std::vector<std::string> JournalLines(const std::string& prefix);
// A property of map XML as content writes it.
std::string Prop(const std::string& name, const std::string& value);
// A reference to the object as a map file writes it.
std::string GuidText(const CRttiClass& object);

// Notes "<owner name> <list>" when it really fires.
class CJournalAction : public CActionLogic
{
    TV_RTTI_CLASS(CJournalAction, CActionLogic)

protected:
    bool DoFireAction() override;
};

// Launches the cut-scene that owns the list it stands in (content that replays a cut-scene at its end).
class CRestartCutsceneAction : public CActionLogic
{
    TV_RTTI_CLASS(CRestartCutsceneAction, CActionLogic)

public:
    int32_t m_Restarts = 0;

protected:
    bool DoFireAction() override;
};

// An object whose float a scenario's track moves.
class CTutorialsTarget : public CHierarchyObject
{
    TV_RTTI_CLASS(CTutorialsTarget, CHierarchyObject)

public:
    float m_Value = 0.0f;
};

struct STutorialsWorld
{
    STutorialsWorld();
    ~STutorialsWorld();
    STutorialsWorld(const STutorialsWorld&) = delete;
    STutorialsWorld& operator=(const STutorialsWorld&) = delete;

    template <class T>
    std::shared_ptr<T> Make(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr)
    {
        return std::static_pointer_cast<T>(h.m_Hierarchy->CreateObject(name, T::GetStaticTypeInfo(), parent));
    }
    std::shared_ptr<CHierarchyRoot> Root() const { return h.m_Hierarchy->GetRoot(); }
    // A journal action in the owner's list.
    void Listen(const std::shared_ptr<CHierarchyObject>& owner, const std::string& list);
    // A widget of that size at that absolute position.
    std::shared_ptr<CWidget> MakeWidget(const std::string& name, const vec2& position, const vec2& size,
                                        const std::shared_ptr<CHierarchyObject>& parent = nullptr);
    // A scenario under the parent whose one track moves a target's "Value" from 0 to 1 over that many seconds.
    std::shared_ptr<CScenario> MakeScenario(const std::string& name, float seconds,
                                            const std::shared_ptr<CHierarchyObject>& parent = nullptr);
    // Whether the active-widget filter lets the widget take input now.
    bool Allows(const CWidget& widget) const;
    void SetTutorialsEnabled(bool enabled);
    bool AreTutorialsEnabled() const;

    SHierarchyHolder h;
    std::shared_ptr<CHierarchy> m_ProjectHierarchy;
    std::shared_ptr<CProject> m_Project;
    std::shared_ptr<CProject_GameContent> m_Content;
    std::shared_ptr<IInput> m_Input;

private:
    std::shared_ptr<IInput> m_PreviousInput;
    std::shared_ptr<IEventReporter> m_PreviousReporter;
    IHost* m_PreviousHost = nullptr;
    std::unique_ptr<IHost> m_Host;
    std::shared_ptr<CProfile> m_PreviousProfile;
    std::shared_ptr<CProfile> m_Player;
};
} // namespace Tovra::Test
