#pragma once
// What the sliding-line boards (the portal and the switchable mosaic) share: the pieces' saved fields,
// one rotation of a line's piece list, the "x:y:type" required cells and their reading, the scripted
// "h:line:amount" / "v:line:amount" commands, and the texture half a two-sided piece shows.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CClassField.h"

namespace Tovra
{
class CHierarchyObject2D;
class CPanel;

// The pieces' fields, one list for both kinds of piece; every one is the game's own state (read-only in the
// editor), saved with the piece.
template <class C>
void RegisterGridPieceFields(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Fake", &C::m_Fake)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Grid X", &C::m_GridX)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Grid Y", &C::m_GridY)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Type", &C::m_Type)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Grid W", &C::m_GridW)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Grid H", &C::m_GridH)) | FieldFlags(kFieldReadOnly);
    type->AddField(CreateField("", "Gfx Changes", &C::m_GfxChanges)) | FieldFlags(kFieldReadOnly);
}

// Moves the last entry to the front n times (n below 0 counts from the other end), so +1 gives every piece
// of a line the next cell. Done as one rotation whatever n is.
template <class It>
void RotatePieceRange(It first, It last, int32_t n)
{
    if (first == last)
        return;
    const int64_t size = static_cast<int64_t>(last - first);
    const int64_t k = ((static_cast<int64_t>(n) % size) + size) % size;
    // In place: a turn of a line happens on a frame, and a copy of the list would be made each time.
    std::rotate(first, last - static_cast<std::ptrdiff_t>(k), last);
}

template <class T>
void RotatePieceList(std::vector<T>& list, int32_t n)
{
    RotatePieceRange(list.begin(), list.end(), n);
}

struct SRequiredPosition
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t type = 0;
};

// Entries of exactly three ':'-separated whole numbers; any other entry, also one whose numbers do not
// read, is left out.
void ParseRequiredPositions(const std::vector<std::string>& entries, std::vector<SRequiredPosition>& out);

struct SScriptedMove
{
    int32_t line = 0;
    float amount = 0.0f;
    bool column = false;
};

// "v:<line>:<amount>" moves a column, "h:<line>:<amount>" a row; with the feedback the crossing line of the
// same index follows. Texts of fewer than three parts, of another first part or with numbers that do not
// read queue nothing. A whole amount is asked for by the kinds that move by cells.
void QueueScriptedMove(std::string_view text, bool feedback, bool wholeAmount, std::vector<SScriptedMove>& queue);

// The part of the texture a piece shows: all of it, or for a two-sided texture the left half (side 0) or
// the right half (side 1).
inline rect PieceSideRect(bool twoSided, uint8_t side)
{
    rect area{0.0f, 0.0f, 1.0f, 1.0f};
    if (twoSided)
    {
        area.left = 0.5f * static_cast<float>(side);
        area.right = 0.5f * static_cast<float>(side + 1);
    }
    return area;
}

// One frame of a piece's slide to its target at that speed: true when it has landed there (a step past the
// target, or a way or step no number holds, lands at once).
bool StepPieceToTarget(CHierarchyObject2D& piece, const vec2& target, float speed, float frameTime);
// Gives the piece's image the part of its texture to show; false while the panel has no image yet.
bool ShowPieceArea(CPanel& piece, const rect& area);
} // namespace Tovra
