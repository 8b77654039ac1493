#pragma once
// Whether a page of a book is part of the spread on view; a turn counts once it has landed.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Conditions/Condition.h"

namespace Tovra
{
class CBook;
class CBookPage;

class CIsBookPageVisibleCondition : public CCondition
{
    TV_RTTI_CLASS(CIsBookPageVisibleCondition, CCondition)

public:
    bool CheckCondition() override;
    void SetTarget(const std::shared_ptr<CBook>& book, const std::shared_ptr<CBookPage>& page);

private:
    reference_ptr<CBook> m_Book;
    reference_ptr<CBookPage> m_Page;
};
} // namespace Tovra
