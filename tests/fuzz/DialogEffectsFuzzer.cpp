// A dialog's show and hide with any effect kinds, easings and times (NaN, infinities, negative ones
// included), closed at any frame and fast-forwarded at any frame over 60 frames. Its scale and position stay
// finite, it takes input whenever no effect runs, and at the end it is where it belongs: on the stack at its
// own place, or hidden, off the stack and at its own place again.

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
// Turns the input into one dialog's effect settings and plays them through a small hierarchy. The
// reader hands out the fields in order: four effect and easing bytes, two times, then the hide
// frame and the fast-forward frame, 14 bytes in all. Record writes the seeds in that same layout,
// so a change to the order of reads must be made in both places. The entry point shows the dialog,
// steps it frame by frame, then ends what still runs and compares the dialog with the place and
// scale noted before the show.
struct SEffectsReader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    // Past the end every read gives 0, so short input is still a full record. Empty input means
    // zero kinds and times, with hide and fast-forward both on frame 0.
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Builds the value low byte first, whatever the host's byte order: 00 00 00 3E becomes
    // 0x3E000000, which is 0.125. Any bit pattern is let through, NaN and infinities included.
    float Float()
    {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= static_cast<uint32_t>(Byte()) << (8 * i);
        float value = 0.0f;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }
};

bool IsFinite(const vec2& value)
{
    return std::isfinite(value.x) && std::isfinite(value.y);
}

std::string Record(uint8_t showEffect, uint8_t hideEffect, uint8_t showEasing, uint8_t hideEasing, float showTime,
                   float hideTime, uint8_t hideFrame, uint8_t fastForwardFrame)
{
    std::string bytes;
    for (uint8_t byte : {showEffect, hideEffect, showEasing, hideEasing})
        bytes.push_back(static_cast<char>(byte));
    for (float time : {showTime, hideTime})
    {
        // Splits the float's bits low byte first, the order in which Float() puts them together
        // again.
        uint32_t bits = 0;
        std::memcpy(&bits, &time, sizeof(bits));
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
    }
    bytes.push_back(static_cast<char>(hideFrame));
    bytes.push_back(static_cast<char>(fastForwardFrame));
    return bytes;
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // Effects and easings as signed bytes; hide and fast-forward frames of 60 and more do not happen.
    return {Record(1, 3, 4, 9, 0.125f, 0.125f, 20, 200), Record(2, 5, 1, 2, 0.5f, 0.25f, 3, 10),
            Record(0, 0, 0, 0, std::nanf(""), -1.0f, 0, 200), Record(7, 250, 3, 5, 1e30f, 0.0f, 40, 41),
            Record(4, 1, 2, 4, -0.0f, INFINITY, 59, 30)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64)
        return 0;
    SEffectsReader in{data, size};
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    auto root = hierarchy->CreateObject<CHierarchyRoot>("Root", nullptr);
    auto scene = hierarchy->CreateObject<CBaseScene2D>("Scene", root);
    auto dialog = hierarchy->CreateObject<CDialog>("Dialog", scene);
    if (!dialog)
        return 0;
    dialog->Hide();
    dialog->SetWidth(200.0f);
    dialog->SetHeight(100.0f);
    const vec2 own{300.0f, 200.0f};
    dialog->SetPosition(own);
    // Sets a field by its property name, as text. The callers cast each byte to int8_t first, so
    // the seed byte 250 arrives as "-6" and kinds below zero are covered too.
    const auto set = [&dialog](const char* field, int32_t value)
    {
        if (std::shared_ptr<IProperty> property = dialog->GetPropertyByName(field))
            property->SetValueFromText(std::to_string(value).c_str());
    };
    set("Show Effect Type", static_cast<int8_t>(in.Byte()));
    set("Hide Effect Type", static_cast<int8_t>(in.Byte()));
    set("Show Effect Interpolation", static_cast<int8_t>(in.Byte()));
    set("Hide Effect Interpolation", static_cast<int8_t>(in.Byte()));
    const float showTime = in.Float();
    const float hideTime = in.Float();
    const uint8_t hideFrame = in.Byte();
    const uint8_t fastForwardFrame = in.Byte();
    // Read before the show starts, because an effect may change the scale while it runs.
    const vec2 ownScale = dialog->GetScale();
    dialog->ShowDialog(hierarchy, showTime);
    for (int frame = 0; frame < 60; ++frame)
    {
        // The hide comes before the fast-forward, so when both fall on one frame the fast-forward
        // meets the hide just begun. The frame number's lowest bit doubles as the first argument:
        // frame 20 passes false, frame 3 true.
        if (frame == hideFrame)
            dialog->HideDialog((hideFrame & 1) != 0, hideTime);
        if (frame == fastForwardFrame)
            dialog->FastForward();
        // Sixty steps of 1/60 s cover about one second, so an effect with a longer time can still
        // be running after the loop.
        hierarchy->Update(1.0f / 60.0f);
        TV_FUZZ_CHECK(IsFinite(dialog->GetScale()) && IsFinite(dialog->GetPosition()), "the placement stays finite");
        TV_FUZZ_CHECK(dialog->IsEnabled() || dialog->IsTransitioning(), "input is off only while an effect runs");
        TV_FUZZ_CHECK(!hierarchy->IsDialogShown(dialog) || dialog->IsVisibleLocal() || dialog->IsTransitioning(),
                      "a dialog on the stack is visible");
    }
    // Ends such a leftover effect, so the checks below see the dialog at rest.
    dialog->FastForward();
    TV_FUZZ_CHECK(!dialog->IsTransitioning(), "fast-forward ends every effect");
    // Compared exactly, without a tolerance: the place has to be restored as it was, not merely
    // approached.
    TV_FUZZ_CHECK(dialog->GetPosition() == own, "the dialog stands at its own place");
    TV_FUZZ_CHECK(dialog->GetScale() == ownScale, "the dialog has its own scale");
    // Both outcomes are valid, as a hide frame of 60 or more is never reached. The stack decides
    // which state the dialog must be in.
    if (hierarchy->IsDialogShown(dialog))
        TV_FUZZ_CHECK(dialog->IsVisibleLocal() && dialog->IsEnabled(), "a shown dialog is visible and takes input");
    else
        TV_FUZZ_CHECK(!dialog->IsVisibleLocal(), "a dialog off the stack is hidden");
    hierarchy->Finalize();
    return 0;
}
