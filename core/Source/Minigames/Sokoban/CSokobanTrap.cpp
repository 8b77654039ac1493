/*
 * Lets a piece threaten the cells of a text-drawn field and strike along its row or column. The
 * layout becomes offsets from the pivot, and IsInRange tests a grid position against them and
 * against blockers in between. An attack keeps a fixed order: NotifyOnTriggerBegin arms the trap
 * with a cell, NotifyOnAttackBegin seeks a victim on the line towards it, and Hit closes the
 * attack and disarms. When LaunchEffect gets an effect copy flying, Hit waits for
 * OnAttactEffectFlightEnd; otherwise it runs at once. m_Armed, m_ArmedCell, m_Victim and m_Flights
 * carry the sequence from one call to the next.
 */
#include "core/Source/Minigames/Sokoban/CSokobanTrap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Include/RTTI/ClassFieldImpl.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/TriggerDefImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/ClassDropDowns.h"
#include "core/Source/Minigames/Core/MinigameLayoutText.h"
#include "core/Source/Minigames/Sokoban/CSokobanBoard.h"
#include "core/Source/Objects/CObject2DFlight.h"
#include "core/Source/Particles/CParticleEffect2D.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/SEventCallInfo.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CSokobanTrap, 0)

namespace
{
constexpr const char* kDefaultTrapLayout =
    "; Example trap:\\n\\n   X\\n  XOX\\n   X\\n\\n; Legend:\\n;   O - Pivot\\n;   X - Influence field\\n;\\n"
    "; Use ; at the beginning of the line for comments.\\n;\\n; Pivot is used to express position of the "
    "trap.\\n;\\n";
constexpr const char* kTrapEvents[] = {"OnTriggerBegin", "OnTriggerEnd", "OnAttackBegin", "OnAttackEnd",
                                       "OnScarePlayer"};
// Serves both the registration and the connection made in LaunchEffect, so the spelling must stay
// the same in both or a finished flight would not reach the trap.
constexpr const char* kFlightEndFunction = "OnAttactEffectFlightEnd";

SFieldHandle s_TrapLayoutField;

bool Contains(const CSokobanObject::Shape& shape, const SSokobanCoords& offset)
{
    return std::find(shape.begin(), shape.end(), offset) != shape.end();
}

bool IsSpacesOnly(const std::string& line)
{
    return line.find_first_not_of(' ') == std::string::npos;
}
} // namespace

bool CSokobanTrap::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CSokobanTrap;
    // The handle is kept so that OnPropertyChange can tell an edit of this field from the others.
    s_TrapLayoutField.Set(type->AddField(CreateField("", "Trap Layout", &C::m_TrapLayout)) |
                          FieldDescription("Layout of the trap."));
    type->AddField(CreateField("", "Attack Particle Effect", &C::m_AttackEffect)) |
        FieldDescription("Particle effect played while attacking.");
    type->AddField(CreateField("", "Attack Speed", &C::m_AttackSpeed)) | FieldDescription("Speed of attack in cells/s.");
    for (const char* event : kTrapEvents)
        type->AddField(SetFieldFlags(CreateField("Events", event), kFieldCustom)) |
            FieldDropDownFactory(&ActionClassDropDown);
    type->AddFunction(CreateFunction(kFlightEndFunction, &C::OnAttactEffectFlightEnd));
    for (const char* event : kTrapEvents)
        type->AddTrigger(CreateTriggerDef(event));
    return true;
}

CSokobanTrap::CSokobanTrap() : m_TrapLayout(kDefaultTrapLayout) {}

void CSokobanTrap::SetAttackEffect(const std::shared_ptr<CParticleEffect2D>& effect)
{
    m_AttackEffect.Set(effect);
}

