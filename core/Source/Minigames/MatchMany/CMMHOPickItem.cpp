/*
 * Runs the hidden-object goals of a match-many board. A pick item has its neighbour tiles walled
 * with obstacles, repeats that on a timer from Update, and on Destroy collects one item from the
 * active inventory and plays a flight to it. The generator gathers progress in Update and
 * OnObjectCollected; both end in TryGenerate, which asks the board for a new pick item once the
 * bar is full. The board methods at the end build the walls and supply the counts that TryGenerate
 * checks before it asks.
 */
#include "core/Source/Minigames/MatchMany/CMMHOPickItem.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/HO/CHOInstance.h"
#include "core/Source/GameObjects/HO/CHOInventory.h"
#include "core/Source/GameObjects/HO/CHOItemBase.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Core/CachedAncestor.h"
#include "core/Source/Minigames/MatchMany/CMMGem.h"
#include "core/Source/Minigames/MatchMany/CMMTile.h"
#include "core/Source/Minigames/MatchMany/CMatchManyMinigame.h"
#include "core/Source/Objects/CAction.h"
#include "core/Source/Objects/CScenario.h"
#include "core/Source/Objects/CTrack.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMMHOPickItem, 0)
TV_RTTI_IMPLEMENT(CMMHOItemGenerator, 0)

// ---- The pick item -------------------------------------------------------------------------------------

bool CMMHOPickItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMMHOPickItem;
    type->AddField(CreateField("", "Time between barricades", &C::m_TimeBetweenBarricades)) |
        FieldDescription("Time after which tile barricade will generated again. Only used if 'Barricades "
                         "regeneration' is activated in minigame.");
    type->AddField(CreateField("", MatchManyNames::kBarricadeParticleEffect, &C::m_BarricadeEffect));
    type->AddField(CreateField("", "PickUp scenario", &C::m_PickUpScenario));
    type->AddField(CreateField("", "Time to barricade", &C::m_TimeToBarricade)) | FieldFlags(kFieldReadOnly);
    return true;
}

CMMHOPickItem::CMMHOPickItem() = default;
CMMHOPickItem::~CMMHOPickItem() = default;

float CMMHOPickItem::NextBarricadeDelay() const
{
    // The draw runs from 0 up to but not including 1, so the delay grows by less than a fifth:
    // with the default 5.0 a draw of 0.5 gives 5.0 * 1.1 = 5.5. Pick items placed together thus
    // drift apart in their renewals.
    return m_TimeBetweenBarricades * (1.0f + 0.2f * MatchManyRandom01());
}

void CMMHOPickItem::StartBarricades()
{
    if (std::shared_ptr<CMatchManyMinigame> board = GetMinigame())
        board->BarricadeAround(GetTile());
    // Set even without a board or with regeneration off; Update counts it down only while the
    // board lets walls regrow.
    m_TimeToBarricade = NextBarricadeDelay();
}

void CMMHOPickItem::Update(float frameTime)
{
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    // An object without a template never renews walls here. While the board is busy or inactive
    // the timer keeps its value and goes on from there.
    if (board && board->IsGameActive() && !board->IsBusy() && GetTemplate() && board->DoBarricadesRegenerate())
    {
        m_TimeToBarricade -= frameTime;
        // A timer no longer a number is started again, or the walls would never come back.
        if (m_TimeToBarricade < 0.0f || std::isnan(m_TimeToBarricade))
        {
            m_TimeToBarricade = NextBarricadeDelay();
            board->BarricadeAround(GetTile());
            if (std::shared_ptr<CParticleEffect2D> effect = m_BarricadeEffect.lock())
            {
                effect->SetPositionAbsolute(GetPositionAbsolute());
                // Stopped first, since the effect may still be running from the last renewal.
                effect->Stop();
                effect->Play();
            }
        }
    }
    // Kept outside the condition, so that falling and destruction go on whether or not walls
    // regrow.
    CMMObject::Update(frameTime);
}

void CMMHOPickItem::Destroy(float delay)
{
    // The base call only marks the piece and starts its countdown, so the piece has not left its
    // tile yet when its position and parent are read below.
    CMMObject::Destroy(delay);
    // A second hit (a group and an explosion at once) finds no second item: one pick item, one item.
    if (m_FoundItem)
        return;
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOItemBase> item = inventory ? inventory->CollectRandomItem() : nullptr;
    // With no inventory or nothing to collect, m_FoundItem stays false and a later call may try
    // again.
    if (!item)
        return;
    m_FoundItem = true;
    const vec2 target = item->GetPositionInInventory();
    const vec2 start = GetPositionAbsolute();
    if (std::shared_ptr<CScenario> flight = m_PickUpScenario.lock())
    {
        // The start is written before the target. In a track with a single vec2 action both calls
        // reach that same action, and the target, written second, is what stays.
        SetPickUpValue(flight, start, true);
        SetPickUpValue(flight, target, false);
        flight->Play();
    }
    if (std::shared_ptr<CMatchManyMinigame> board = GetMinigame())
    {
        board->SetLastFoundItem(item);
        if (std::shared_ptr<CMMTile> tile = DynamicCast<CMMTile>(GetParent()))
            board->SetPickedItemTile(tile);
    }
}

