/*
 * Supplies the scene that the media action tests run on. Registering the target's float and its
 * function by name lets a track drive the one and a caller invoke the other through reflection.
 * The cursor and input guard swaps two shared scene services and puts them back, so its instances
 * must be destroyed in reverse order of creation. The scenario builder links target, track and
 * keys before the length is worked out.
 */
#include "tests/actions_media/MediaTestSupport.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The player's files go to the test's own folder, as in every program of the action tests.
const auto* const g_MediaActionsEnvironment = AddGameEnvironment({.m_ScratchUserData = true});
} // namespace

TV_RTTI_IMPLEMENT(CMediaTarget, 0)

bool CMediaTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Registered with an empty group under "Value", the name MakeTimedScenario gives its track;
    // the two must stay equal.
    type->AddField(CreateField("", "Value", &CMediaTarget::m_Value));
    type->AddFunction(CreateFunctionDef("Called", &CMediaTarget::Called));
    return true;
}

SCursorAndInput::SCursorAndInput() : m_Input(IInput::Create())
{
    // The old services are saved before the overwrite, or the destructor would have nothing to put
    // back.
    m_PreviousCursor = SceneServices().m_Cursor;
    m_PreviousInput = SceneServices().m_Input;
    SceneServices().m_Cursor = m_Cursor;
    SceneServices().m_Input = m_Input;
}

SCursorAndInput::~SCursorAndInput()
{
    SceneServices().m_Cursor = m_PreviousCursor;
    SceneServices().m_Input = m_PreviousInput;
}

bool SCursorAndInput::Allows(const CWidget& widget) const
{
    return m_Input->GetWidgetsInputManager()->GetActiveWidgetsFilter()->IsWidgetAllowed(&widget);
}

std::shared_ptr<CScenario> MakeTimedScenario(SActionsHierarchy& h, const std::string& name, float seconds,
                                             const std::shared_ptr<CHierarchyObject>& parent)
{
    auto scenario = h.Make<CScenario>(name, parent);
    auto target = h.Make<CMediaTarget>(name + "_Target", parent);
    auto track = h.Make<CTrack>("Track", scenario);
    track->SetTarget(target->GetGuid());
    track->SetProperty("Value", "");
    int index = 0;
    // With seconds at 0.5 this makes Key0 at time 0 with value 0, and Key1 at time 0.5 with value
    // 1.
    for (const auto& [time, value] : {std::pair{0.0f, 0.0f}, std::pair{seconds, 1.0f}})
    {
        auto key = h.Make<CKeyFloat>("Key" + std::to_string(index++), track);
        EditFieldText(*key, "Time Offset", std::to_string(time));
        EditFieldText(*key, "Position", std::to_string(value));
    }
    // Comes after the keys, since the length depends on their time offsets.
    scenario->UpdateDuration();
    return scenario;
}
} // namespace Tovra::Test
