#pragma once
// The book's hint hook: the hint system treats the book it names as a hint target, offered while the book
// lies closed on its front cover with a page ahead that still needs the player, carried out by opening the
// book.

#include <string>

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/HUD/CHintLogicObjectHook.h"

namespace Tovra
{
class CBook;

class CBookHintHook : public CHintLogicObjectHook
{
    TV_RTTI_CLASS(CBookHintHook, CHintLogicObjectHook)

public:
    void SetBook(const std::shared_ptr<CBook>& book);
    std::shared_ptr<CBook> GetBook() const { return m_Book.lock(); }

    std::string GetHintName() override;
    std::string GetHintPath() override;
    bool FakeUse() override;
    bool DoHintAction() override;
    bool ShowHint() override;

private:
    reference_ptr<CBook> m_Book;
};
} // namespace Tovra