void CMMHOPickItem::SetPickUpValue(const std::shared_ptr<CScenario>& scenario, const vec2& point, bool fromFront)
{
    std::shared_ptr<CTrack> track = scenario && scenario->GetTrackCount() > 0 ? scenario->GetTrack(0) : nullptr;
    if (!track)
        return;
    const uint32_t actions = track->GetActionCount();
    for (uint32_t i = 0; i < actions; ++i)
    {
        // The search walks from the chosen end. With three actions of which 1 and 2 are vec2, the
        // front search skips 0 and stops at 1, while the back search stops at 2. With no actions
        // the body never runs, so actions - 1 cannot wrap around.
        std::shared_ptr<CActionVec2> action = DynamicCast<CActionVec2>(track->GetAction(fromFront ? i : actions - 1 - i));
        if (!action)
            continue;
        action->SetTargetValue(point);
        action->ResetInitState();
        break;
    }
    const uint32_t keys = track->GetKeyCount();
    // Keys are tried from the same end until one accepts the point; a refused key is passed over.
    for (uint32_t i = 0; i < keys; ++i)
    {
        if (track->SetKeyVec2(fromFront ? i : keys - 1 - i, point))
            break;
    }
}

// ---- The item generator --------------------------------------------------------------------------------

bool CMMHOItemGenerator::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMMHOItemGenerator;
    type->AddField(CreateField("", "Number to generate", &C::m_NumberToGenerate));
    type->AddField(CreateField("", "Autofill scale", &C::m_AutofillScale));
    type->AddField(CreateField("", "OnFull scenario", &C::m_OnFullScenario));
    type->AddField(CreateField("", "Progress scenario", &C::m_ProgressScenario));
    type->AddField(CreateField("", "Emptying scenario", &C::m_EmptyingScenario));
    type->AddField(CreateField("", "Collected objects (progress)", &C::m_Progress)) | FieldFlags(kFieldReadOnly);
    return true;
}

CMMHOItemGenerator::CMMHOItemGenerator() = default;
CMMHOItemGenerator::~CMMHOItemGenerator() = default;

std::shared_ptr<CMatchManyMinigame> CMMHOItemGenerator::GetMinigame() const
{
    // The weak m_Minigame serves as the cache and is mutable so that this const getter can fill it
    // without owning the board.
    return FindCachedAncestor<CMatchManyMinigame>(*this, m_Minigame);
}

void CMMHOItemGenerator::TryGenerate()
{
    // A progress below the start or no longer a number would never reach the mark again; one past it is full.
    if (std::isnan(m_Progress) || m_Progress < 0.0f)
        m_Progress = 0.0f;
    // A mark of 0 or less is always reached: the bar stands full rather than divide by it.
    const bool noMark = m_NumberToGenerate <= 0;
    const float mark = static_cast<float>(m_NumberToGenerate);
    if (noMark || m_Progress >= mark)
    {
        std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
        // The piece knocked off the new item's tile leaves through the board and counts as collected: while
        // the board places the item, that count fills the bar but produces nothing, or each knock-off would
        // place another item and knock another piece off without end.
        if (!m_Generating && board && board->GetRemainingHOItemCount() > board->CountHOPickItems() &&
            board->CanAddHOPickItem())
        {
            // Emptied before the board is called, so that a piece knocked off during the placing
            // counts towards the next item: with a mark of 500 the bar then goes on from 1.
            m_Progress = 0.0f;
            m_Generating = true;
            board->GenerateHOItem();
            m_Generating = false;
            if (std::shared_ptr<CScenario> full = m_OnFullScenario.lock())
                full->Play();
            if (std::shared_ptr<CScenario> emptying = m_EmptyingScenario.lock())
                emptying->Play();
        }
        else
        {
            // Nothing can be placed now, so the surplus is dropped and the bar waits full: 503 of
            // 500 becomes 500, and the next call tries again.
            m_Progress = noMark ? 0.0f : mark;
        }
    }
    const float fraction = noMark ? 1.0f : m_Progress / mark;
    if (fraction != GetValue())
        SetValue(fraction);
    std::shared_ptr<CScenario> progress = m_ProgressScenario.lock();
    std::shared_ptr<CScenario> emptying = m_EmptyingScenario.lock();
    // The progress scenario is not played but set to a moment: 125 of 500 gives 0.25, which in a
    // scenario of length 2 is time 0.5. It is left alone while the emptying scenario plays.
    if (progress && (!emptying || !emptying->IsPlaying()))
        progress->SetTime(progress->GetDuration() * fraction);
}

