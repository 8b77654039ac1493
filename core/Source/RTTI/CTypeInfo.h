#pragma once
// The record of one type the reflection system knows: a primitive value type or (through CClassTypeInfo) a
// reflected class. Records link themselves into one static list when constructed; the registry numbers the
// class tree in post-order so that kind-of questions are a range test.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Tovra
{
class CRTTISystem;

class CTypeInfo
{
public:
    enum EKind : int32_t
    {
        kPrimitive = 0,
        kClass = 3,
    };

    // How a record keeps its name: a static record (a reflected class's, a value type's) is named by a
    // literal and keeps the pointer, where a copy would be a heap block for each of the hundreds of long
    // class names at start; a record made at run time keeps a copy, as its caller's text may not outlive it.
    enum class ENameText
    {
        kLiteral,
        kCopy,
    };

    CTypeInfo(const char* name, uint16_t size, int32_t kind, int32_t typeId,
              ENameText text = ENameText::kCopy);
    virtual ~CTypeInfo();
    CTypeInfo(const CTypeInfo&) = delete;
    CTypeInfo& operator=(const CTypeInfo&) = delete;

    bool IsKindOf(const CTypeInfo* other) const;
    bool IsKindOf(const std::shared_ptr<CTypeInfo>& other) const { return IsKindOf(other.get()); }
    bool IsExactly(const CTypeInfo* other) const { return other == this; }
    bool IsExactly(const std::shared_ptr<CTypeInfo>& other) const { return IsExactly(other.get()); }
    // Derivation steps from other down to this type; -1 when this type is not other or derived from it.
    int32_t GetInheritanceDistance(const CTypeInfo* other) const;
    int32_t GetInheritanceDistance(const std::shared_ptr<CTypeInfo>& other) const
    {
        return GetInheritanceDistance(other.get());
    }
    virtual void MarkInitialized() { m_Initialized = true; }
    virtual bool ResolveBaseType() { return true; }
    // Run by the registry for every record it registers, fewest descendants first; a primitive is ready at
    // once, a class only settles how its members and defaults will be built when first asked for.
    virtual bool PrepareDefaults(uint32_t scratchSize);

    // A pointer to a derived record is taken as it is: made into a pointer to this type first, it would be a
    // copy of the pointer, counted up and down again, for each of the hundreds of records at start.
    template <class T>
    void SetBaseType(const std::shared_ptr<T>& base)
    {
        m_BaseType = base;
    }
    void SetBaseType(std::nullptr_t) { m_BaseType.reset(); }
    std::shared_ptr<CTypeInfo> GetBaseType() const { return m_BaseType.lock(); }
    std::shared_ptr<CTypeInfo> GetSelf() const { return m_Self.lock(); }
    template <class T>
    void SetSelf(const std::shared_ptr<T>& self)
    {
        m_Self = self;
    }

    // The text ends with a zero, so GetName().data() may go where a C string is wanted.
    std::string_view GetName() const { return {m_Name, m_NameLength}; }
    int32_t GetKind() const { return m_Kind; }
    bool IsClass() const { return m_Kind == kClass; }
    int32_t GetTypeId() const { return m_TypeId; }
    int32_t GetEditorKind() const { return m_EditorKind; }
    void SetEditorKind(int32_t kind) { m_EditorKind = kind; }
    uint16_t GetSize() const { return m_Size; }
    int32_t GetUniqueNumber() const { return m_UniqueNumber; }
    int32_t GetClassIndex() const { return m_ClassIndex; }
    int32_t GetDescendantCount() const { return m_DescendantCount; }
    int32_t GetChildCount() const { return m_ChildCount; }
    int32_t GetDepth() const { return m_Depth; }
    bool IsInitialized() const { return m_Initialized; }
    bool IsRegistered() const { return m_Registered; }
    CTypeInfo* GetFirstChild() const { return m_FirstChild; }
    CTypeInfo* GetNextSibling() const { return m_NextSibling; }

    // Drops one descendant here and along the whole base chain; the direct-child count only where indirect
    // is false.
    void RemoveDescendant(bool indirect);

    // Head of the list of every record ever constructed, newest first.
    static CTypeInfo* GetStaticListHead();
    CTypeInfo* GetNextInStaticList() const { return m_NextStatic; }

private:
    friend class CRTTISystem;

    // Pointers first, then the counts and flags: a reflected class's record is one of hundreds in the
    // program's zero-filled data, all touched at start, so its holes cost pages.
    std::weak_ptr<CTypeInfo> m_BaseType;
    std::weak_ptr<CTypeInfo> m_Self;
    const char* m_Name;
    // The copy m_Name points at, for a record that keeps one.
    std::unique_ptr<char[]> m_NameCopy;
    CTypeInfo* m_NextStatic = nullptr;
    CTypeInfo* m_NextSibling = nullptr;
    CTypeInfo* m_PrevSibling = nullptr;
    CTypeInfo* m_FirstChild = nullptr;
    uint32_t m_NameLength;
    int32_t m_EditorKind = 0;
    int32_t m_Kind;
    int32_t m_TypeId;
    int32_t m_ChildCount = -1;
    int32_t m_DescendantCount = -1;
    int32_t m_ClassIndex = -1;
    int32_t m_Depth = 0;
    int32_t m_UniqueNumber;
    uint16_t m_Size;
    bool m_Initialized = false;
    bool m_Registered = false;
    bool m_InStaticList = false;
};

std::shared_ptr<CTypeInfo> CreatePrimitiveTypeInfo(const char* name, uint16_t size, int32_t editorKind,
                                                   int32_t typeId);

// The primitive value types, created before main in this order.
extern std::shared_ptr<CTypeInfo> g_TypeInfoVoid;
extern std::shared_ptr<CTypeInfo> g_TypeInfoBool;
extern std::shared_ptr<CTypeInfo> g_TypeInfoByte;
extern std::shared_ptr<CTypeInfo> g_TypeInfoChar;
extern std::shared_ptr<CTypeInfo> g_TypeInfoInt16;
extern std::shared_ptr<CTypeInfo> g_TypeInfoUInt16;
extern std::shared_ptr<CTypeInfo> g_TypeInfoInt32;
extern std::shared_ptr<CTypeInfo> g_TypeInfoUInt32;
extern std::shared_ptr<CTypeInfo> g_TypeInfoInt64;
extern std::shared_ptr<CTypeInfo> g_TypeInfoUInt64;
extern std::shared_ptr<CTypeInfo> g_TypeInfoFloat;
extern std::shared_ptr<CTypeInfo> g_TypeInfoDouble;
extern std::shared_ptr<CTypeInfo> g_TypeInfoTNone;
extern std::shared_ptr<CTypeInfo> g_TypeInfoString;
extern std::shared_ptr<CTypeInfo> g_TypeInfoNiloGuid;
extern std::shared_ptr<CTypeInfo> g_TypeInfoVec2;
extern std::shared_ptr<CTypeInfo> g_TypeInfoVec3;
extern std::shared_ptr<CTypeInfo> g_TypeInfoColor;
extern std::shared_ptr<CTypeInfo> g_TypeInfoQuaternion;
extern std::shared_ptr<CTypeInfo> g_TypeInfoMatrix3;
extern std::shared_ptr<CTypeInfo> g_TypeInfoMatrix4;
extern std::shared_ptr<CTypeInfo> g_TypeInfoSGestureEventInfo;
extern std::shared_ptr<CTypeInfo> g_TypeInfoSDragGestureEventInfo;
extern std::shared_ptr<CTypeInfo> g_TypeInfoSGrabGestureEventInfo;
// The highest unique number handed out so far.
uint32_t GetTypeNumberCount();
} // namespace Tovra
