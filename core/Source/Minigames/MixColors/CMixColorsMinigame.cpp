/*
 * Runs the colour-mixing game as a whole: it serves the named colours and the timing options,
 * finds the pieces among its descendants and decides when a stage and the game end. Loading lists
 * the pieces and opens them for input; starting hands each of them the game. A shared busy count
 * keeps the pieces' input off between BlockInput and the matching ReleaseInput. A stage marked as
 * finished waits for that count to reach zero, then its actions fire, the containers may be
 * cleared and the targets are checked. Skipping solves the targets and finishes directly.
 */
#include "core/Source/Minigames/MixColors/CMixColorsMinigame.h"

#include <algorithm>
#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Minigames/MixColors/CMixColorsMGObject.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/SchemaAndProperty/CDropDownList.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMixColorsMGColorDescriptor, 0)
TV_RTTI_IMPLEMENT(CMixColorsMGCompoundColor, 0)
TV_RTTI_IMPLEMENT(CMixColorsMinigame, 0)
TV_RTTI_IMPLEMENT(CMixColorsMinigameClearStateAction, 0)

namespace
{
// Filled in by RegisterMembers. The list handle gives FindColor and GetColorNames the group name
// to walk, and the three time handles let OnPropertyChange recognise its fields by number.
SFieldHandle s_MixColorListField;
SFieldHandle s_MixReturnFlightTimeField;
SFieldHandle s_MixStateAnimationTimeField;
SFieldHandle s_MixStateAnimationDelayField;

std::shared_ptr<IDropDownList> MixDescriptorClassDropDown()
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    FillClassDropDownList(list, "CMixColorsMGColorDescriptor");
    return list;
}

// NaN and negative times are no time; a time past the longest allowed is cut to it.
void MixSanitizeSeconds(float& seconds)
{
    // Written as a negated comparison because every comparison with NaN is false: NaN therefore
    // lands here and becomes 0, while a test for seconds <= 0 would let it through. Infinity takes
    // the second branch and is cut to the cap.
    if (!(seconds > 0.0f))
        seconds = 0.0f;
    else if (seconds > CMixColorsMinigame::kLongestSeconds)
        seconds = CMixColorsMinigame::kLongestSeconds;
}

// Carries the wanted name into VisitMixColor and the result out. Both pointers are borrowed and
// serve only for the one walk in FindColor.
struct SMixColorSearch
{
    const std::string* name;
    const CMixColorsMGColorDescriptor* found;
};

void VisitMixColor(CHierarchyObject& member, void* context)
{
    auto& search = *static_cast<SMixColorSearch*>(context);
    // The visitor returns nothing and so cannot stop the walk; it skips the remaining members
    // instead. With two descriptors of the same name the first one visited wins.
    if (search.found != nullptr)
        return;
    // The cast is unchecked and relies on FindColor passing the descriptor's type info to
    // VisitObjectGroup.
    const auto& descriptor = static_cast<const CMixColorsMGColorDescriptor&>(member);
    if (descriptor.GetColorName() == *search.name)
        search.found = &descriptor;
}

// Walks the tree depth first, a parent before its children, and tests the starting object too. The
// walk goes on below a match, so a piece nested under another piece is also found. Results are
// appended; the vector is not emptied first.
template <class T>
void MixCollectOfClass(const CHierarchyObject& object, std::vector<std::shared_ptr<T>>& out)
{
    if (std::shared_ptr<T> piece = DynamicCast<T>(object.GetSelfAs<CHierarchyObject>()))
        out.push_back(std::move(piece));
    for (const CHierarchyObject* child : object.GetChildren())
        MixCollectOfClass(*child, out);
}
} // namespace

// ---- Colours and rules ---------------------------------------------------------------------------------------

bool CMixColorsMGColorDescriptor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMixColorsMGColorDescriptor;
    type->AddField(CreateField("", "Name", &C::m_Name));
    type->AddField(CreateField("", "Color", &C::m_Color));
    return true;
}