bool CSokobanTrap::ParseInfluence(const std::string& layout, Shape& influence) const
{
    std::vector<std::string> lines;
    SplitLayoutLines(layout, lines);
    // Kept lines lose their comments, blanks and lines of spaces; the rest are numbered among themselves.
    std::erase_if(lines, [](const std::string& line) { return line.empty() || line[0] == ';' || IsSpacesOnly(line); });
    bool pivotFound = false;
    SSokobanCoords pivot;
    for (size_t row = 0; row < lines.size(); ++row)
    {
        // Only the first 'O' of a line is looked at: a second one on the same line becomes an
        // ordinary cell, while one on another line is an error.
        const size_t column = lines[row].find('O');
        if (column == std::string::npos)
            continue;
        if (pivotFound)
        {
            TV_LOG_ERROR(1, "Failed to parse slider block %s. Two or more pivots are defined.", GetPath().c_str());
            return false;
        }
        pivotFound = true;
        pivot = {static_cast<int32_t>(column), static_cast<int32_t>(row)};
    }
    if (!pivotFound)
    {
        TV_LOG_ERROR(1, "Failed to parse slider block %s. Pivot is not defined.", GetPath().c_str());
        return false;
    }
    influence.clear();
    for (size_t row = 0; row < lines.size(); ++row)
    {
        const std::string& line = lines[row];
        const size_t first = line.find_first_not_of(' ');
        const size_t last = line.find_last_not_of(' ');
        // Spaces are skipped only at the two ends, so a gap inside a row such as "X X" is
        // rejected. The kept lines have at least one other character, so first and last are valid.
        for (size_t column = first; column <= last; ++column)
        {
            const char c = line[column];
            if (c != 'X' && c != 'O')
            {
                TV_LOG_ERROR(1, "Failed to parse slider block %s. '%c' is not valid piece type.", GetPath().c_str(), c);
                return false;
            }
            // In the default layout the pivot is at column 3, row 1 of the kept lines, so the top
            // X at column 3, row 0 gives (0, -1). The pivot itself is stored as (0, 0).
            influence.push_back({static_cast<int32_t>(column) - pivot.x, static_cast<int32_t>(row) - pivot.y});
        }
    }
    return true;
}

void CSokobanTrap::ReparseInfluence()
{
    // A bad character is found after some cells were already stored, so a failed parse must be
    // emptied here or the trap would threaten half a field.
    if (!ParseInfluence(m_TrapLayout, m_Influence))
        m_Influence.clear();
}

void CSokobanTrap::InitShape()
{
    m_ShapeParsed = true;
    ParseShape(m_ObjectLayout, m_Shape);
    m_Coords = GetInitialCoords();
    // The cell is set before the trap registers, and the reset is asked for last, when the field
    // is parsed as well.
    AttachToBoard();
    ReparseInfluence();
    RequestBoardReset();
}

void CSokobanTrap::OnPropertyChange(const CClassField* field)
{
    CSokobanObject::OnPropertyChange(field);
    if (s_TrapLayoutField.Is(field))
    {
        ReparseInfluence();
        RequestBoardReset();
    }
}

bool CSokobanTrap::IsInRange(const SSokobanCoords& position) const
{
    const SSokobanCoords d = position - m_Coords;
    // The trap's own cells are never threatened, even where the field covers them.
    if (Contains(m_Shape, d) || !Contains(m_Influence, d))
        return false;
    std::shared_ptr<CSokobanBoard> board = GetBoard();
    // Without a board there are no blockers to look for, and a diagonal has no straight line to
    // check, so being in the field is enough.
    if (!board || d == SSokobanCoords{} || (d.x != 0 && d.y != 0))
        return true;
    // One of the two distances is zero here, so dividing by the larger gives a unit step. With the
    // trap at (2, 3) and the position at (5, 3), reach is 3 and the loop checks (3, 3) and (4, 3),
    // leaving out the position itself.
    const int32_t reach = std::max(std::abs(d.x), std::abs(d.y));
    const SSokobanCoords step{d.x / reach, d.y / reach};
    SSokobanCoords at = m_Coords;
    for (int32_t k = 1; k < reach; ++k)
    {
        at = at + step;
        const std::shared_ptr<CSokobanCell>& cell = board->FindCell(at);
        if (cell && cell->GetObject() && cell->GetObject()->IsBlocker())
            return false;
    }
    return true;
}

void CSokobanTrap::NotifyOnTriggerBegin(const std::shared_ptr<CSokobanCell>& cell)
{
    // The first cell that arms the trap stays its target until it disarms. An immovable occupant
    // does not arm it, but an empty cell does.
    if (m_Armed || (cell && cell->GetObject() && !cell->GetObject()->IsMovable()))
        return;
    m_Armed = true;
    m_ArmedCell = cell;
    Notify("OnTriggerBegin");
}

void CSokobanTrap::NotifyOnTriggerEnd()
{
    if (!m_Armed)
        return;
    m_Armed = false;
    m_ArmedCell.reset();
    Notify("OnTriggerEnd");
}

