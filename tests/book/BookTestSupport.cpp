/*
 * Writes a test book as map XML, loads it through the controls fixture and reads the outcome back
 * from the pages' flags and the captured log. A page's number ties its object to its entry in the
 * book's page list. LoadBook comes before any read of the log, which does not exist until then.
 */
#include "tests/book/BookTestSupport.h"

#include "core/Source/Audio/SoundServices.h"
#include "tests/support/GameEnvironment.h"

namespace Tovra::Test
{
namespace
{
// The game's classes are registered once for the whole program.
const auto* const g_BookEnvironment = AddGameEnvironment();
} // namespace

std::string BookRef(int number)
{
    return "5432:1:0:0:0:0:0:0:0:0:" + std::to_string(number);
}

// The book takes number 10, its pages 11 + index and the switchers 40 and 41, so objects beside it
// need others, and in a book of 30 pages page 29 would share the forward switcher's 40.
std::string BookXml(const SBookLook& look)
{
    std::string pages;
    std::string pageList;
    for (int index = 0; index < look.m_PageCount; ++index)
    {
        const auto extra = look.m_Pages.find(index);
        const float x = index % 2 == 0 ? 400.0f : 0.0f;
        pages +=
            Object("Page" + std::to_string(index), "CBookPage", BookPageNumber(index),
                   Size(look.m_PageWidth, 300) + Prop("Transformation.Position", std::to_string(x) + ":0") +
                       (extra != look.m_Pages.end() ? extra->second : std::string()));
        pageList += (pageList.empty() ? "" : "|") + BookRef(BookPageNumber(index));
    }
    const std::string switchers =
        Object("Forward", "CBookPageSwitcher", 40,
               Size(40, 40) + Prop("Transformation.Position", "760:260")) +
        Object("Backward", "CBookPageSwitcher", 41,
               Size(40, 40) + Prop("Transformation.Position", "0:260") + Prop("Switcher type", "1"));
    return Object("Book", "CBook", 10,
                  Size(800, 300) + Prop("Book pages settings.Pages", pageList) +
                      Prop("Page switchers", BookRef(40) + "|" + BookRef(41)) +
                      Prop("Book pages settings.Page flip time", std::to_string(look.m_FlipTime)) +
                      Prop("Book pages settings.Current page number", std::to_string(look.m_CurrentPage)) +
                      Prop("Page flip sound", "page_flip") + look.m_Book,
                  pages + switchers) +
           look.m_Beside;
}

void CBookFixture::SetUp()
{
    CControlsFixture::SetUp();
    m_SavedSounds = SoundServices().m_SoundManager;
    SoundServices().m_SoundManager = sounds;
}

void CBookFixture::TearDown()
{
    log.reset();
    CControlsFixture::TearDown();
    // Put back last, so the base teardown still runs with the recording manager in place.
    SoundServices().m_SoundManager = m_SavedSounds;
}

void CBookFixture::LoadBook(const SBookLook& look)
{
    LoadControls(BookXml(look));
    sounds->m_Played.clear();
    log = std::make_unique<CCapturedLog>();
}

// A part of a hundredth costs a whole frame: 0.075 s runs 8. The 1e-4 margin keeps rounding left
// by the repeated subtraction from adding another.
void CBookFixture::Run(float seconds)
{
    for (float left = seconds; left > 1e-4f; left -= 0.01f)
        Frame(0.01f);
}

void CBookFixture::Click(int page, int32_t kind)
{
    Page(page)->FireClickEvents(kind, Page(page)->LocalToWorld(vec2{200.0f, 150.0f}, true));
}

bool CBookFixture::AnyPageAnimating()
{
    float remaining = 0.0f;
    // Pages are numbered from 0 without a gap, so the first index with no page ends the loop.
    for (int index = 0; Page(index); ++index)
    {
        if (Page(index)->IsAnimating(remaining))
            return true;
    }
    return false;
}

std::vector<int> CBookFixture::ActivePages()
{
    std::vector<int> active;
    for (int index = 0; Page(index); ++index)
    {
        if (Page(index)->IsActive())
            active.push_back(index);
    }
    return active;
}

// Reads the number straight after the prefix, so "Book: OnHide 2" gives 2; with no number there
// std::stoi throws.
std::vector<int> CBookFixture::Logged(const std::string& prefix) const
{
    std::vector<int> pages;
    for (const std::string& line : log->Lines())
    {
        const size_t at = line.find(prefix);
        if (at != std::string::npos)
            pages.push_back(std::stoi(line.substr(at + prefix.size())));
    }
    return pages;
}
} // namespace Tovra::Test
