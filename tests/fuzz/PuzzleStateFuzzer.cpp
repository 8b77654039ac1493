// Puzzles in scenes read from hierarchy XML with whatever state a damaged or hostile saved game holds: rings
// with a "Hint Rotation" of any length, timeouts and a reshuffle that are no numbers, a pending skip; strips
// with offsets and glides from anywhere and any description; sliders with links to anything. The location is
// entered, every puzzle launched, and a second passes in twenty frames while the player drags sliders and
// strips, presses and turns rings and asks for hints, with a reshuffle and a solve on the way. Nothing may crash or read out of
// bounds, and every piece that was placed and turned by numbers stays so.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/HUD/CHUD.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/Minigames/Core/CBaseInteractiveObject.h"
#include "core/Source/Minigames/Core/CMinigameObject.h"
#include "core/Source/Minigames/InteractiveObjects/CInteractiveLinkedSliders.h"
#include "core/Source/Minigames/InteractiveObjects/CInteractiveRingsContainer.h"
#include "core/Source/Minigames/InteractiveObjects/CInteractiveScrollableParts.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
// A second of play in few frames: each frame's drags and touches of every piece and the update after them
// were most of an input's time, and sixty frames reached nothing twenty do not.
constexpr int kFrames = 20;
// Twenty frames of 0.05 s make up the one second played, so this divisor and kFrames have to
// change together to keep it.
constexpr float kFrameTime = 1.0f / 20.0f;

// Identifiers follow the order of the Object calls: Glow is 1, the rings 2 to 4, their container
// 5, the strips 6 to 8, the strips' container 9 and the first slider 10. An object inserted
// earlier shifts every number after it, and the Id(n) references below then name other objects.
std::string PuzzleSeed()
{
    Fuzz::CXmlSeedWriter xml("4321:48");
    using W = Fuzz::CXmlSeedWriter;
    // Numbered in the order written: children before the objects around them.
    const std::string glow = xml.Object("Glow", "CWidget", "");
    const std::string ring1 = xml.Object("Ring1", "CMinigameObject", W::Property("Rotation", "1.5"), glow);
    const std::string ring2 = xml.Object("Ring2", "CMinigameObject", W::Property("Rotation", "-7"));
    const std::string ring3 = xml.Object("Ring3", "CMinigameObject", "");
    // The lists do not match in length: four ring references, the last from Nowhere(), but two
    // desired degrees, one highlight and four hint rotations. Code that walks one list and indexes
    // another has to check both sizes. Entries of the description are parted by a backslash and
    // the letter n, two characters and not a line break, and its text ends in a lone backslash.
    const std::string rings = xml.Object(
        "Rings", "CInteractiveRingsContainer",
        W::Property("Partners description", "1;2;1\\n2;3;-2\\n3;1;1\\") +
            W::Property("Ring objects", xml.Id(2) + "|" + xml.Id(3) + "|" + xml.Id(4) + "|" + xml.Nowhere()) +
            W::Property("Desired Degrees", "0.5|nan") + W::Property("Highlight widgets", xml.Id(1)) +
            W::Property("Hint Rotation", "1|2|3|4") + W::Property("Randomization Timeout", "nan") +
            W::Property("Current Reshuffle", "inf") + W::Property("Perform Skip", "1") +
            W::Property("Allow rotate ring by click", "1") + W::Property("Hint start point offsets", "0:40") +
            W::Property("Active", "1"),
        ring1 + ring2 + ring3);
    // A loop of height 100 has offsets 0 to 99, and both values lie far outside it. The lowest
    // 32-bit integer has no positive counterpart, so negating it overflows.
    const std::string strip1 = xml.Object("Strip1", "CInteractiveScrollablePart",
                                          W::Property("Total height", "100") +
                                              W::Property("Current Offset", "-2147483648") +
                                              W::Property("Solution Scroll", "2147483647"));
    // A glide already under way: its time is NaN, for which every ordering comparison is false,
    // and its start offset is the highest 32-bit integer, to which not even one can be added.
    const std::string strip2 = xml.Object(
        "Strip2", "CInteractiveScrollablePart",
        W::Property("Total height", "7") + W::Property("h ScrollToCorrectOffset", "1") +
            W::Property("h TimeOfScrollToCorrectOffset", "nan") +
            W::Property("h OffsetAtScrollToCorrectOffsetStart", "2147483647") + W::Property("Start Scroll", "-5"));
    // Height 0 leaves no offset to wrap into, and an integer remainder by it is undefined. The
    // range check after the play passes over such a strip.
    const std::string strip3 = xml.Object("Strip3", "CInteractiveScrollablePart", W::Property("Total height", "0"));
    // The entries join 0 with 1, 1 with 2 and 2 with 0, a closed ring, so following links from
    // strip to strip has no natural end.
    const std::string strips = xml.Object("Strips", "CInteractiveScrollablePartsContainer",
                                          W::Property("Game description", "0;1;2\\n1;2;-2147483648\\n2;0;1;") +
                                              W::Property("Randomize start offset", "1") +
                                              W::Property("Time to fire sound", "nan"),
                                          strip1 + strip2 + strip3);
    // By the numbering above, 10 is this slider itself and 9 the strips' container: one link leads
    // back to where it starts, the other to an object of a different class.
    const std::string slider1 = xml.Object(
        "Slider1", "CInteractiveLinkedSlider",
        W::Property("Linked Sliders", xml.Id(10) + "|" + xml.Id(9)) + W::Property("Bottom Position", "0:100") +
            W::Property("Start Progress", "0.5") + W::Property("Correct Slide", "0.3") +
            W::Property("Cursor", "99"));
    // Top and bottom are the same point, so the rail has length 0, and a progress found by
    // dividing by that length would be 0/0, which is NaN.
    const std::string slider2 =
        xml.Object("Slider2", "CInteractiveLinkedSlider",
                   W::Property("Reverse Linked Sliders", xml.Id(9)) + W::Property("Top Position", "20:0") +
                       W::Property("Bottom Position", "20:0") + W::Property("Correct Progress", "2"));
    const std::string catcher =
        xml.Object("Catcher", "CInteractiveLinkedSliderCatcher", W::Property("Connected slider", xml.Id(10)));
    const std::string sliders = xml.Object("Sliders", "CInteractiveLinkedSlidersContainer",
                                           W::Property("Check Solution State Every Frame", "1") +
                                               W::Property("loadedfromsave", "1"),
                                           slider1 + slider2 + catcher);
    return xml.Document(rings + strips + sliders);
}

