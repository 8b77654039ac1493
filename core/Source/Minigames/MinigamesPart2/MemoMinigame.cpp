/*
 * Deals a find-the-pairs card game and runs its turns. Starting replaces shuffled placeholders
 * under the objects root with copies of a piece template, two per face, unless dealt pieces are
 * already there. A click leads to ObjectSelected; the second pick's turn-up animation calls
 * CheckSelected when it ends, which either collects the pair or turns both pieces back down. The
 * two selected references are the state of the turn: while both are set, further clicks are
 * refused. Collected pairs send effect copies flying, and Update destroys those once their time is
 * up.
 */
#include "core/Source/Minigames/MinigamesPart2/MemoMinigame.h"

#include <cstdio>
#include <vector>
#include "core/Source/Base/NiloRandom.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/HierarchyAndObjects/CreateChildObject.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "core/Source/Widgets/CPanel.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMemoMGPiece, 0)
TV_RTTI_IMPLEMENT(CMemoMinigame, 0)

namespace
{
// Content has to match these names: the two scenarios and the face panel are looked up by name
// among a piece's children. The function names serve both to register the methods and to connect
// triggers to them, so both uses must stay the same.
const char* const kMemoSelectScenario = "Select";
const char* const kMemoEndScenario = "End";
const char* const kMemoFaceChild = "GFX";
const char* const kMemoSelectedFunction = "ObjectSelected";
const char* const kMemoCheckFunction = "CheckSelected";
const char* const kMemoCollectFunction = "DoCollectEffect";
const char* const kMemoPairEvent = "OnPairCollected";
constexpr CStaticFieldText kMemoSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// Looks through the direct children and takes the first scenario with that name. A null piece or
// no match gives null, which callers treat as a piece without that animation.
std::shared_ptr<CScenario> FindPieceScenario(const std::shared_ptr<CHierarchyObject>& piece, const std::string& name)
{
    if (!piece)
        return nullptr;
    for (uint32_t i = 0; i < piece->GetChildCount(); ++i)
    {
        std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(piece->GetChild(i));
        if (scenario && scenario->GetName() == name)
            return scenario;
    }
    return nullptr;
}

// The Select scenario is reused for turning up and down, so a check connected in an earlier turn
// would still fire at its next end. Null is accepted, so the result of PlayPieceScenario can be
// passed straight in.
void ForgetScenarioEnd(const std::shared_ptr<CScenario>& scenario)
{
    if (scenario)
        scenario->RemoveTrigger(CScenario::GetOnEndTrigger());
}
} // namespace

bool CMemoMGPiece::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Tag", &CMemoMGPiece::m_Tag)) | FieldDescription("Tag");
    return true;
}

