/*
 * Passes the hint system's questions and actions on to the book held in m_Book. Each override
 * locks the reference afresh, so with a book unset or gone the name and path come back empty and
 * the other answers are false.
 */
#include "core/Source/GameObjects/HUD/CBookHintHook.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/GameObjects/Book/CBook.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CBookHintHook, 0)

bool CBookHintHook::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Book", &CBookHintHook::m_Book)) | FieldFlags(0x1);
    return true;
}

void CBookHintHook::SetBook(const std::shared_ptr<CBook>& book)
{
    m_Book = reference_ptr<CBook>(book);
}

std::string CBookHintHook::GetHintName()
{
    const std::shared_ptr<CBook> book = m_Book.lock();
    return book ? book->GetName() : std::string();
}

std::string CBookHintHook::GetHintPath()
{
    const std::shared_ptr<CBook> book = m_Book.lock();
    return book ? book->GetPath() : std::string();
}

// Asks only IsHintAvailable; ExecuteHint is left to DoHintAction, so a trial does not carry out
// the hint.
bool CBookHintHook::FakeUse()
{
    const std::shared_ptr<CBook> book = m_Book.lock();
    return book && book->IsHintAvailable();
}

bool CBookHintHook::DoHintAction()
{
    const std::shared_ptr<CBook> book = m_Book.lock();
    return book && book->ExecuteHint();
}

bool CBookHintHook::ShowHint()
{
    const std::shared_ptr<CBook> book = m_Book.lock();
    return book && book->ShowHint();
}
} // namespace Tovra
