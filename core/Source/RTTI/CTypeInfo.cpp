/*
 * Builds the type records and answers questions about how they are related. The constructor takes
 * the next unique number and pushes the record onto the front of one static list, and the
 * destructor unlinks it, so a walk from the head meets just the living records. Primitive records
 * come from a single helper, which the globals at the end use with literal names and run-time
 * callers use with copied ones. The kind-of and distance questions rest on the class index,
 * descendant count and depth; until the index is set, they answer false or -1.
 */
#include "core/Source/RTTI/CTypeInfo.h"

#include <cstring>

namespace Tovra
{
namespace
{
// Constant-initialised, so records built by static initialisers of any file find a valid list head
// whatever order the files' initialisers run in.
constinit CTypeInfo* s_StaticListHead = nullptr;
// Raised before use, so the first record gets 1 and 0 is no record's number. Destroying a record
// does not lower it, so numbers are not reused.
constinit int32_t s_TypeCounter = 0;
} // namespace

uint32_t GetTypeNumberCount()
{
    return static_cast<uint32_t>(s_TypeCounter);
}
// namespace

CTypeInfo::CTypeInfo(const char* name, uint16_t size, int32_t kind, int32_t typeId, ENameText text)
    : m_Name(name != nullptr ? name : ""), m_NameLength(static_cast<uint32_t>(std::strlen(m_Name))),
      m_Kind(kind), m_TypeId(typeId), m_UniqueNumber(++s_TypeCounter), m_Size(size)
{
    if (text == ENameText::kCopy)
    {
        // One byte more than the length, so that the terminating zero is copied too and
        // GetName().data() still works as a C string.
        m_NameCopy = std::make_unique<char[]>(m_NameLength + 1);
        std::memcpy(m_NameCopy.get(), m_Name, m_NameLength + 1);
        // m_Name must follow the copy, since the caller's text may be gone after this constructor
        // returns.
        m_Name = m_NameCopy.get();
    }
    m_NextStatic = s_StaticListHead;
    s_StaticListHead = this;
    m_InStaticList = true;
}

CTypeInfo::~CTypeInfo()
{
    // Records die at exit in any order; unlink so the list never points at freed memory.
    if (m_InStaticList)
    {
        // Walks the links rather than the records, so removing the head and removing a record from
        // the middle are the same assignment.
        for (CTypeInfo** link = &s_StaticListHead; *link != nullptr; link = &(*link)->m_NextStatic)
        {
            if (*link == this)
            {
                *link = m_NextStatic;
                break;
            }
        }
        m_InStaticList = false;
    }
}

CTypeInfo* CTypeInfo::GetStaticListHead()
{
    return s_StaticListHead;
}

// In post-order a type comes right after all its descendants, so they fill the m_DescendantCount
// indices just below its own. Say C derives from A, and A and B from Base: C=0, A=1, B=2, Base=3.
// Base, with 3 descendants, covers 0 to 3 and so takes in A; A, with 1, covers 0 to 1 and leaves
// out B. A type is a kind of itself, but only once it has an index.
bool CTypeInfo::IsKindOf(const CTypeInfo* other) const
{
    if (other == nullptr)
    {
        return false;
    }
    return m_ClassIndex >= other->m_ClassIndex - other->m_DescendantCount &&
           m_ClassIndex <= other->m_ClassIndex && other->m_ClassIndex >= 0 && m_ClassIndex >= 0;
}

int32_t CTypeInfo::GetInheritanceDistance(const CTypeInfo* other) const
{
    if (other == nullptr || m_ClassIndex < 0 || other->m_ClassIndex < 0)
    {
        return -1;
    }
    const int32_t distance = other->m_ClassIndex - m_ClassIndex;
    // Below zero, this type is numbered after other; above the count, it lies in an earlier
    // subtree. With C=0, A=1, B=2, Base=3, B asked about A gives 1 - 2 = -1 and fails, while C
    // asked about Base gives 3, which is allowed.
    if (distance < 0 || distance > other->m_DescendantCount)
    {
        return -1;
    }
    // The index gap is no measure of derivation: C is 3 places before Base but only 2 levels
    // deeper, so the depths give the answer.
    return m_Depth - other->m_Depth;
}

bool CTypeInfo::PrepareDefaults(uint32_t /*scratchSize*/)
{
    MarkInitialized();
    return true;
}

// Call it on the direct base of the type that goes, with indirect false. That base loses a child
// and a descendant; the ones above it, reached with indirect true, lose a descendant only. The
// walk stops at a record whose base is unset or already destroyed.
void CTypeInfo::RemoveDescendant(bool indirect)
{
    --m_DescendantCount;
    if (!indirect)
    {
        --m_ChildCount;
    }
    if (auto base = m_BaseType.lock())
    {
        base->RemoveDescendant(true);
    }
}

namespace
{
std::shared_ptr<CTypeInfo> MakePrimitiveRecord(const char* name, uint16_t size, int32_t editorKind,
                                               int32_t typeId, CTypeInfo::ENameText text)
{
    auto record = std::make_shared<CTypeInfo>(name, size, CTypeInfo::kPrimitive, typeId, text);
    // The constructor cannot know its owning shared_ptr, so GetSelf() returns null until this is
    // set. It is held weakly, so the record does not keep itself alive.
    record->SetSelf(record);
    record->SetEditorKind(editorKind);
    return record;
}

// The value types below are named by literals.
std::shared_ptr<CTypeInfo> StaticPrimitive(const char* name, uint16_t size, int32_t editorKind,
                                           int32_t typeId)
{
    return MakePrimitiveRecord(name, size, editorKind, typeId, CTypeInfo::ENameText::kLiteral);
}
} // namespace

std::shared_ptr<CTypeInfo> CreatePrimitiveTypeInfo(const char* name, uint16_t size, int32_t editorKind,
                                                   int32_t typeId)
{
    return MakePrimitiveRecord(name, size, editorKind, typeId, CTypeInfo::ENameText::kCopy);
}

// Sizes of the value types that live in other subsystems are fixed here so that the records need none of
// their headers; the field templates check them against the real types.
std::shared_ptr<CTypeInfo> g_TypeInfoVoid = StaticPrimitive("void", 0, 0, 1);
std::shared_ptr<CTypeInfo> g_TypeInfoBool = StaticPrimitive("bool", 1, 5, 2);
std::shared_ptr<CTypeInfo> g_TypeInfoByte = StaticPrimitive("byte", 1, 0, 3);
std::shared_ptr<CTypeInfo> g_TypeInfoChar = StaticPrimitive("char", 1, 0, 4);
std::shared_ptr<CTypeInfo> g_TypeInfoInt16 = StaticPrimitive("int16", 2, 0, 5);
std::shared_ptr<CTypeInfo> g_TypeInfoUInt16 = StaticPrimitive("uint16", 2, 0, 6);
std::shared_ptr<CTypeInfo> g_TypeInfoInt32 = StaticPrimitive("int32", 4, 2, 7);
// Shares editor kind 2 with int32, so the editor kind does not tell the two apart; the type ids 7
// and 8 do.
std::shared_ptr<CTypeInfo> g_TypeInfoUInt32 = StaticPrimitive("uint32", 4, 2, 8);
std::shared_ptr<CTypeInfo> g_TypeInfoInt64 = StaticPrimitive("int64", 8, 0, 18);
std::shared_ptr<CTypeInfo> g_TypeInfoUInt64 = StaticPrimitive("uint64", 8, 0, 19);
std::shared_ptr<CTypeInfo> g_TypeInfoFloat = StaticPrimitive("float", 4, 3, 9);
std::shared_ptr<CTypeInfo> g_TypeInfoDouble = StaticPrimitive("double", 8, 4, 10);
// Type id 0 is also given to the three gesture records below, so it does not identify one record.
std::shared_ptr<CTypeInfo> g_TypeInfoTNone = StaticPrimitive("TNone", 0, 0, 0);
// The size of std::string differs between standard libraries, so it is measured here instead of
// being written as a number.
std::shared_ptr<CTypeInfo> g_TypeInfoString =
    StaticPrimitive("string", static_cast<uint16_t>(sizeof(std::string)), 6, 11);
std::shared_ptr<CTypeInfo> g_TypeInfoNiloGuid = StaticPrimitive("NILO_GUID", 20, 1, 12);
std::shared_ptr<CTypeInfo> g_TypeInfoVec2 = StaticPrimitive("vec2", 8, 8, 14);
std::shared_ptr<CTypeInfo> g_TypeInfoVec3 = StaticPrimitive("vec3", 12, 9, 15);
std::shared_ptr<CTypeInfo> g_TypeInfoColor = StaticPrimitive("color", 16, 11, 16);
std::shared_ptr<CTypeInfo> g_TypeInfoQuaternion = StaticPrimitive("quaternion", 16, 10, 17);
std::shared_ptr<CTypeInfo> g_TypeInfoMatrix3 = StaticPrimitive("matrix3", 36, 0, 21);
std::shared_ptr<CTypeInfo> g_TypeInfoMatrix4 = StaticPrimitive("matrix4", 64, 0, 22);
std::shared_ptr<CTypeInfo> g_TypeInfoSGestureEventInfo = StaticPrimitive("SGestureEventInfo", 0, 1, 0);
std::shared_ptr<CTypeInfo> g_TypeInfoSDragGestureEventInfo =
    StaticPrimitive("SDragGestureEventInfo", 0, 1, 0);
std::shared_ptr<CTypeInfo> g_TypeInfoSGrabGestureEventInfo =
    StaticPrimitive("SGrabGestureEventInfo", 0, 1, 0);
} // namespace Tovra