void CSokobanTrap::NotifyOnAttackBegin()
{
    if (!m_Armed)
        return;
    std::shared_ptr<CSokobanBoard> board = GetBoard();
    const SSokobanCoords d = m_ArmedCell ? m_ArmedCell->GetCoords() - m_Coords : SSokobanCoords{};
    // The trap's own cell (its shape emptied by an edit) and a diagonal give no line to attack along.
    if (!board || !m_ArmedCell || d == SSokobanCoords{} || (d.x != 0 && d.y != 0))
    {
        NotifyOnTriggerEnd();
        return;
    }
    const int32_t length = std::abs(d.x) + std::abs(d.y);
    const SSokobanCoords step{d.x / length, d.y / length};
    std::shared_ptr<CSokobanObject> victim;
    int32_t distance = 0;
    SSokobanCoords at = m_Coords;
    // The walk goes past the armed cell if need be and ends at the first blocker or where the
    // board has no cell. The victim can therefore be another piece than the one that armed the
    // trap.
    for (int32_t k = 1;; ++k)
    {
        at = at + step;
        const std::shared_ptr<CSokobanCell>& cell = board->FindCell(at);
        if (!cell)
            break;
        if (cell->GetObject() && cell->GetObject()->IsBlocker())
        {
            victim = cell->GetObject();
            distance = k;
            break;
        }
    }
    // An armed cell that has been left empty calls the attack off, even when a blocker was found
    // further along the line.
    if (!victim || !m_ArmedCell->GetObject() || victim.get() == this)
    {
        NotifyOnTriggerEnd();
        return;
    }
    // Stored before the event and the launch, because Hit and the flight's end take the victim
    // from here.
    m_Victim = victim;
    Notify("OnAttackBegin");
    if (LaunchEffect(distance))
        return;
    Hit();
}

bool CSokobanTrap::LaunchEffect(int32_t distance)
{
    std::shared_ptr<CParticleEffect2D> effect = m_AttackEffect.lock();
    std::shared_ptr<CSokobanBoard> board = GetBoard();
    std::shared_ptr<CHierarchy> hierarchy = GetHierarchy();
    // A speed that is no speed would leave the flight unstarted and the victim waiting for ever.
    if (!effect || !board || !hierarchy || !std::isfinite(m_AttackSpeed) || m_AttackSpeed <= 0.0f)
        return false;
    vec2 direction = m_ArmedCell->GetStoredPosition() - m_StoredPosition;
    direction.NormalizeInPlace();
    // The direction lies along one axis, so this picks the cell's width or height. With cells 40
    // wide and a speed of 2 cells per second, the flight moves at 80, and a victim 3 cells away
    // puts its end at 120.
    const float cellLength = std::fabs(direction.x * board->GetCellWidth() + direction.y * board->GetCellHeight());
    const float speed = cellLength * m_AttackSpeed;
    // Also catches a direction without length, when both stored positions coincide.
    if (!std::isfinite(speed) || speed <= 0.0f)
        return false;
    auto copy = DynamicCast<CParticleEffect2D>(hierarchy->CloneObject(effect, GetSelfAs<CHierarchyObject>()));
    if (!copy)
        return false;
    // Connected before the flight starts, so that its end cannot be missed.
    copy->ConnectTriggerTo("OnFlightFinished", this, kFlightEndFunction);
    copy->Play();
    const vec2 end = direction * (cellLength * static_cast<float>(distance));
    if (!copy->StartFlight(vec2{}, end, speed, false, CObject2DFlight::kTypeSpeed))
    {
        // A copy that does not fly would never report an end, so it is removed uncounted and the
        // caller hits at once.
        hierarchy->DestroyObject(copy);
        return false;
    }
    ++m_Flights;
    return true;
}

void CSokobanTrap::OnAttactEffectFlightEnd(const SEventCallInfo& info)
{
    if (m_Flights > 0)
        --m_Flights;
    if (auto copy = DynamicCast<CParticleEffect2D>(info.m_Sender))
    {
        copy->SetAutoDelete(true);
        copy->StopEmitters();
    }
    // With several copies in the air, the hit waits for the last one to land.
    if (m_Flights == 0 && m_Victim)
        Hit();
}

void CSokobanTrap::Hit()
{
    // Taken out of the member first, so that an event handler leading back here finds no victim
    // and cannot hit it twice.
    std::shared_ptr<CSokobanObject> victim = std::move(m_Victim);
    m_Victim.reset();
    if (victim)
    {
        victim->NotifyAttacked();
        if (!victim->IsImmune())
            victim->SetActive(false);
    }
    NotifyOnAttackEnd();
    NotifyOnTriggerEnd();
}
} // namespace Tovra
