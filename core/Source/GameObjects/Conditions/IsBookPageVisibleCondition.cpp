/*
 * Asks a referenced book whether a referenced page is visible; the book makes the decision, this
 * class only supplies the pair.
 */
#include "core/Source/GameObjects/Conditions/IsBookPageVisibleCondition.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Book/CBook.h"
#include "core/Source/GameObjects/Book/CBookPage.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CIsBookPageVisibleCondition, 0)

bool CIsBookPageVisibleCondition::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Book", &CIsBookPageVisibleCondition::m_Book));
    type->AddField(CreateField("", "Book Page", &CIsBookPageVisibleCondition::m_Page));
    return true;
}

void CIsBookPageVisibleCondition::SetTarget(const std::shared_ptr<CBook>& book,
                                            const std::shared_ptr<CBookPage>& page)
{
    m_Book = reference_ptr<CBook>(book);
    m_Page = reference_ptr<CBookPage>(page);
}

bool CIsBookPageVisibleCondition::CheckCondition()
{
    std::shared_ptr<CBook> book = m_Book.lock();
    std::shared_ptr<CBookPage> page = m_Page.lock();
    // Both references must resolve before the book is asked. If either is missing the raw answer
    // is false, so a reversed condition counts the page as not visible and is fulfilled.
    return book && page && book->IsPageVisible(page);
}
} // namespace Tovra
