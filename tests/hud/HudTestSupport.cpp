/*
 * Implements the shared set-up of the HUD tests: objects that swap a service for a test double and
 * put the old one back when they go, and a journal of fired triggers. A recorder object is
 * connected to each trigger of interest and writes one line to the journal when it fires. The
 * journal and the services are common to the whole program, so helpers of one kind must be
 * destroyed in the reverse order of their making.
 */
#include "tests/hud/HudTestSupport.h"

#include <gtest/gtest.h>

#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The variable exists so that its initialiser runs the call before main starts the tests.
const auto* const g_HudEnvironment = AddGameEnvironment();
} // namespace

// Appends "<owner>.<its own name>" when the trigger it is connected to fires.
class CHudTriggerRecorder : public CHierarchyObject
{
    TV_RTTI_CLASS(CHudTriggerRecorder, CHierarchyObject)

public:
    // The recorder bears the name of its trigger, so a comment named Minor yields
    // "Minor.OnShowComment".
    void Record() { HudJournal().push_back(m_Owner + "." + GetName()); }
    std::string m_Owner;
};
TV_RTTI_IMPLEMENT(CHudTriggerRecorder, 0)
bool CHudTriggerRecorder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Record", &CHudTriggerRecorder::Record));
    return true;
}

std::vector<std::string>& HudJournal()
{
    // Built at the first call, so it is ready whichever file asks first.
    static std::vector<std::string> s_Journal;
    return s_Journal;
}

SHudHierarchy::SHudHierarchy(bool editor) : SHierarchyHolder(editor)
{
    m_Hierarchy->SetProject(m_Project);
    // A new hierarchy empties the journal for every hierarchy, so a second one made in mid-test
    // loses the lines so far.
    HudJournal().clear();
}

void SHudHierarchy::Record(const std::shared_ptr<CHierarchyObject>& object, const std::vector<std::string>& triggers)
{
    for (const std::string& trigger : triggers)
    {
        auto recorder = Make<CHudTriggerRecorder>(trigger);
        recorder->m_Owner = object->GetName();
        EXPECT_TRUE(object->ConnectTriggerTo(trigger, recorder.get(), "Record")) << trigger;
    }
}

void SetHudReference(CRttiClass& owner, const std::string& field, const CRttiClass& target)
{
    EditFieldText(owner, field, GuidToString(target.GetGuid()));
}

SHudInput::SHudInput()
    : m_Input(SceneServices().m_Input), m_Source(std::make_shared<CManualInputSource>(INPUT_DEVICE_MOUSE))
{
    if (m_Input)
    {
        // The old source must be read before it is replaced, or the destructor would have nothing
        // to put back.
        m_Previous = m_Input->GetLowLevelSource();
        m_Input->SetLowLevelSource(m_Source);
    }
}

SHudInput::~SHudInput()
{
    if (m_Input)
        m_Input->SetLowLevelSource(m_Previous);
}

SRecordedSounds::SRecordedSounds() : m_Previous(SoundServices().m_SoundManager)
{
    SoundServices().m_SoundManager = m_Manager;
}

SRecordedSounds::~SRecordedSounds()
{
    SoundServices().m_SoundManager = m_Previous;
}
} // namespace Tovra::Test
