/*
 * Holds a book and one page by reference and, when fired, passes on the book's own answer to
 * showing that page.
 */
#include "core/Source/GameObjects/Actions/CBookActions.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Book/CBook.h"
#include "core/Source/GameObjects/Book/CBookPage.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CShowBookPageAction, kClassActionLogic)

bool CShowBookPageAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Book", &CShowBookPageAction::m_Book));
    type->AddField(CreateField("", "Book Page", &CShowBookPageAction::m_Page));
    return true;
}

void CShowBookPageAction::SetTarget(const std::shared_ptr<CBook>& book,
                                    const std::shared_ptr<CBookPage>& page)
{
    m_Book = reference_ptr<CBook>(book);
    m_Page = reference_ptr<CBookPage>(page);
}

// Locking both references first keeps book and page alive for the whole call. If either is empty
// or gone, the answer is false and the book is not asked.
bool CShowBookPageAction::DoFireAction()
{
    std::shared_ptr<CBook> book = m_Book.lock();
    std::shared_ptr<CBookPage> page = m_Page.lock();
    return book && page && book->ShowPage(page);
}
} // namespace Tovra
