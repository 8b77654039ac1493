// Minigame pieces and their animators driven by random records: pieces with random switches, hover, drag and
// grab gestures, highlights and textures taken away and back, and fades, turns and path walks whose
// durations, angles, movements and delays come from the input, among them numbers that are not numbers,
// infinities and 1e30. Sixty frames of updates follow, the animators stepped as their owners step them. No
// piece that is still there may end with a position or rotation that is not a finite number.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Minigames/Core/CForwarder.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/RTTI/IProperty.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

using namespace Tovra;

namespace
{
using Fuzz::SPieceFuzzReader;

constexpr int kPieces = 5;
constexpr int kFrames = 60;

bool IsFinite(const vec2& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y);
}

void Gesture(SPieceFuzzReader& in, CMinigameObject& piece)
{
    switch (in.Byte() % 8)
    {
    case 0:
    {
        SDragGestureEventInfo drag;
        drag.type = GESTURE_DRAG;
        drag.position = in.Point();
        drag.offset = in.Point();
        piece.DragStart(drag);
        for (int step = in.Byte() % 4; step > 0; --step)
        {
            drag.position = in.Point();
            piece.DragUpdate(drag);
        }
        if (in.Flag())
            piece.DragEnd(drag);
        else
            piece.DragCancel(drag);
        break;
    }
    case 1:
    {
        SGrabGestureEventInfo grab;
        grab.position = in.Point();
        grab.offset = in.Point();
        grab.grabKind = in.Byte() % 4;
        grab.dropPending = in.Flag();
        piece.GrabStart(grab);
        piece.GrabUpdate(grab);
        if (in.Flag())
            piece.GrabEnd(grab);
        else
            piece.GrabCancel(grab);
        break;
    }
    case 2:
        piece.FireMouseEnter(nullptr, in.Point());
        break;
    case 3:
        piece.FireMouseLeave(nullptr, in.Point());
        break;
    case 4:
    {
        SGestureEventInfo touch;
        touch.type = in.Flag() ? GESTURE_SIMPLE_TOUCH : GESTURE_FIRST_TOUCH;
        touch.position = in.Point();
        piece.SimpleTouchStart(touch);
        piece.FirstTouch(touch);
        piece.SimpleTouchEnd(touch);
        break;
    }
    case 5:
    {
        SDragGestureEventInfo rotation;
        rotation.type = GESTURE_ROTATION;
        rotation.localPosition.x = static_cast<float>(in.Byte()) * 0.05f;
        rotation.offset.x = static_cast<float>(in.Byte()) * 0.05f;
        piece.RotateUpdate(rotation);
        piece.RotateEnd(rotation);
        break;
    }
    case 6:
    {
        std::set<int32_t> gestures;
        piece.GetExpectedGestures(gestures);
        break;
    }
    default:
        piece.SetOverCursor(in.Byte() % 44);
        break;
    }
}

// The piece's reflected fields as content writes them, and texts for them of every kind.
const char* const kFieldNames[] = {"Render after children", "Over cursor", "Hide over cursor with empty texture",
                                   "Auto MOve On Top", "Index saved X", "Index saved Y", "State 0", "State 1",
                                   "Texture copy", "Allow Tap", "Allow Drag", "Allow Grab", "Allow fast grab",
                                   "Hide cursor on grab", "Move with drag", "Drag with offset",
                                   "Drag default rendergroup", "Saved Position", "Saved Rotation"};
const char* const kFieldTexts[] = {"0", "1", "2", "-1", "39", "40", "2147483648", "nan", "inf", "-inf", "1e30",
                                   "12.5:7", "nan:nan", "1e30:-1e30", "piece.png", ""};

void Switch(SPieceFuzzReader& in, CMinigameObject& piece)
{
    switch (in.Byte() % 13)
    {
    case 12:
        if (std::shared_ptr<IProperty> property =
                piece.GetPropertyByName(kFieldNames[in.Byte() % std::size(kFieldNames)]))
            property->SetValueFromText(kFieldTexts[in.Byte() % std::size(kFieldTexts)]);
        break;
    case 0:
        piece.SetDragAllowed(in.Flag());
        break;
    case 1:
        piece.SetGrabAllowed(in.Flag());
        break;
    case 2:
        piece.SetRotatable(in.Flag());
        break;
    case 3:
        piece.SetHideCursorOnGrab(in.Flag());
        break;
    case 4:
        piece.SetMoveWithDrag(in.Flag());
        break;
    case 5:
        piece.SetAutoMoveOnTop(in.Flag());
        break;
    case 6:
        piece.SetHighlighted(in.Flag());
        break;
    case 7:
        piece.SetTexture(in.Flag() ? std::string() : "piece.png");
        break;
    case 8:
        piece.RestoreTexture();
        break;
    case 9:
        piece.SetExtraDragOffset(in.Point());
        break;
    case 10:
        piece.SetRenderAfterChildren(in.Flag());
        piece.RefreshRenderState();
        break;
    default:
        piece.SetVisible(in.Flag());
        break;
    }
}