void CMMHOItemGenerator::OnObjectCollected(const std::shared_ptr<CMMObject>&)
{
    m_Progress += 1.0f;
    TryGenerate();
}

void CMMHOItemGenerator::ResetProgress()
{
    // No scenario is touched here; the progress scenario follows at the next TryGenerate.
    m_Progress = 0.0f;
    if (GetValue() != 0.0f)
        SetValue(0.0f);
}

void CMMHOItemGenerator::Update(float frameTime)
{
    CProgressBar::Update(frameTime);
    // Filling by time rests while the board is inactive or busy, but OnObjectCollected still
    // counts then. With the default scale 2.0 and mark 500, time alone fills an empty bar in 250
    // units of frameTime.
    std::shared_ptr<CMatchManyMinigame> board = GetMinigame();
    if (!board || !board->IsGameActive() || board->IsBusy())
        return;
    // An autofill no longer a number adds nothing rather than spoil the saved progress.
    const float step = m_AutofillScale * frameTime;
    if (!std::isnan(step))
        m_Progress += step;
    TryGenerate();
}

// ---- The board's side: walls, counts and the generator it feeds ----------------------------------------

void CMatchManyMinigame::BarricadeAround(const std::shared_ptr<CMMTile>& tile)
{
    if (m_DisableBarricades)
        return;
    const SMatchManyCell cell = FindCell(tile.get());
    std::shared_ptr<CHierarchyObject> obstacles = m_Obstacles.lock();
    if (!cell.IsValid() || !obstacles)
        return;
    // Eight slots are enough: the loops below visit a block of 3 by 3 cells and skip the middle
    // one.
    std::shared_ptr<CMMTile> candidates[8];
    size_t count = 0;
    for (int32_t x = cell.column - 1; x <= cell.column + 1; ++x)
    {
        for (int32_t y = cell.row - 1; y <= cell.row + 1; ++y)
        {
            if (x == cell.column && y == cell.row)
                continue;
            std::shared_ptr<CMMTile> around = GetTileAt(x, y);
            if (!around || around->IsHole())
                continue;
            std::shared_ptr<CMMObject> object = around->GetObject();
            if (object && object->GetTypeInfo().get() == CMMObstacle::GetStaticTypeInfoPtr())
                continue;
            // Reached for a tile that exists, is no hole and does not already hold a plain
            // obstacle, so standing walls are kept as they are. The type test is exact: an object
            // of a class derived from CMMObstacle is cleared and replaced.
            candidates[count++] = std::move(around);
        }
    }
    for (size_t i = 0; i < count; ++i)
        candidates[i]->Clear();
    std::vector<std::shared_ptr<CMMObstacle>> templates;
    CollectDescendants<CMMObstacle>(obstacles, templates);
    if (templates.empty())
        return;
    for (size_t i = 0; i < count; ++i)
        candidates[i]->PlaceBarricade(templates.front());
}

int32_t CMatchManyMinigame::CountHOPickItems() const
{
    int32_t count = 0;
    // Only the generation points are searched, and the list must hold no empty pointer, for each
    // tile is used unchecked.
    for (const std::shared_ptr<CMMTile>& tile : m_HOGenerationPoints)
    {
        std::shared_ptr<CMMObject> object = tile->GetObject();
        if (object && object->GetTypeInfo().get() == CMMHOPickItem::GetStaticTypeInfoPtr())
            ++count;
    }
    return count;
}

int32_t CMatchManyMinigame::GetRemainingHOItemCount() const
{
    std::shared_ptr<CHOInventory> inventory = CHOInventory::GetActiveInventory();
    std::shared_ptr<CHOInstance> scene = inventory ? inventory->GetHoInstance() : nullptr;
    // Without a scene the answer is 0, which can never exceed the pick item count, so TryGenerate
    // places nothing.
    return scene ? scene->GetProgressCount() : 0;
}

bool CMatchManyMinigame::CanAddHOPickItem() const
{
    // A maximum below 1 means no limit; with a maximum of 2, one standing item allows another and
    // two do not.
    return m_MaxHOPickItems < 1 || CountHOPickItems() < m_MaxHOPickItems;
}

void CMatchManyMinigame::FindItemGenerator()
{
    std::vector<std::shared_ptr<CMMHOItemGenerator>> generators;
    CollectDescendants<CMMHOItemGenerator>(this, generators);
    // The first generator found is the one fed; when there is none, m_ItemGenerator keeps its
    // value.
    if (!generators.empty())
        m_ItemGenerator = generators.front();
}

void CMatchManyMinigame::ResetItemGenerator()
{
    if (m_ItemGenerator)
        m_ItemGenerator->ResetProgress();
}
} // namespace Tovra
