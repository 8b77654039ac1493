// Random mouse and touch sequences over the feature pack's connect button, with frames between them, and
// random overlay event names for an open studio page. The button may click only when its press began inside
// it and the release ends inside it, once at most, and every click with credentials toggles the log-in
// exactly once; a button left pressed outside shows its push widget. The page changes between open and
// closed only when opened, closed or updated, whatever names its overlay sends.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/FeaturePack/Objects/Widgets/CFPConnectButton.h"
#include "core/Source/FeaturePack/Objects/Widgets/CFPHVUI.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "platform/Source/Threads/DispatchQueue.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/RecordingFeaturePack.h"

using namespace Tovra;

namespace
{
// Counts the clicks the button makes.
class CFuzzConnectButton final : public CFPConnectButton
{
    TV_RTTI_CLASS(CFuzzConnectButton, CFPConnectButton)

public:
    // Counts before handing on to the base class, so the base's own click handling still runs and
    // its log-in calls can be matched with this count at the end.
    void FireClickEvents(int32_t kind, const vec2& position) override
    {
        ++m_Clicks;
        CFPConnectButton::FireClickEvents(kind, position);
    }
    int m_Clicks = 0;
};
TV_RTTI_IMPLEMENT(CFuzzConnectButton, 0)
bool CFuzzConnectButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A dashboard of a platform that has an overlay, counting what it signals.
class CFuzzDashboard final : public CFPHVDashboard
{
    TV_RTTI_CLASS(CFuzzDashboard, CFPHVDashboard)

public:
    int32_t ShowPlatformUI(PlatformOverlay) override { return 5; }
};
TV_RTTI_IMPLEMENT(CFuzzDashboard, 0)
bool CFuzzDashboard::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A cursor over the input, which it borrows and does not own. Reads past the end give 0 instead of
// failing, so a record cut short still decodes and the caller's loop then stops.
struct SFuzzReader
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool More() const { return at < size; }
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    // Mostly points around the button (100..300 by 100..150), now and then far off.
    vec2 Point()
    {
        // Both bytes are taken before the far-off case is decided, so a point costs two bytes
        // either way. Bytes 0x40, 0x40 give 60 + 76.8 = 136.8 and 80 + 25.6 = 105.6, inside the
        // button.
        const uint8_t x = Byte();
        const uint8_t y = Byte();
        if (x == 255)
            return vec2{-1.0e7f, 1.0e7f};
        return vec2{60.0f + static_cast<float>(x) * 1.2f, 80.0f + static_cast<float>(y) * 0.4f};
    }
};

// The left and top edges count as inside, the right and bottom ones do not: (100, 100) is in,
// (300, 120) is out. The numbers must follow the position and size given to the button below.
bool Inside(const vec2& p)
{
    return p.x >= 100.0f && p.y >= 100.0f && p.x < 300.0f && p.y < 150.0f;
}

// Besides two plain names there are near misses in case, in trailing space and in length, to try
// how exactly a name is matched.
const char* const kEventNames[] = {"crosspromo.button.exit",
                                   "crosspromo.button.tile",
                                   "crosspromo.button.exit ",
                                   "Crosspromo.button.exit",
                                   "",
                                   "crosspromo.button"};
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // Records of (op, x, y): 0 enter, 1 move, 2 down, 3 up, 4 leave, 5 touch start, 6 touch move, 7 touch
    // end, 8 touch cancel, 9 frame; 10 an overlay event (the next byte its name, or raw bytes), 11 open, 12
    // close.
    return {std::string("\x00\x40\x40\x02\x40\x40\x03\x40\x40\x09\x10\x00", 12),
            std::string("\x05\x40\x40\x06\xf0\x40\x07\xf0\x40\x05\x40\x40\x08\x00\x00\x07\x40\x40", 18),
            std::string("\x0b\x00\x00\x0a\x01\x00\x0a\x00\x00\x09\x00\x00\x0a\x02\x00\x0c\x00\x00", 18)};
}

