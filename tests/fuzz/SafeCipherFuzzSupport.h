/*
 * Supplies a seed document, a round of play and a final check for a board of safe dials and cipher
 * fields. The seed puts the pieces into one hierarchy as XML, and the field list names properties
 * of such pieces by their exact keys. Once a hierarchy is loaded, the play picks widgets from it
 * and moves them as the input's bytes direct, updating the hierarchy after every move. The check
 * looks at a single widget, so the caller has to run it over each one. All state lies in the
 * hierarchy and in the reader, whose bytes are used up in order: adding or moving a read changes
 * what an existing input does.
 */
#pragma once
// The safe dials and a cipher of three kinds of field for the minigame kinds' fuzz target, in a board of the
// core's: turns that are no number, infinite or 1e30, counts of -3, 0 and 13, saved positions off their
// strips and solutions "", "L", "Lx" and "R12"; the fields an input may set, forty frames more of turns,
// holds, flicks and strip drags, and what must hold of each afterwards.

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Cipher/CipherSlideField2.h"
#include "core/Source/Minigames/Cipher/CipherSlideRoot.h"
#include "core/Source/Minigames/NewSafe/NewSafeLock.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/TurningPuzzlesFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string SafeCipherSeed()
{
    CXmlSeedWriter xml("4321:152");
    using W = CXmlSeedWriter;
    const auto size = [](const char* side)
    {
        return W::Property("|General|Graphics.Width", side) + W::Property("|General|Graphics.Height", side);
    };
    std::string pieces;
    // Written first, so that its identifier is 1, the number both dials refer to as their Label1.
    pieces += xml.Object("Label", "CLabel", W::Property("Transformation.Position", "0:0"));
    // Step 13 and length -3 lie outside the 0 to 9 and 0 to 5 that CheckSafeCipher accepts, so
    // they have to be corrected after reading. Among the solutions, "L" has no digit, "Lx" has a
    // letter in its place and "R12" has one digit too many, while "L0" is a letter with a single
    // digit.
    pieces += xml.Object("Dial", "CNewSafeLockMinigame",
                         W::Property("Transformation.Position", "100:100") + size("80") +
                             W::Property("Transformation.Rotation", "nan") + W::Property("Label1", xml.Id(1)) +
                             W::Property("Label2", xml.Nowhere()) + W::Property("Solution1", "") +
                             W::Property("Solution2", "L") + W::Property("Solution3", "Lx") +
                             W::Property("Solution4", "R12") + W::Property("Solution5", "L0") +
                             W::Property("Current Step", "13") + W::Property("Entered Length", "-3") +
                             W::Property("Step sound", "tick.wav"));
    // A rotation of 1e30 is finite and passes a test for NaN or infinity, yet it does not fit an
    // integer, and taking 360 from it leaves a float unchanged, so a loop that subtracts full
    // turns would never finish.
    pieces += xml.Object("Lock", "CSafeLock",
                         W::Property("Transformation.Position", "250:100") + size("80") +
                             W::Property("Transformation.Rotation", "1e30") + W::Property("Label1", xml.Id(1)) +
                             W::Property("FirstRotation", "7") + W::Property("Solution1", "13"));
    // Kept apart from the other pieces because these become children of the cipher and not of the
    // board.
    std::string fields;
    // The check wants a current symbol of at least 0 and below the count, which no count under 1
    // can satisfy, so the -3 has to be raised and the 13 brought below the result. The texture
    // numbers 1 and 13 leave a gap between them.
    fields += xml.Object("Slide", "CCipherSlideField",
                         W::Property("Transformation.Position", "0:200") + size("60") +
                             W::Property("Texture 1", "a.png") + W::Property("Texture 13", "b.png") +
                             W::Property("Symbol count", "-3") + W::Property("current", "13") +
                             W::Property("target", "-3") + W::Property("loaded_from_save", "1") +
                             W::Property("Switch time", "inf"));
    // Three textures give positions 0 to 2, and the initial, current and valid positions are all
    // outside them. Adding one to the visible count of 2147483647 overflows.
    fields += xml.Object("Strip", "CCipherSlideField2",
                         W::Property("Transformation.Position", "100:200") + size("90") +
                             W::Property("Symbol Textures", "a.png|b.png|c.png") +
                             W::Property("Stretch Images", "1") + W::Property("Initial Position", "13") +
                             W::Property("Current Position", "-3") + W::Property("Valid Positions", "13|-1") +
                             W::Property("Visible Symbols Before", "2147483647") + W::Property("Slide with tap", "0"));
    fields += xml.Object("Bare strip", "CCipherSlideField2",
                         W::Property("Transformation.Position", "200:200") + size("90") +
                             W::Property("Symbol Textures", "") + W::Property("Valid Positions", "") +
                             W::Property("Initial Position", "13"));
    // Thirteen symbols are claimed but only texture 0 is named, so the count cannot be taken as
    // the number of textures present.
    fields += xml.Object("Drum", "CCipherRotateField",
                         W::Property("Transformation.Position", "300:200") + size("60") +
                             W::Property("Texture 0", "a.png") + W::Property("Symbol count", "13") +
                             W::Property("current", "-3") + W::Property("Loaded From Save", "1") +
                             W::Property("Switch time", "nan"));
    pieces += xml.Object("Cipher", "CCipherSlideRoot", W::Property("Can show hint", "1"), fields);
    return xml.Document(xml.Object("Safe", "CBaseMinigame", W::Property("Logic.Minigame Time", "nan"), pieces));
}
// Keys are matched as text, so "Initial Position" and "Initial position" are two separate entries.
inline constexpr const char* kSafeCipherFields[] = {
    "Transformation.Rotation", "Current Step",      "Entered Length",         "Solution1",
    "Solution3",               "FirstRotation",     "Symbol count",           "current",
    "target",                  "Switch time",       "Initial Position",       "Current Position",
    "Valid Positions",         "Visible Symbols Before", "Slide with tap",    "Stretch Images",
    "Symbol Textures",         "Initial position",  "Is locked"};