std::shared_ptr<CForwarder> MakeAnimator(SPieceFuzzReader& in, const std::shared_ptr<CMinigameObject>& piece)
{
    std::shared_ptr<CForwarder> animator;
    switch (in.Byte() % 3)
    {
    case 0:
        animator = std::make_shared<CSimpleFader>(piece, in.Flag(), in.Wild());
        break;
    case 1:
    {
        const float angle = in.Wild();
        animator = std::make_shared<CRotator>(piece, angle, in.Wild());
        break;
    }
    default:
    {
        auto walker = std::make_shared<CPathWalker>(piece);
        for (int lines = 1 + in.Byte() % 3; lines > 0; --lines)
        {
            const float duration = in.Wild();
            const float x = in.Wild();
            walker->AddPath(CLinePath(duration, vec2{x, in.Wild()}));
        }
        animator = walker;
        break;
    }
    }
    animator->SetDelay(in.Wild());
    return animator;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // Records of (op, piece, ...): 0 a switch, 1 a gesture, 2 an animator, 3 complete or let go, 4 destroy.
    return {
        // A drag with the piece highlighted, then a fade, a turn and a walk of ordinary durations.
        std::string("\x00\x00\x00\x01\x00\x00\x06\x01\x01\x00\x00\x00\x40\x40\x10\x10\x02\x50\x50\x60\x60\x01"
                    "\x02\x00\x00\x00\x02\x02\x02\x01\x05\x03\x02\x03\x02\x01\x02\x03\x05\x02\x04\x02",
                    42),
        // Durations that are no number, an infinite angle and a line of 1e30.
        std::string("\x02\x01\x00\x01\x09\x00\x02\x01\x01\x0a\x09\x0b\x02\x02\x02\x02\x0c\x06\x06\x0d\x09\x0a"
                    "\x0b\x02\x03\x01\x09\x0a\x03\x00\x01\x04\x01",
                    33),
        // Pieces taken away while they are animated and hovered.
        std::string("\x01\x02\x07\x09\x01\x02\x02\x00\x00\x01\x00\x02\x03\x02\x01\x06\x03\x04\x02\x04\x03\x03"
                    "\x01\x00",
                    24)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize || size == 0)
        return 0;
    Fuzz::CEngineRootScope root;
    SPieceFuzzReader in{data, size};

    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    for (int i = 0; i < kPieces; ++i)
    {
        // Two pieces ride on the first, so turns and walks of a parent reach them.
        std::shared_ptr<CHierarchyObject> parent = i >= 3 ? pieces[0] : nullptr;
        auto piece = hierarchy->CreateObject<CMinigameObject>("Piece" + std::to_string(i), parent);
        piece->SetTexture("piece.png");
        piece->SetPosition(vec2{static_cast<float>(i) * 60.0f, 40.0f});
        pieces.push_back(piece);
    }
    std::vector<std::shared_ptr<CForwarder>> animators;
    int guard = 0;
    while (in.at < in.size && ++guard < 4096)
    {
        const uint8_t op = in.Byte() % 5;
        std::shared_ptr<CMinigameObject>& piece = pieces[in.Byte() % kPieces];
        if (!piece && op != 2)
            continue;
        switch (op)
        {
        case 0:
            Switch(in, *piece);
            break;
        case 1:
            Gesture(in, *piece);
            break;
        case 2:
            animators.push_back(MakeAnimator(in, piece));
            break;
        case 3:
            if (!animators.empty())
            {
                CForwarder& animator = *animators[in.Byte() % animators.size()];
                if (in.Flag())
                    animator.Complete();
                else
                    animator.ReleaseTarget();
            }
            break;
        default:
            hierarchy->DestroyObject(piece);
            // A piece's children go with it; what is gone is not touched again.
            for (std::shared_ptr<CMinigameObject>& held : pieces)
            {
                if (held && !held->TestFlag1())
                    held.reset();
            }
            break;
        }
    }
    static const float kFrameTimes[] = {0.016f, 0.1f, 0.0f, 0.033f};
    for (int frame = 0; frame < kFrames; ++frame)
    {
        const float frameTime = kFrameTimes[frame % std::size(kFrameTimes)];
        for (const std::shared_ptr<CMinigameObject>& piece : pieces)
        {
            if (piece)
                piece->Update(frameTime);
        }
        for (size_t index = 0; index < animators.size();)
        {
            animators[index]->Step(frameTime);
            if (animators[index]->IsFinished())
                animators.erase(animators.begin() + static_cast<std::ptrdiff_t>(index));
            else
                ++index;
        }
    }
    for (const std::shared_ptr<CMinigameObject>& piece : pieces)
    {
        if (!piece)
            continue;
        TV_FUZZ_CHECK(IsFinite(piece->GetPositionAbsolute()), "a piece's position is no finite number");
        TV_FUZZ_CHECK(std::isfinite(piece->GetRotationAbsolute()), "a piece's rotation is no finite number");
        TV_FUZZ_CHECK(std::isfinite(piece->GetColor().a), "a piece's alpha is no finite number");
    }
    hierarchy->Finalize();
    return 0;
}