// Plays one input as a row of records against a fresh button and page, comparing them with a small
// model after each record, and checks the push widgets and the pack's journal once the input is
// used up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize || size == 0)
        return 0;
    SFuzzReader in{data, size};
    auto pack = std::make_shared<Test::CRecordingFeaturePack>();
    // The services outlive this call, so the earlier pack is kept and put back at the end.
    const std::shared_ptr<IFeaturePack> previousPack = SceneServices().m_FeaturePack;
    SceneServices().m_FeaturePack = pack;
    {
        // The inner block drops the hierarchy's local references while the recording pack is still
        // installed.
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        auto scene = hierarchy->CreateObject<CBaseScene2D>("Scene", nullptr);
        auto button = hierarchy->CreateObject<CFuzzConnectButton>("Button", scene);
        // The journal entries counted at the end carry this service number, "Credentials2", so the
        // two must change together.
        button->SetService(2);
        button->SetPosition(vec2{100.0f, 100.0f});
        button->SetWidth(200.0f);
        button->SetHeight(50.0f);
        button->SetPlaysButtonSounds((in.Byte() & 1) != 0);
        if (const std::shared_ptr<CClassField> command =
                CFPConnectButton::s_GenerateLayoutField.m_Field.lock())
            button->OnPropertyChange(command.get());
        auto page = hierarchy->CreateObject<CFuzzDashboard>("Dashboard", scene);
        page->OnLoad();

        // The model of the press: a left button or touch start sets it by position, and a release
        // clears it.
        bool pressedInside = false;
        int wasOpen = 0;
        while (in.More())
        {
            const uint8_t op = in.Byte() % 13;
            // Read for every operation, even those that ignore it, so a record has at least three
            // bytes; a frame and an overlay event read more after it.
            const vec2 at = in.Point();
            SGestureEventInfo touch;
            touch.device = GESTURE_DEVICE_TOUCH;
            touch.type = GESTURE_SIMPLE_TOUCH;
            touch.position = at;
            const int clicksBefore = button->m_Clicks;
            bool release = false;
            switch (op)
            {
            case 0:
                button->FireMouseEnter(nullptr, at);
                break;
            case 1:
                button->FireMouseMoveOver(at);
                break;
            case 2:
            {
                // The button comes from the height, without a further byte: y = 105.6 gives 105 %
                // 3 + 1 = 1.
                const int32_t mouseButton = (static_cast<int>(at.y) % 3) + 1;
                button->FireMouseButtonDown(mouseButton, at);
                // A press of another button leaves the model as it was; a left press outside
                // resets it.
                if (mouseButton == MOUSE_CODE_LEFT)
                    pressedInside = Inside(at);
                break;
            }
            case 3:
                button->FireMouseButtonUp(MOUSE_CODE_LEFT, at);
                release = true;
                break;
            case 4:
                button->FireMouseLeave(nullptr, at);
                break;
            case 5:
                button->SimpleTouchStart(touch);
                pressedInside = Inside(at);
                break;
            case 6:
                button->SimpleTouchUpdate(touch);
                break;
            case 7:
                button->SimpleTouchEnd(touch);
                release = true;
                break;
            case 8:
                button->SimpleTouchCancel(touch);
                break;
            case 9:
                // The step runs from 0 to 2.55, while the page below gets a fixed one.
                button->Update(static_cast<float>(in.Byte()) * 0.01f);
                page->Update(0.02f);
                DispatchDueEvents();
                break;
            case 10:
            {
                // Below 200 the byte picks from the table, so 8 takes entry 2; from 200 up, a name
                // of at most 23 raw bytes follows.
                const uint8_t pick = in.Byte();
                std::string name;
                if (pick < 200)
                    name = kEventNames[pick % std::size(kEventNames)];
                else
                    for (uint8_t n = in.Byte() % 24; n > 0; --n)
                        name.push_back(static_cast<char>(in.Byte()));
                // Passed as a C string, so a raw name ends at its first zero byte.
                page->GetEventListener()->OnEvent(name.c_str());
                break;
            }
            case 11:
                page->Open();
                break;
            default:
                page->Close();
                break;
            }
            const int clicks = button->m_Clicks - clicksBefore;
            if (clicks > 1)
                Fuzz::Fail("one release clicked twice");
            if (clicks == 1 && !(release && Inside(at) && pressedInside))
                Fuzz::Fail("a click without a press and a release inside the button");
            // Cleared only after the click check, which still needs the press that this release
            // ends.
            if (release)
                pressedInside = false;
            // An overlay event is not among the exceptions: if a name closes the page, that may
            // show only at a later frame.
            if (page->IsOpen() != (wasOpen == 1) && op != 11 && op != 12 && op != 9)
                Fuzz::Fail("the page opened or closed without an open, a close or a frame");
            // Taken after every record, so a permitted change becomes the state the next record is
            // compared with.
            wasOpen = page->IsOpen() ? 1 : 0;
        }
        // Runs the events that are due, so the checks below see their effects.
        DispatchDueEvents();
        const CFPConnectButton& shown = *button;
        // One visible push widget of the two is enough.
        if (shown.IsPressed() && !shown.IsHovered() &&
            button->GetStateWidget(false, CFPConnectButton::STATE_PUSH) &&
            !button->GetStateWidget(false, CFPConnectButton::STATE_PUSH)->IsVisibleLocal() &&
            !button->GetStateWidget(true, CFPConnectButton::STATE_PUSH)->IsVisibleLocal())
            Fuzz::Fail("pressed and not hovered, and no push widget shown");
        // Log-in and log-out both count, since clicks may alternate between them; the comparison
        // fails on a missing call as well as on an extra one.
        size_t toggles = 0;
        for (const std::string& call : pack->m_Journal)
            toggles += call == "Credentials2.Login" || call == "Credentials2.Logout" ? 1 : 0;
        if (toggles != static_cast<size_t>(button->m_Clicks))
            Fuzz::Fail("a click that did not toggle the log-in exactly once");
        hierarchy->DestroyObject(page);
    }
    // Events left due after the page's removal run here, before the recording pack is replaced.
    DispatchDueEvents();
    SceneServices().m_FeaturePack = previousPack;
    return 0;
}
