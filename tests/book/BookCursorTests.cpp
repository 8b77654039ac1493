// The cursor over the book: a page sets the cursor of its own layer (4) while the pointer is over it, a
// switcher that of layer 3, each to its custom cursor picture when it has one, else to its cursor name, and
// both clear their layer when the pointer leaves.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "tests/book/BookTestSupport.h"
#include "tests/support/CursorDouble.h"

namespace Tovra::Test
{
namespace
{
class CLayerCursor final : public CCursorDouble
{
public:
    bool SetCursor(int32_t layer, const std::string& name) override
    {
        m_Requests.emplace_back(layer, name);
        return true;
    }
    using CCursorDouble::SetCursor;

    std::vector<std::pair<int32_t, std::string>> m_Requests;
};
} // namespace

class BookCursorTest : public CBookFixture
{
protected:
    void SetUp() override
    {
        CBookFixture::SetUp();
        m_Saved = SceneServices().m_Cursor;
        SceneServices().m_Cursor = cursor;
    }
    void TearDown() override
    {
        SceneServices().m_Cursor = m_Saved;
        CBookFixture::TearDown();
    }

    std::shared_ptr<CLayerCursor> cursor = std::make_shared<CLayerCursor>();

private:
    std::shared_ptr<ICursor> m_Saved;
};

TEST_F(BookCursorTest, PagesAndSwitchersSetTheCursorOfTheirOwnLayerWhileThePointerIsOverThem)
{
    SBookLook look;
    look.m_CurrentPage = 1;
    look.m_Pages[1] = Prop("Cursor", "Hand");
    look.m_Pages[2] = Prop("Cursor", "Hand") + Prop("Custom Cursor", "quill.png");
    LoadBook(look);
    Page(1)->FireMouseEnter(nullptr, {200.0f, 150.0f});
    Page(1)->FireMouseLeave(nullptr, {200.0f, 150.0f});
    Page(2)->FireMouseEnter(nullptr, {600.0f, 150.0f});
    Page(2)->FireMouseLeave(nullptr, {600.0f, 150.0f});
    Forward()->FireMouseEnter(nullptr, {770.0f, 270.0f});
    Forward()->FireMouseLeave(nullptr, {770.0f, 270.0f});
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {4, "Hand"}, {4, ""}, {4, "quill.png"}, {4, ""}, {3, "Default"}, {3, ""}};
    EXPECT_EQ(cursor->m_Requests, expected);
}
} // namespace Tovra::Test