bool IsFinite(const vec2& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A piece that came with numbers for its place and turn, with what its settings let it become.
struct SWatched
{
    std::shared_ptr<CHierarchyObject2D> m_Object;
    // Set only if position and rotation were finite before play began; otherwise a NaN at the end
    // may simply be the one the input brought.
    bool m_Watched = false;
};

// Finite ends are not enough: ends near the two limits of float give a length that overflows to
// infinity, and a NaN progress gives a NaN point on a sound rail. Hence the length and both points
// are tested as well as the ends.
bool SliderSettingsAreNumbers(const CInteractiveLinkedSlider& slider)
{
    return IsFinite(slider.GetTopPosition()) && IsFinite(slider.GetBottomPosition()) &&
           std::isfinite(slider.GetRailLength()) && IsFinite(slider.PointAt(slider.GetStartProgress())) &&
           IsFinite(slider.PointAt(slider.GetCorrectProgress()));
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {PuzzleSeed()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    // Declared before the hierarchy and therefore destroyed after it, so the engine is still up
    // while the objects are torn down.
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    Fuzz::SHierarchy target("Loc B");
    std::shared_ptr<CHierarchyRoot> top = Fuzz::LoadXmlInput(target, data, size);
    if (!top)
        return 0;
    target->CreateObject<CHintSystem>("Hints", top)->OnLoad();

    std::vector<std::shared_ptr<CBaseInteractiveObject>> puzzles;
    std::vector<std::shared_ptr<CInteractiveLinkedSlider>> sliders;
    std::vector<std::shared_ptr<CInteractiveScrollablePart>> strips;
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    std::vector<SWatched> watched;
    // The tests below are separate rather than a chain of else, because one object can belong in
    // several lists, such as a puzzle that is also a 2D object.
    for (CHierarchyIterator walk(top); std::shared_ptr<CHierarchyObject> object = walk.GetCurrent(); walk.Advance())
    {
        if (auto puzzle = DynamicCast<CBaseInteractiveObject>(object))
            puzzles.push_back(puzzle);
        if (auto slider = DynamicCast<CInteractiveLinkedSlider>(object))
            sliders.push_back(slider);
        if (auto strip = DynamicCast<CInteractiveScrollablePart>(object))
            strips.push_back(strip);
        if (auto piece = DynamicCast<CMinigameObject>(object))
            pieces.push_back(piece);
        if (auto placed = DynamicCast<CHierarchyObject2D>(object))
            watched.push_back({placed, IsFinite(placed->GetPosition()) && std::isfinite(placed->GetRotation())});
    }
    // This has to come before the puzzles are entered and launched: once play has changed a
    // slider, its values no longer show what the input brought.
    for (SWatched& entry : watched)
    {
        if (auto slider = DynamicCast<CInteractiveLinkedSlider>(entry.m_Object))
            entry.m_Watched = entry.m_Watched && SliderSettingsAreNumbers(*slider);
    }
    for (const std::shared_ptr<CBaseInteractiveObject>& puzzle : puzzles)
        puzzle->EnterLocation();
    for (const std::shared_ptr<CBaseInteractiveObject>& puzzle : puzzles)
        puzzle->LaunchGame();

    for (int frame = 0; frame < kFrames; ++frame)
    {
        // Runs from -11 to 11 without randomness, so an input replays the same way: frame 0 gives
        // -11, frame 1 gives 14 - 11 = 3, frame 2 gives -6. As 37 and 23 share no factor, no value
        // repeats within the twenty frames.
        const float travel = static_cast<float>((frame * 37) % 23) - 11.0f;
        for (const std::shared_ptr<CInteractiveLinkedSlider>& slider : sliders)
        {
            SDragGestureEventInfo record;
            record.position = slider->GetPositionAbsolute();
            slider->DragStart(record);
            record.position = record.position + vec2{travel, travel * 2.0f};
            slider->DragUpdate(record);
            // The second update carries the same position, so a drag that has not moved since the
            // last one is covered too.
            slider->DragUpdate(record);
            // The drag ends in every third frame only; in the others the next frame's DragStart
            // arrives while this drag is still open.
            if (frame % 3 == 0)
                slider->DragEnd(record);
            slider->FireClickEvents(CLICK_LEFT, record.position);
        }
        for (const std::shared_ptr<CInteractiveScrollablePart>& strip : strips)
        {
            SDragGestureEventInfo record;
            strip->DragStart(record);
            record.delta = vec2{0.0f, travel * 7.5f};
            strip->DragUpdate(record);
            strip->DragUpdate(record);
            if (frame % 4 == 0)
                strip->DragEnd(record);
        }
        for (const std::shared_ptr<CMinigameObject>& piece : pieces)
        {
            SGestureEventInfo touch;
            touch.type = GESTURE_SIMPLE_TOUCH;
            touch.position = piece->GetPositionAbsolute() + vec2{travel, 50.0f};
            // One touch spans five frames: it starts in frame 0, moves in 1 to 3 and ends in 4.
            // Twenty frames hold four whole touches, the last ending in frame 19.
            if (frame % 5 == 0)
                piece->SimpleTouchStart(touch);
            else if (frame % 5 == 4)
                piece->SimpleTouchEnd(touch);
            else
                piece->SimpleTouchUpdate(touch);
        }
        target->Update(kFrameTime);
        for (const std::shared_ptr<CBaseInteractiveObject>& puzzle : puzzles)
        {
            if (frame % 7 == 0 && puzzle->IsHintAvailable())
                puzzle->ShowHint();
            if (auto rings = DynamicCast<CInteractiveRingsContainer>(puzzle); rings && frame == kFrames / 3)
                rings->Reshuffle();
            // Frame 10, and only the first puzzle in walking order. The hints of frames 0 and 7
            // come before it and that of frame 14 after it, as does the reshuffle of frame 6
            // before.
            if (frame == kFrames / 2 && puzzle == puzzles.front())
                puzzle->SimulateClick(nullptr);
        }
    }
    for (const SWatched& entry : watched)
    {
        if (!entry.m_Watched)
            continue;
        TV_FUZZ_CHECK(IsFinite(entry.m_Object->GetPosition()), "a placed piece keeps a place");
        TV_FUZZ_CHECK(std::isfinite(entry.m_Object->GetRotation()), "a turned piece keeps a turn");
    }
    for (const std::shared_ptr<CInteractiveScrollablePart>& strip : strips)
    {
        // The upper bound is excluded because an offset equal to the height is the same place as
        // 0.
        if (strip->GetTotalHeight() > 0)
            TV_FUZZ_CHECK(strip->GetCurrentOffset() >= 0 && strip->GetCurrentOffset() < strip->GetTotalHeight(),
                          "a strip's offset stays in its loop");
    }
    for (const std::shared_ptr<CBaseInteractiveObject>& puzzle : puzzles)
    {
        puzzle->PauseGame();
        puzzle->LeaveLocation();
        puzzle->Reset();
    }
    // Saving comes after the reset, so it runs on objects that have been through the whole play.
    // The text is not compared; writing it is the test.
    std::shared_ptr<IStream> again = MemoryStream::Create("again");
    target->SaveXmlToStream(StreamWriter::Create(again, false));
    return 0;
}