bool CMemoMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMemoMinigame;
    type->AddField(CreateField("", "Objects Root", &C::m_ObjectsRoot));
    type->AddField(CreateField("", "Piece Template", &C::m_PieceTemplate));
    type->AddField(CreateVectorField("", "Textures", &C::m_Textures)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kImageFileFilter);
    type->AddField(CreateField("", "Select Sound", &C::m_SelectSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kMemoSoundFilter);
    type->AddField(CreateField("", "Proper Select Sound", &C::m_ProperSelectSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kMemoSoundFilter);
    type->AddField(CreateField("", "Wrong Select Sound", &C::m_WrongSelectSound)) | FieldFlags(kFieldFileName) |
        FieldFileFilter(kMemoSoundFilter);
    // A reference to the effect object, not its file: the editor picks it in the scene.
    type->AddField(CreateField("", "Collect Effect", &C::m_CollectEffect));
    type->AddField(CreateField("", "Flight Destination Object", &C::m_FlightDestination));
    type->AddField(SetFieldFlags(CreateField("", "Pairs", &C::m_Pairs), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Selected 1", &C::m_Selected1), kFieldReadOnly));
    type->AddField(SetFieldFlags(CreateField("", "Selected 2", &C::m_Selected2), kFieldReadOnly));
    // Triggers reach these three methods by their registered names, so ConnectPiece,
    // ObjectSelected and CheckSelected depend on these entries.
    type->AddFunction(CreateFunction(kMemoSelectedFunction, &C::ObjectSelected));
    type->AddFunction(CreateFunction(kMemoCheckFunction, &C::CheckSelected));
    type->AddFunction(CreateFunction(kMemoCollectFunction, &C::DoCollectEffect));
    // The event field and the trigger share one name; CheckSelected fires both the trigger and the
    // actions under it for each collected pair.
    type->AddField(SetFieldFlags(CreateField("Events", kMemoPairEvent), kFieldCustom)) |
        FieldDropDownFactory(&ActionClassDropDown);
    type->AddTrigger(CreateTriggerDef(kMemoPairEvent));
    return true;
}

std::shared_ptr<CScenario> CMemoMinigame::PlayPieceScenario(const std::shared_ptr<CHierarchyObject>& piece,
                                                            const std::string& name, bool backward)
{
    std::shared_ptr<CScenario> scenario = FindPieceScenario(piece, name);
    if (!scenario)
        return nullptr;
    // Stopped first, so a scenario that is still running starts afresh in the requested direction.
    scenario->Stop();
    if (backward)
        scenario->PlayBackward();
    else
        scenario->PlayForward();
    return scenario;
}

bool CMemoMinigame::IsPieceScenarioPlaying(const std::shared_ptr<CHierarchyObject>& piece, const std::string& name)
{
    const std::shared_ptr<CScenario> scenario = FindPieceScenario(piece, name);
    return scenario && scenario->IsPlaying();
}

// ---- Dealing -----------------------------------------------------------------------------------------------

void CMemoMinigame::ConnectPiece(const std::shared_ptr<CMemoMGPiece>& piece)
{
    // Pieces are gathered on initialization and again on start, so the same piece can come through
    // here more than once; a second connection would report one click twice.
    piece->ConnectUniqueTriggerTo("OnClick", this, kMemoSelectedFunction);
    piece->SetNoInput(false);
    m_Pieces.push_back(piece);
}

// Rebuilds the piece list from the objects root and hooks up the clicks again. Clearing first
// keeps repeated calls from listing a piece twice. The pair count is left as it is, and without a
// root the list simply ends up empty.
void CMemoMinigame::GatherDealtPieces()
{
    m_Pieces.clear();
    const std::shared_ptr<CHierarchyObject> root = m_ObjectsRoot.lock();
    const std::shared_ptr<CMemoMGPiece> pieceTemplate = m_PieceTemplate.lock();
    if (!root)
        return;
    std::vector<std::shared_ptr<CWidget>> widgets;
    CWidget::GetChildWidgets(root, widgets);
    for (const std::shared_ptr<CWidget>& widget : widgets)
    {
        std::shared_ptr<CMemoMGPiece> piece = DynamicCast<CMemoMGPiece>(widget);
        // The template may sit under the same root, but it is the source for copies and must not
        // be counted as a dealt card.
        if (piece && piece != pieceTemplate && widget != root)
        {
            // A collected piece stays turned up.
            piece->SetFaceUp(piece->IsCollected());
            ConnectPiece(piece);
        }
    }
}

void CMemoMinigame::InitializeGame()
{
    // After a load the dealt pieces are the saved ones: the list is theirs, whether or not a start follows.
    GatherDealtPieces();
}

void CMemoMinigame::StartGame()
{
    const std::shared_ptr<CHierarchyObject> root = m_ObjectsRoot.lock();
    const std::shared_ptr<CMemoMGPiece> pieceTemplate = m_PieceTemplate.lock();
    // The texture check also protects Deal, which takes a remainder by the number of textures.
    if (!root || !pieceTemplate || m_Textures.empty())
        return;
    // A memo dealt already (launched again after a pause, or a saved game) keeps its pieces: they are
    // gathered and heard again, and placeholders would be the dealt pieces themselves.
    GatherDealtPieces();
    if (!m_Pieces.empty())
        return;
    Deal(root, pieceTemplate);
}

void CMemoMinigame::Deal(const std::shared_ptr<CHierarchyObject>& root,
                         const std::shared_ptr<CMemoMGPiece>& pieceTemplate)
{
    std::vector<std::shared_ptr<CWidget>> remaining;
    CWidget::GetChildWidgets(root, remaining);
    // Neither the root nor a template kept among the placeholders is a card's place.
    std::erase_if(remaining, [&](const std::shared_ptr<CWidget>& widget)
                  { return widget == root || widget == pieceTemplate; });
    std::vector<std::shared_ptr<CWidget>> shuffled;
    shuffled.reserve(remaining.size());
    while (!remaining.empty())
    {
        // Draws one leftover placeholder at random and removes it, so each appears exactly once in
        // the shuffled order. With 5 left and a random value of 13, r is 3.
        const size_t r = static_cast<size_t>(NiloRand()) % remaining.size();
        shuffled.push_back(remaining[r]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(r));
    }
    // Rounds down to an even number, as cards come in twos: 7 placeholders give n = 6 and 3 pairs,
    // and the last one in the shuffled order stays where it is.
    const size_t n = shuffled.size() / 2 * 2;
    m_Pairs = static_cast<int32_t>(n / 2);
    CHierarchy* hierarchy = GetHierarchyPtr();
    size_t kind = 0;
    for (size_t i = 0; i < n; ++i)
    {
        // Neighbours in the shuffled order share a kind, and kinds repeat when there are more
        // pairs than textures. With 3 textures, i = 4 and 5 get kind 2, while i = 6 and 7 get kind
        // 0 again; four pieces then carry the same tag and any two of them match.
        if (i % 2 == 0)
            kind = (i / 2) % m_Textures.size();
        const std::shared_ptr<CWidget>& placeholder = shuffled[i];
        // Read before the placeholder is destroyed, since the new piece takes over its name and
        // place.
        const std::string name = placeholder->GetName();
        const vec2 position = placeholder->GetPosition();
        const float rotation = placeholder->GetRotation();
        if (hierarchy != nullptr)
            hierarchy->DestroyObject(placeholder);
        std::shared_ptr<CMemoMGPiece> piece = CreateChildObject<CMemoMGPiece>(pieceTemplate, root);
        if (!piece)
            continue;
        piece->SetName(name);
        piece->SetRotation(rotation);
        piece->SetPosition(position);
        ConnectPiece(piece);
        // A template without this child panel still deals playable pieces, but they keep the
        // template's look.
        if (std::shared_ptr<CPanel> face = DynamicCast<CPanel>(piece->FindChild(kMemoFaceChild)))
            face->SetTexture(m_Textures[kind]);
        // The tag is what CheckSelected compares, so both pieces of a kind need the same text,
        // such as "Type 2". The buffer has room for the largest 64-bit number.
        char tag[32];
        std::snprintf(tag, sizeof(tag), "Type %zu", kind);
        piece->SetTag(tag);
    }
}

// ---- A turn --------------------------------------------------------------------------------------------------

void CMemoMinigame::ObjectSelected(const SEventCallInfo& info)
{
    // With both picks set, the pair is still waiting for its check, and a third click must not
    // replace either of them.
    if (!IsInteractive() || (m_Selected1.lock() && m_Selected2.lock()))
        return;
    const std::shared_ptr<CMemoMGPiece> piece = DynamicCast<CMemoMGPiece>(info.m_Sender);
    // The first pick cannot be paired with itself, and a piece still turning back down cannot be
    // picked until that animation ends. The first pick may still be turning up when a different
    // piece is clicked.
    if (!piece || piece->IsCollected() || piece == m_Selected1.lock() ||
        IsPieceScenarioPlaying(piece, kMemoSelectScenario))
        return;
    if (!m_SelectSound.empty())
        PlayGameSound(m_SelectSound);
    if (!m_Selected1.lock())
    {
        m_Selected1 = reference_ptr<CMemoMGPiece>(piece);
        ForgetScenarioEnd(PlayPieceScenario(piece, kMemoSelectScenario, false));
        piece->SetFaceUp(true);
        TV_LOG_INFO(1, "Selected first : %s", piece->GetName().c_str());
        return;
    }
    m_Selected2 = reference_ptr<CMemoMGPiece>(piece);
    TV_LOG_INFO(1, "Selected second : %s", piece->GetName().c_str());
    piece->SetFaceUp(true);
    if (std::shared_ptr<CScenario> turn = PlayPieceScenario(piece, kMemoSelectScenario, false))
    {
        // Old connections go before the new one is made, so one end of the animation brings one
        // check.
        ForgetScenarioEnd(turn);
        turn->ConnectTriggerTo(CScenario::GetOnEndTrigger(), this, kMemoCheckFunction);
    }
    else
        CheckSelected();
}

// Judges the two picks, called by the end of the second piece's turn or directly by
// ObjectSelected. A call without two picks does nothing.
void CMemoMinigame::CheckSelected()
{
    const std::shared_ptr<CMemoMGPiece> first = m_Selected1.lock();
    const std::shared_ptr<CMemoMGPiece> second = m_Selected2.lock();
    if (!first || !second)
        return;
    // The turn is over before anything the pair's events run can start another.
    m_Selected1.Reset();
    m_Selected2.Reset();
    if (first->GetTag() == second->GetTag())
    {
        // Cleared only after the comparison, and on both pieces, so neither keeps its kind once
        // the pair is collected.
        first->SetTag(std::string());
        second->SetTag(std::string());
        for (const std::shared_ptr<CMemoMGPiece>& piece : {first, second})
        {
            if (std::shared_ptr<CScenario> end = PlayPieceScenario(piece, kMemoEndScenario, false))
            {
                ForgetScenarioEnd(end);
                // Each piece has its own End scenario, so a pair can send off two collect effects.
                // A piece without that scenario is still collected, just without a flight.
                end->ConnectUniqueTriggerTo(CScenario::GetOnEndTrigger(), this, kMemoCollectFunction);
            }
        }
        // Counted down before the events fire, so whatever they run sees the number of pairs still
        // open. The game finishes after the last pair's events, without waiting for the End
        // scenarios.
        --m_Pairs;
        TV_LOG_INFO(1, "PAIR");
        if (!m_ProperSelectSound.empty())
            PlayGameSound(m_ProperSelectSound);
        FireTrigger(kMemoPairEvent);
        FireActions(kMemoPairEvent);
        if (m_Pairs < 1)
            FinishGame();
        return;
    }
    TurnDown(first, false);
    TurnDown(second, false);
    TV_LOG_INFO(1, "FAIL");
    if (!m_WrongSelectSound.empty())
        PlayGameSound(m_WrongSelectSound);
}

void CMemoMinigame::TurnDown(const std::shared_ptr<CMemoMGPiece>& piece, bool atOnce)
{
    if (!piece)
        return;
    std::shared_ptr<CScenario> turn = PlayPieceScenario(piece, kMemoSelectScenario, true);
    if (!turn)
        return;
    // The second pick's scenario still has the check connected. Left there, the end of the
    // backward run could judge the next pair before its second piece has finished turning up.
    ForgetScenarioEnd(turn);
    piece->SetFaceUp(false);
    // Jumps to the end of the backward run instead of showing it, as LeaveLocation needs. The
    // check is already disconnected by then.
    if (atOnce)
        turn->FastForward();
}

void CMemoMinigame::DoCollectEffect(const SEventCallInfo& info)
{
    // The sender is the End scenario that finished, and its parent is the piece the effect starts
    // from. If the effect or the destination is not set, nothing flies and the game goes on.
    const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(info.m_Sender);
    const std::shared_ptr<CHierarchyObject2D> piece =
        scenario ? DynamicCast<CHierarchyObject2D>(scenario->GetParent()) : nullptr;
    const std::shared_ptr<CHierarchyObject2D> effect = m_CollectEffect.lock();
    const std::shared_ptr<CHierarchyObject2D> destination = m_FlightDestination.lock();
    if (!piece || !effect || !destination)
        return;
    std::shared_ptr<CHierarchyObject2D> copy =
        CreateChildObject<CHierarchyObject2D>(effect, GetSelfAs<CHierarchyObject>());
    if (!copy)
        return;
    copy->StartFlight(piece->GetPositionAbsolute(), destination->GetPositionAbsolute(), kCollectFlightSeconds, true,
                      0, std::make_shared<CObject2DSinFlight>(kCollectFlightAmplitude, 1));
    // The copy belongs to the minigame, not to the piece, and is queued here so that Update
    // destroys it after its lifetime.
    m_Removals.push_back({kCollectEffectLifetime, copy});
}

// ---- Frames, leaving, skip -----------------------------------------------------------------------------------

void CMemoMinigame::Update(float frameTime)
{
    CBaseMinigame::Update(frameTime);
    for (size_t i = 0; i < m_Removals.size();)
    {
        m_Removals[i].m_SecondsLeft -= frameTime;
        if (m_Removals[i].m_SecondsLeft > 0.0f)
        {
            ++i;
            continue;
        }
        // The entry is taken out of the list before the object is destroyed, with a local pointer
        // holding it until then. The index stays put because the next entry moves into this
        // position.
        const std::shared_ptr<CHierarchyObject> object = std::move(m_Removals[i].m_Object);
        m_Removals.erase(m_Removals.begin() + static_cast<std::ptrdiff_t>(i));
        if (CHierarchy* hierarchy = GetHierarchyPtr(); hierarchy != nullptr && object)
            hierarchy->DestroyObject(object);
    }
}

void CMemoMinigame::LeaveLocation()
{
    // An unfinished turn is undone before leaving. GatherDealtPieces later resets only the face-up
    // flag, so a piece left showing its face would no longer agree with it. Having no pick is
    // fine, as TurnDown ignores null.
    TurnDown(m_Selected1.lock(), true);
    m_Selected1.Reset();
    TurnDown(m_Selected2.lock(), true);
    m_Selected2.Reset();
    CBaseMinigame::LeaveLocation();
}

// Turns up the pieces still face down and finishes at once, without waiting for the animations.
// Tags and the pair count are not touched, and no pair events fire.
void CMemoMinigame::SkipGame()
{
    for (const std::shared_ptr<CMemoMGPiece>& piece : m_Pieces)
    {
        if (!piece->IsFaceUp())
        {
            PlayPieceScenario(piece, kMemoSelectScenario, false);
            piece->SetFaceUp(true);
        }
    }
    FinishGame();
}

void CMemoMinigame::ResetGame()
{
    TV_LOG_ERROR(1, "Not implemented");
}
} // namespace Tovra
