// The online services' actions, dialog and widgets from arbitrary bytes read as a hierarchy XML document,
// each action fired in play and in a dry run with the desktop's pack (no services); and newsletter pictures
// of any size and pixel count handed to the button and refreshed. Nothing may crash, allocate without bound
// or leave a picture waiting after the button is gone.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/FeaturePack/Objects/Widgets/CFPZPHNewsletterButton.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "tests/fuzz/ActionFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

namespace
{
// Inputs that start with this byte are picture hand-overs, the rest hierarchy documents.
constexpr uint8_t kPictureInput = 0xF7;

std::string OnlineServicesSeed()
{
    // One document holds every action, dialog and widget under test, so a single seed reaches all
    // of them. Values are mostly out of range, missing or of the wrong kind, for instance a CPanel
    // among the score action's service pairs.
    Fuzz::CXmlSeedWriter seed("4321:440");
    const auto property = &Fuzz::CXmlSeedWriter::Property;
    // Passes on three parts, the name, class and properties, or a fourth with nested objects, as
    // the login action uses for its failure action.
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    // Twenty digits, more than an unsigned 64-bit integer can hold (18446744073709551615), so
    // reading it as a number overflows every standard integer width up to that.
    const std::string huge = "99999999999999999999";
    const std::string nowhere = seed.Nowhere();
    const std::string children =
        object("Launch", "CWidget", property("Width", "nan")) +
        object("Guide", "CFPZPHStrategyGuideDialog", property("Launch Widget", seed.Id(1))) +
        object("OnClick_Report", "CFPReportAction", property("Action ID", huge)) +
        object("OnClick_Zph", "CFPZPHReportAction", property("Action ID", "2")) +
        object("OnClick_K7", "CFPK7ReportAction", property("Argument", "$(json:nothing) $(")) +
        object("OnClick_Custom", "CFPReportCustomEventAction",
               property("Object", nowhere) + property("Data", "-" + huge) +
                   property("Is Session Event", "1")) +
        object("OnClick_Achievements", "CFPReportShowAchievementsDialogAction", "") +
        object("OnClick_Help", "CFPReportShowHelpDialogAction", "") +
        object("OnClick_GuideReport", "CFPReportOpenStrategyGuideAction", "") +
        object("OnClick_Significant", "CFPNotifyAboutSignificantEventAction", property("Can prompt", huge)) +
        object("OnClick_Login", "CFPServiceLoginAction",
               property("Service", "-7") + property("Username Label", seed.Id(1)),
               object("On Failure Actions_Again", "CFPServiceLoginAction", property("Service", huge))) +
        object("OnClick_Logout", "CFPServiceLogoutAction", property("Service", huge)) +
        object("OnClick_Post", "CFPPostToFacebookAction",
               property("Message", "[Username][Username]") + property("Achievement", seed.Id(1))) +
        object("OnClick_Once", "CFPPostOnceToFacebookAction",
               property("Key", "") + property("Message", "json:")) +
        object("OnClick_Score", "CFPSubmitScoreAction",
               property("Score", huge) + property("Threshold", "-" + huge),
               object("Services_A", "CFPServiceIdPair", property("Service", huge)) +
                   object("Services_B", "CPanel", "")) +
        object("OnClick_HOTime", "CFPSubmitHOTimeAction", property("HO Scene", seed.Id(1))) +
        object("OnClick_MGTime", "CFPSubmitMinigameTimeAction", property("Minigame", nowhere)) +
        object("OnClick_Native", "CFPShowNativeAchievementDialogAction", "") +
        object("OnClick_Boards", "CFPShowNativeLeaderboardsDialogAction", "") +
        object("OnClick_Overlay", "CFPShowOverlayDialogAction", property("Service", huge)) +
        object("OnClick_ShowGuide", "CFPZPHShowStrategyGuideAction", property("Wrapped ID", huge)) +
        object("OnClick_Rate", "CFPRateAction", "") + object("OnClick_Ban", "CFPBanRateAction", "") +
        object("OnClick_Reset", "CFPResetRateMyAppAction", "") +
        object("OnClick_Prompt", "CFPShowRatePromptAction",
               property("Target Dialog", seed.Id(2)) + property("Show Until Rated", "0")) +
        object("OnClick_Newsletter", "CFPDisplayNewsletterAction", property("Method", huge),
               object("OnWasSent_Again", "CFPDisplayNewsletterAction", "")) +
        object("OnClick_ResetNewsletter", "CFPResetNewsletterAction", "") +
        object("Listener", "CFPNewsletter", "") +
        object("Button", "CFPZPHNewsletterButton", property("Width", "-" + huge));
    return seed.Document(object("Holder", "CGameObject", "", children));
}

// A picture hand-over: two entries, each of a width, a height and as many pixel bytes as the input still
// holds (up to 4096), then refreshes of the button.
std::string PictureSeed(int32_t width, int32_t height, size_t bytes)
{
    std::string seed(1, static_cast<char>(kPictureInput));
    // The layout must match the reads in RunPictures: width, height, a 16-bit count, then the
    // pixels. Sizes of 2 by 2 with 16 bytes give 1 + 2 * (10 + 16) = 53 bytes.
    for (int entry = 0; entry < 2; ++entry)
    {
        seed.append(reinterpret_cast<const char*>(&width), sizeof width);
        seed.append(reinterpret_cast<const char*>(&height), sizeof height);
        // The count is cut to 16 bits while all the bytes are appended, so the two agree only up
        // to 65535 bytes.
        const uint16_t count = static_cast<uint16_t>(bytes);
        seed.append(reinterpret_cast<const char*>(&count), sizeof count);
        seed.append(bytes, '\x7f');
    }
    return seed;
}

// Takes a value off the front and moves both data and size on. When fewer bytes are left than T
// needs, the rest stay zero: 05 01 read as an int32_t on a little-endian host gives 261. The raw
// copy requires a trivially copyable T.
template <class T>
T Take(const uint8_t*& data, size_t& size)
{
    T value{};
    const size_t taken = std::min(size, sizeof value);
    std::memcpy(&value, data, taken);
    data += taken;
    size -= taken;
    return value;
}

void RunPictures(const uint8_t* data, size_t size)
{
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return;
    Fuzz::SHierarchy target("newsletter");
    auto button = std::dynamic_pointer_cast<CFPZPHNewsletterButton>(
        target->CreateObject("Button", "CFPZPHNewsletterButton", nullptr));
    if (!button)
        return;
    // The same entries are given to the button and kept here, so the loop below can change one
    // after the hand-over.
    std::shared_ptr<SNewsletterImageEntry> entries[2];
    for (std::shared_ptr<SNewsletterImageEntry>& entry : entries)
    {
        entry = std::make_shared<SNewsletterImageEntry>();
        // The distance from the start of the array is 0 or 1, which gives the two pictures
        // different names.
        entry->m_Name = "fuzz_newsletter_" + std::to_string(&entry - entries);
        entry->m_PixelWidth = Take<int32_t>(data, size);
        entry->m_PixelHeight = Take<int32_t>(data, size);
        // The display size simply repeats the pixel size, so zero, negative and huge values reach
        // the button unchanged.
        entry->m_Width = static_cast<float>(entry->m_PixelWidth);
        entry->m_Height = static_cast<float>(entry->m_PixelHeight);
        // Elements in braces are evaluated left to right, so Take has already moved past the count
        // when size is read. A count of 100 with 16 bytes left after it yields 16, which keeps the
        // copy inside the input. Writing this as ordinary function arguments would lose that
        // order.
        const size_t count = std::min<size_t>({Take<uint16_t>(data, size), size, 4096});
        entry->m_Pixels.assign(data, data + count);
        data += count;
        size -= count;
    }
    button->SetImages(entries[0], entries[1]);
    for (int refresh = 0; refresh < 5; ++refresh)
    {
        button->RefreshRenderState();
        // The third refresh still sees the second picture's pixels. Clearing them afterwards makes
        // the last two refreshes meet an entry that keeps its size but has no data.
        if (refresh == 2)
            entries[1]->m_Pixels.clear();
    }
    TV_FUZZ_CHECK(button->GetPendingCount() <= 2, "a picture waits twice");
    // The local pointer keeps the button object alive after the hierarchy has destroyed it, so its
    // pending count can still be asked for.
    target->DestroyObject(button);
    TV_FUZZ_CHECK(button->GetPendingCount() == 0, "a picture waits for a destroyed button");
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // The sizes deliberately disagree with the data. 65536 by 65536 is 2^32 pixels, which becomes
    // 0 in 32-bit arithmetic, with only 64 bytes behind it; 8 by 8 comes with 100 bytes, and 2 by
    // 2 with exactly four bytes a pixel.
    return {OnlineServicesSeed(),          PictureSeed(2, 2, 16),  PictureSeed(0, 5, 0),
            PictureSeed(65536, 65536, 64), PictureSeed(-3, 4, 48), PictureSeed(8, 8, 100)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The size is tested before the first byte is read, so an empty input goes to the hierarchy
    // branch. The marker is stripped here, and RunPictures starts directly at the first width.
    if (size > 0 && data[0] == kPictureInput)
        RunPictures(data + 1, size - 1);
    else
        Fuzz::RunHierarchyInput(data, size, "online", Fuzz::FireEveryAction);
    return 0;
}
