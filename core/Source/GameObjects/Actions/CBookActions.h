#pragma once
// Content brings a page of a book into view with this action: the leaves between turn at once, and the action
// says whether the page is on view afterwards.

#include "Include/RTTI/Reference.h"
#include "core/Source/GameObjects/Actions/CActionLogic.h"

namespace Tovra
{
class CBook;
class CBookPage;

class CShowBookPageAction : public CActionLogic
{
    TV_RTTI_CLASS(CShowBookPageAction, CActionLogic)

public:
    void SetTarget(const std::shared_ptr<CBook>& book, const std::shared_ptr<CBookPage>& page);

protected:
    bool DoFireAction() override;

private:
    reference_ptr<CBook> m_Book;
    reference_ptr<CBookPage> m_Page;
};
} // namespace Tovra