// Forty frames more, making sixty: the dials turned by drags and rotations and released, the notched dial
// held and let go, the drums flicked, the strips touched and dragged, resets and solves on the way.
inline void PlaySafeCipher(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    constexpr int kSafeFrames = 40;
    // The list is taken once, and its shared pointers keep each widget alive for all forty frames,
    // even if play removes it from the hierarchy.
    const std::vector<std::shared_ptr<CWidget>> widgets = BoardWidgets(hierarchy);
    // Without this the remainder below would divide by zero.
    if (widgets.empty())
        return;
    for (int frame = 0; frame < kSafeFrames; ++frame)
    {
        // With nine widgets a byte of 20 picks number 2, as 20 % 9 = 2.
        CWidget& widget = *widgets[in.Byte() % widgets.size()];
        SDragGestureEventInfo drag;
        drag.position = widget.GetPositionAbsolute() + in.Point();
        // Bytes 0 to 255 become -6.4 to 6.35, and 128 means no movement.
        drag.offset = vec2{0.0f, (static_cast<float>(in.Byte()) - 128.0f) / 20.0f};
        switch (in.Byte() % 8)
        {
        // Start, update and end are separate moves, so an update or end may reach a widget that no
        // drag was started on, and a started drag may stay open for the rest of the play.
        case 0:
            widget.DragStart(drag);
            break;
        case 1:
            widget.DragUpdate(drag);
            break;
        case 2:
            widget.DragEnd(drag);
            break;
        case 3:
            widget.RotateStart(drag);
            widget.RotateUpdate(drag);
            if (in.Flag())
                widget.RotateEnd(drag);
            break;
        case 4:
        {
            SFlickGestureEventInfo flick;
            flick.type = GESTURE_FLICK;
            flick.velocity = in.Point() * 10.0f;
            widget.FirstTouch(flick);
            break;
        }
        case 5:
            widget.FireMouseButtonDown(1, drag.position);
            break;
        case 6:
        {
            // A whole touch passes within one frame, with no update of the hierarchy between its
            // start and its end.
            SGestureEventInfo touch;
            touch.type = GESTURE_SIMPLE_TOUCH;
            touch.device = in.Flag() ? GESTURE_DEVICE_MOUSE : GESTURE_DEVICE_TOUCH;
            touch.position = drag.position;
            widget.SimpleTouchStart(touch);
            touch.position = drag.position + in.Point();
            widget.SimpleTouchUpdate(touch);
            widget.SimpleTouchEnd(touch);
            break;
        }
        default:
            // The first matching class decides, and a widget of none of these four kinds is
            // fast-forwarded. Only the dial and the strip read a flag, so how many bytes a frame
            // uses depends on the widget picked.
            if (auto* dial = dynamic_cast<CNewSafeLockMinigame*>(&widget))
                in.Flag() ? dial->Reset() : dial->ForceSolve();
            else if (auto* lock = dynamic_cast<CSafeLock*>(&widget))
                lock->Reset();
            else if (auto* root = dynamic_cast<CCipherSlideRoot*>(&widget))
                root->Solve();
            else if (auto* strip = dynamic_cast<CCipherSlideField2*>(&widget))
                in.Flag() ? strip->ResetToInitialPosition() : strip->FastForward();
            else
                widget.FastForward();
            break;
        }
        hierarchy.Update(1.0f / 20.0f);
    }
}

// Every position on its dial or strip, and every count within its textures.
inline void CheckSafeCipher(CWidget& widget)
{
    // At most one branch applies, and a widget of any other class passes unchecked. In the strip's
    // branch position 0 is allowed even when it is not below the symbol count, since a strip with
    // no symbols has no other place to stand.
    if (auto* dial = dynamic_cast<CNewSafeLockMinigame*>(&widget))
    {
        TV_FUZZ_CHECK(dial->GetCurrentStep() >= 0 && dial->GetCurrentStep() < 10, "a dial's position is off it");
        // Five is included: it is the length once all five solution steps are entered.
        TV_FUZZ_CHECK(dial->GetEnteredLength() >= 0 && dial->GetEnteredLength() <= 5, "a dial entered too much");
    }
    else if (auto* lock = dynamic_cast<CSafeLock*>(&widget))
        TV_FUZZ_CHECK(lock->GetNotch() >= 0 && lock->GetNotch() < 10, "a notched dial's notch is off it");
    else if (auto* slide = dynamic_cast<CCipherSlideField*>(&widget))
        TV_FUZZ_CHECK(slide->GetCurrent() >= 0 && slide->GetCurrent() < slide->GetSymbolCount() &&
                          slide->GetSymbolCount() <= CCipherSlideField::kMostSymbols,
                      "a slide field's symbol is off its strip");
    else if (auto* strip = dynamic_cast<CCipherSlideField2*>(&widget))
        TV_FUZZ_CHECK(strip->GetCurrentPosition() >= 0 &&
                          (strip->GetCurrentPosition() < strip->GetSymbolCount() || strip->GetCurrentPosition() == 0) &&
                          std::isfinite(strip->GetOffset()),
                      "a strip's position is off it");
    else if (auto* drum = dynamic_cast<CCipherRotateField*>(&widget))
        TV_FUZZ_CHECK(drum->GetCurrent() >= 0 && drum->GetCurrent() < drum->GetSymbolCount() &&
                          drum->GetSymbolCount() <= CCipherRotateField::kMostSymbols,
                      "a drum's symbol is off it");
}
} // namespace Tovra::Fuzz