bool CMixColorsMGCompoundColor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMixColorsMGCompoundColor;
    // The three names are picked from a list built for the rule's owner game, so the choices
    // follow that game's own colours.
    type->AddField(SetFieldFlags(CreateField("", "Color 1", &C::m_Color1), kFieldPickedFromList)) |
        FieldOwnerDropDownFactory(&MixColorNamesDropDown);
    type->AddField(SetFieldFlags(CreateField("", "Color 2", &C::m_Color2), kFieldPickedFromList)) |
        FieldOwnerDropDownFactory(&MixColorNamesDropDown);
    type->AddField(SetFieldFlags(CreateField("", "Output", &C::m_Output), kFieldPickedFromList)) |
        FieldOwnerDropDownFactory(&MixColorNamesDropDown);
    return true;
}

// ---- The minigame --------------------------------------------------------------------------------------------

bool CMixColorsMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMixColorsMinigame;
    s_MixColorListField.Set(type->AddField(SetFieldFlags(CreateField("", "Color List"), kFieldCustom)) |
                            FieldDropDownFactory(&MixDescriptorClassDropDown));
    s_MixReturnFlightTimeField.Set(type->AddField(CreateField("", "Return Flight Time", &C::m_ReturnFlightTime)) |
                                   FieldDescription("Time of flight after drop on incorect position"));
    s_MixStateAnimationTimeField.Set(
        type->AddField(CreateField("", "State Animation Time", &C::m_StateAnimationTime)) |
        FieldDescription("Time of state change animation"));
    s_MixStateAnimationDelayField.Set(
        type->AddField(CreateField("", "State Animation Delay", &C::m_StateAnimationDelay)) |
        FieldDescription("Delay of state change animation start"));
    type->AddField(CreateField("", "Reset After Each Stage ", &C::m_ResetAfterEachStage)) |
        FieldDescription("If set to true state of Mixer and Measure objects will be cleared after each activation "
                         "of Condition object");
    type->AddField(CreateField("", "Use Fade During Reset ", &C::m_UseFadeDuringReset));
    type->AddField(CreateField("", "Highlight FX", &C::m_HighlightFX)) |
        FieldDescription("Particle Effect used for grab highlight");
    type->AddField(CreateField("", "Use Widget Highlighter", &C::m_UseWidgetHighlighter)) |
        FieldDescription("Dragged widgets will be highlighted when dragged over an active area");
    type->AddField(SetFieldFlags(CreateField("Events", "StageFinished"), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    return true;
}

CMixColorsMinigame::~CMixColorsMinigame() = default;

void CMixColorsMinigame::SanitizeTimes()
{
    MixSanitizeSeconds(m_ReturnFlightTime);
    MixSanitizeSeconds(m_StateAnimationTime);
    MixSanitizeSeconds(m_StateAnimationDelay);
}

// Runs the clamp again when one of the three times is edited, so the range holds after load as
// well.
void CMixColorsMinigame::OnPropertyChange(const CClassField* field)
{
    CBaseMinigame::OnPropertyChange(field);
    const uint32_t number = SFieldHandle::NumberOf(field);
    if (s_MixReturnFlightTimeField.IsNumber(number) || s_MixStateAnimationTimeField.IsNumber(number) ||
        s_MixStateAnimationDelayField.IsNumber(number))
        SanitizeTimes();
}

void CMixColorsMinigame::OnLoad()
{
    CBaseMinigame::OnLoad();
    // Done before the early return below, so the times are also brought into range in the editor
    // or without a hierarchy.
    SanitizeTimes();
    if (m_pHierarchy == nullptr || IsInEditor())
        return;
    std::vector<std::shared_ptr<CMixColorsMGObject>> pieces;
    CollectPieces(pieces);
    // SetPiecesInput works from this list, while the other methods collect the pieces afresh. Its
    // entries are locked before use, so a piece destroyed later is simply passed over.
    m_Pieces.assign(pieces.begin(), pieces.end());
    // A game that is already finished when loaded keeps its list, but its pieces are not opened
    // for input.
    if (IsFinished())
        return;
    for (const std::shared_ptr<CMixColorsMGObject>& piece : pieces)
    {
        piece->SetNoInput(false);
        piece->SetHideCursorOnGrab(true);
        piece->SetMoveWithDrag(true);
        piece->SetMoveWithGrab(true);
    }
}

void CMixColorsMinigame::StartGame()
{
    CBaseMinigame::StartGame();
    std::vector<std::shared_ptr<CMixColorsMGObject>> pieces;
    CollectPieces(pieces);
    const std::shared_ptr<CMixColorsMinigame> self = GetSelfAs<CMixColorsMinigame>();
    for (const std::shared_ptr<CMixColorsMGObject>& piece : pieces)
        piece->SetMinigame(self);
}

void CMixColorsMinigame::CollectPieces(std::vector<std::shared_ptr<CMixColorsMGObject>>& pieces) const
{
    MixCollectOfClass(*this, pieces);
}

void CMixColorsMinigame::CollectConditionObjects(
    std::vector<std::shared_ptr<CMixColorsMGConditionObject>>& targets) const
{
    MixCollectOfClass(*this, targets);
}

// An unknown name, or a call before the field is registered, gives a colour with all four
// components at zero.
color CMixColorsMinigame::FindColor(const std::string& name) const
{
    const std::shared_ptr<CClassField> field = s_MixColorListField.m_Field.lock();
    if (!field)
        return color{0.0f, 0.0f, 0.0f, 0.0f};
    SMixColorSearch search{&name, nullptr};
    VisitObjectGroup(*this, field->GetName(), CMixColorsMGColorDescriptor::GetStaticTypeInfoPtr(), &VisitMixColor,
                     &search);
    return search.found != nullptr ? search.found->GetColorValue() : color{0.0f, 0.0f, 0.0f, 0.0f};
}

std::vector<std::string> CMixColorsMinigame::GetColorNames() const
{
    std::vector<std::string> names;
    const std::shared_ptr<CClassField> field = s_MixColorListField.m_Field.lock();
    if (!field)
        return names;
    VisitObjectGroup(
        *this, field->GetName(), CMixColorsMGColorDescriptor::GetStaticTypeInfoPtr(),
        [](CHierarchyObject& member, void* context)
        {
            auto& out = *static_cast<std::vector<std::string>*>(context);
            const std::string& name = static_cast<const CMixColorsMGColorDescriptor&>(member).GetColorName();
            // A repeated name is listed once, at its first place; an empty name is kept like any
            // other.
            if (std::find(out.begin(), out.end(), name) == out.end())
                out.push_back(name);
        },
        &names);
    return names;
}

std::shared_ptr<IDropDownList> MixColorNamesDropDown(CRttiClass& owner)
{
    std::shared_ptr<IDropDownList> list = CreateDropDownList(kPropertyTypeString);
    if (!list)
        return list;
    const CMixColorsMinigame* game = nullptr;
    // Climbs from the owner itself through its parents and stops at the nearest minigame. An owner
    // outside a minigame gets an empty list.
    for (CHierarchyObject* at = dynamic_cast<CHierarchyObject*>(&owner); at != nullptr && game == nullptr;
         at = at->GetParentPtr())
        game = dynamic_cast<const CMixColorsMinigame*>(at);
    if (game == nullptr)
        return list;
    for (const std::string& name : game->GetColorNames())
        list->AddStringItem(name, name);
    return list;
}

void CMixColorsMinigame::SetPiecesInput(bool on)
{
    for (const std::weak_ptr<CMixColorsMGObject>& entry : m_Pieces)
    {
        if (std::shared_ptr<CMixColorsMGObject> piece = entry.lock())
            piece->SetNoInput(!on);
    }
}

void CMixColorsMinigame::BlockInput()
{
    // Only the step from 0 to 1 turns input off, so overlapping animations can each block. With
    // two of them the count goes 0, 1, 2; the first release leaves 1 and changes nothing, the
    // second reaches 0 and opens the pieces again.
    if (m_BusyCount++ == 0)
        SetPiecesInput(false);
}

void CMixColorsMinigame::ReleaseInput()
{
    // A release without its block (a fade ended twice) must not leave the count below zero.
    if (m_BusyCount > 0)
        --m_BusyCount;
    if (m_BusyCount != 0 || IsFinished())
        return;
    // Input must come back before the stage ends: EndMarkedStage may finish the game, which turns
    // input off for good, and the opposite order would open the pieces of a finished game.
    SetPiecesInput(true);
    EndMarkedStage();
}

void CMixColorsMinigame::MarkStageFinished()
{
    // With animations still running the mark only waits here, and the last ReleaseInput ends the
    // stage. With a count of zero it ends at once.
    m_StageFinished = true;
    if (m_BusyCount == 0 && !IsFinished())
        EndMarkedStage();
}

void CMixColorsMinigame::EndMarkedStage()
{
    if (!m_StageFinished)
        return;
    FireActions("StageFinished");
    // Lowered before the containers are reset, so that a ReleaseInput reached from the reset finds
    // no mark and does not end the same stage twice.
    m_StageFinished = false;
    if (m_ResetAfterEachStage)
        ResetContainers();
    CheckSolved();
}

void CMixColorsMinigame::ResetContainers()
{
    std::vector<std::shared_ptr<CMixColorsMGObject>> pieces;
    CollectPieces(pieces);
    // Fast-forwarding skips the fade whatever the option says; otherwise the option alone decides.
    const bool immediate = (m_pHierarchy != nullptr && m_pHierarchy->IsFastForwarding()) || !m_UseFadeDuringReset;
    for (const std::shared_ptr<CMixColorsMGObject>& piece : pieces)
    {
        // Only measures and mixers are cleared; sources, cleaners and targets keep their state
        // between stages.
        if (!DynamicCast<CMixColorsMGMeasure>(piece) && !DynamicCast<CMixColorsMGColorMixer>(piece))
            continue;
        piece->ClearState();
        piece->StartStateChange(immediate);
    }
}

void CMixColorsMinigame::CheckSolved()
{
    std::vector<std::shared_ptr<CMixColorsMGConditionObject>> targets;
    CollectConditionObjects(targets);
    for (const std::shared_ptr<CMixColorsMGConditionObject>& target : targets)
    {
        // One unsolved target is enough to keep the game going. With no targets at all the loop
        // falls through and the first finished stage ends the game.
        if (!target->IsSolved())
            return;
    }
    FinishGame();
}

void CMixColorsMinigame::FinishGame()
{
    // Stays in force afterwards, because ReleaseInput returns early once the game is finished,
    // even if a fade ends later.
    SetPiecesInput(false);
    CBaseMinigame::FinishGame();
}

// Goes past the stage handling: the busy count is not consulted, and neither EndMarkedStage nor
// CheckSolved is called from here.
void CMixColorsMinigame::SkipGame()
{
    std::vector<std::shared_ptr<CMixColorsMGConditionObject>> targets;
    CollectConditionObjects(targets);
    for (const std::shared_ptr<CMixColorsMGConditionObject>& target : targets)
        target->Solve();
    FinishGame();
}

// ---- The clear-state action ----------------------------------------------------------------------------------

bool CMixColorsMinigameClearStateAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMixColorsMinigameClearStateAction;
    type->AddField(CreateField("", "Target", &C::m_Target));
    return true;
}

void CMixColorsMinigameClearStateAction::SetTarget(const std::shared_ptr<CMixColorsMGObject>& target)
{
    m_Target.Set(target);
}

// Returns false when the target is unset or already gone.
bool CMixColorsMinigameClearStateAction::DoFireAction()
{
    std::shared_ptr<CMixColorsMGObject> piece = m_Target.lock();
    if (!piece)
        return false;
    piece->ClearState();
    // Always immediate, regardless of the game's fade option. For a piece that does not override
    // StartStateChange, such as a source, this call does nothing and only ClearState counts.
    piece->StartStateChange(true);
    return true;
}
} // namespace Tovra
