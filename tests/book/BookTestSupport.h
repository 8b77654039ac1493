#pragma once
// A six-page book loaded from map XML as content writes it: pages 0 to 5, each 400 x 300, the right-hand
// (even) pages beside the spine at x 400, the left-hand ones at x 0; a forward switcher (type 0) and a
// backward one (type 1); a page-flip sound heard by a recording sound manager. The look of a test's book
// comes as extra properties for the book and for each page.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Book/CBook.h"
#include "core/Source/GameObjects/Book/CBookPage.h"
#include "core/Source/GameObjects/Book/CBookPageSwitcher.h"
#include "tests/controls/ControlsTestSupport.h"
#include "tests/hud/HudTestSupport.h"
#include "tests/support/CapturedLog.h"

namespace Tovra::Test
{
struct SBookLook
{
    int m_PageCount = 6;
    int m_CurrentPage = 0;
    float m_FlipTime = 0.5f;
    float m_PageWidth = 400.0f;
    std::string m_Book;
    std::map<int, std::string> m_Pages;
    // Further objects beside the book (a hint system, a second book).
    std::string m_Beside;
};

std::string BookRef(int number);
// The identifier of the book's page.
inline int BookPageNumber(int page)
{
    return 11 + page;
}
std::string BookXml(const SBookLook& look);

class CBookFixture : public CControlsFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    void LoadBook(const SBookLook& look = {});
    std::shared_ptr<CBook> Book() { return Find<CBook>("Book"); }
    std::shared_ptr<CBookPage> Page(int index) { return Find<CBookPage>("Page" + std::to_string(index)); }
    std::shared_ptr<CBookPageSwitcher> Forward() { return Find<CBookPageSwitcher>("Forward"); }
    std::shared_ptr<CBookPageSwitcher> Backward() { return Find<CBookPageSwitcher>("Backward"); }
    // Frames of 1/100 s for the seconds.
    void Run(float seconds);
    void Click(int page, int32_t kind = CLICK_LEFT);
    // Whether a page of the book still turns or is held.
    bool AnyPageAnimating();
    // The pages whose "Active" is set.
    std::vector<int> ActivePages();
    // The page indices of the "Book: OnShow" / "Book: OnHide" lines logged, in order.
    std::vector<int> Shown() const { return Logged("Book: OnShow "); }
    std::vector<int> Hidden() const { return Logged("Book: OnHide "); }
    std::vector<int> Logged(const std::string& prefix) const;

    std::shared_ptr<CRecordingSoundManager> sounds = std::make_shared<CRecordingSoundManager>();
    std::unique_ptr<CCapturedLog> log;

private:
    std::shared_ptr<ISoundManager> m_SavedSounds;
};
} // namespace Tovra::Test
