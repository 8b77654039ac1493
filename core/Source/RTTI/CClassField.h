#pragma once
// One reflected member of a class: names, value type, flags and editor metadata, and the operations through
// which the engine reads, writes, compares, converts, saves and loads the member inside an object without
// knowing its type. A plain CClassField has no member (editor-only entries); the typed fields of
// Include/RTTI/ClassFieldImpl.h implement the operations for one member type each.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/Source/RTTI/CFunctionType.h"
#include "core/Source/RTTI/MemberNameIndex.h"

namespace Tovra
{
class CClassTypeInfo;
class CGuidReplacer;
class CRttiClass;
class IDropDownList;
class IStreamReader;
class IStreamWriter;
class IValue;
class IVariant;

// Field flags.
enum EFieldFlags : uint32_t
{
    kFieldReadOnly = 0x1,
    kFieldAngle = 0x2,
    kFieldFileName = 0x4,
    kFieldLocalized = 0x8,
    kFieldFontName = 0x10,
    kFieldReported = 0x20,
    kFieldPickedFromList = 0x40,
    kFieldCustom = 0x80,
    kFieldNoXmlLoadNoBinary = 0x100,
    kFieldNoXmlSaveNoBinary = 0x200,
    kFieldNoXmlLoad = 0x400,
    kFieldNoXmlSave = 0x800,
    kFieldFlagBit = 0x1000,
    kFieldAlwaysSaved = 0x2000,
    kFieldBitContainer = 0x10000,
    kFieldEditorAction = 0x80000,
    // What a field that cannot hold a value gets.
    kFieldNoValueMask = 0x1F00,
    // Fields with any of these are not in a class's serialised list.
    kFieldNotSerializedMask = 0x1300,
};

// The editor's file-dialog filter of an image file field (kFieldFileName).
inline constexpr const char* kImageFileFilter =
    "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;All image formats (*.dds "
    "*.jpg *.jpeg *.png)";

// The editor's file-dialog filter of a sound file field (kFieldFileName).
inline constexpr const char* kSoundFileFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";

// Editor value kinds beyond the primitive types' own.
enum EFieldEditorKind : int32_t
{
    kEditorKindNone = 0,
    kEditorKindCustom = 1,
    kEditorKindObject = 7,
    kEditorKindFileName = 12,
    kEditorKindFontName = 13,
    kEditorKindLocalized = 14,
    kEditorKindList = 0x80,
};

// Type id of object references (no primitive record carries it).
inline constexpr int32_t kTypeIdObjectReference = 13;
inline constexpr int32_t kTypeIdString = 11;

using DropDownFactory = std::shared_ptr<IDropDownList> (*)();
class CRttiClass;
// A list made for one object's field: what the field may take there, such as the names of records its game
// holds. The editor asks it of the object it shows; a field with none offers its plain list.
using OwnerDropDownFactory = std::shared_ptr<IDropDownList> (*)(CRttiClass& owner);

class CClassField
{
public:
    // A typed member at the given offset (the offset may be filled in later, from the default instance).
    // The names are copied once, here: registrations pass literals, and a few build names as they go.
    CClassField(std::string_view groupPath, std::string_view name, uint16_t memberOffset);
    // A plain field: an editor-only entry without a member.
    CClassField(std::string_view groupPath, std::string_view name);
    virtual ~CClassField() = default;
    CClassField(const CClassField&) = delete;
    CClassField& operator=(const CClassField&) = delete;

    virtual bool IsVector() const { return false; }
    virtual bool IsDefault(const CRttiClass* /*object*/) const { return true; }
    virtual bool IsEqualToVariant(const CRttiClass* /*object*/, const IVariant& /*variant*/) const
    {
        return false;
    }
    virtual bool IsEqual(const CRttiClass* /*object*/, const CClassField* /*field*/,
                         const CRttiClass* /*other*/) const
    {
        return false;
    }
    virtual void* GetValueAddress(CRttiClass* /*object*/) const { return nullptr; }
    virtual bool SetValue(CRttiClass* /*object*/, const void* /*value*/, uint32_t /*instanceTag*/) const
    {
        return false;
    }
    virtual void RemapReferences(CRttiClass* /*object*/, const CGuidReplacer& /*replacer*/) const {}
    // False only while a numeric member still holds the 0xFE filler of a scratch instance.
    virtual bool IsInitialized(const CRttiClass* object) const;
    virtual bool SetFromVariant(CRttiClass* /*object*/, const IVariant& /*variant*/,
                                uint32_t /*instanceTag*/) const
    {
        return false;
    }
    // The XML form; references also pass through the replacer when one is given.
    virtual bool LoadFromString(CRttiClass* /*object*/, const char* /*text*/, uint32_t /*instanceTag*/,
                                const CGuidReplacer* /*replacer*/) const
    {
        return false;
    }
    virtual bool SetFromString(CRttiClass* /*object*/, const char* /*text*/, uint32_t /*instanceTag*/) const
    {
        return false;
    }
    // A variant bound to the member; the caller owns it and must not use it after the object is gone.
    virtual std::unique_ptr<IVariant> CreateVariant(CRttiClass* object) const;
    virtual bool ToString(const CRttiClass* /*object*/, std::string& /*text*/) const { return false; }
    virtual std::shared_ptr<IValue> CreateValue() const { return {}; }
    // Takes the member of the class's default instance as the field's default.
    virtual bool StoreDefault(const CRttiClass* /*object*/) { return false; }
    virtual uint32_t LoadBinary(CRttiClass* /*object*/, IStreamReader& /*reader*/) const { return 0; }
    // The value from its whole binary form lying in memory, without a reader: the loader asks this first for
    // every field of a record. False (nothing read) sends it through LoadBinary instead.
    virtual bool LoadFromBytes(CRttiClass* /*object*/, const uint8_t* /*bytes*/, uint32_t /*length*/) const
    {
        return false;
    }
    virtual uint32_t LoadElementBinary(CRttiClass* /*object*/, IStreamReader& /*reader*/) const { return 0; }
    virtual uint32_t SaveBinary(const CRttiClass* /*object*/, IStreamWriter& /*writer*/) const { return 0; }

    // Element operations of vector fields; an index outside the vector is refused.
    virtual bool InsertDefaultElement(CRttiClass* /*object*/, uint32_t /*index*/) const { return false; }
    virtual bool InsertElementFromString(CRttiClass* /*object*/, uint32_t /*index*/, const char* /*text*/,
                                         uint32_t /*instanceTag*/) const
    {
        return false;
    }
    virtual bool InsertElement(CRttiClass* /*object*/, uint32_t /*index*/, const void* /*value*/,
                               uint32_t /*instanceTag*/) const
    {
        return false;
    }
    virtual bool AppendElementFromString(CRttiClass* /*object*/, const char* /*text*/,
                                         uint32_t /*instanceTag*/) const
    {
        return false;
    }
    virtual bool AppendElement(CRttiClass* /*object*/, const void* /*value*/, uint32_t /*instanceTag*/) const
    {
        return false;
    }
    virtual bool SetElementFromString(CRttiClass* /*object*/, uint32_t /*index*/, const char* /*text*/,
                                      uint32_t /*instanceTag*/) const
    {
        return false;
    }
    virtual bool SetElement(CRttiClass* /*object*/, uint32_t /*index*/, const void* /*value*/,
                            uint32_t /*instanceTag*/) const
    {
        return false;
    }
    virtual bool ElementToString(const CRttiClass* /*object*/, uint32_t /*index*/,
                                 std::string& /*text*/) const
    {
        return false;
    }
    virtual bool GetElement(const CRttiClass* /*object*/, uint32_t /*index*/, void* /*value*/) const
    {
        return false;
    }
    virtual bool RemoveLastElement(CRttiClass* /*object*/) const { return false; }
    virtual bool ResizeElements(CRttiClass* /*object*/, uint32_t /*count*/) const { return false; }
    virtual bool RemoveElement(CRttiClass* /*object*/, uint32_t /*index*/) const { return false; }
    virtual bool MoveElementDown(CRttiClass* /*object*/, uint32_t /*index*/) const { return false; }
    virtual bool MoveElementUp(CRttiClass* /*object*/, uint32_t /*index*/) const { return false; }
    virtual uint32_t GetElementCount(const CRttiClass* /*object*/) const { return 0; }

    // Resolves the value type and validates the field; run once by CClassTypeInfo::AddField.
    virtual bool InitField() { return Init(); }
    virtual const void* GetConstValueAddress(const CRttiClass* object) const
    {
        return GetValueAddress(const_cast<CRttiClass*>(object));
    }
    virtual void* GetMemberAddress(const CRttiClass* /*object*/) const { return nullptr; }

    // Text forms without an instance tag, for class-specific loading code.
    bool SetFromString(CRttiClass* object, const std::string& text) const
    {
        return SetFromString(object, text.c_str(), 0);
    }

    std::shared_ptr<CClassTypeInfo> GetClassTypeInfo() const { return m_OwnerClass.lock(); }
    CClassTypeInfo* GetClassTypeInfoPtr() const { return m_pOwnerClass; }
    std::shared_ptr<CTypeInfo> GetValueType() const { return m_ValueType.m_Type.lock(); }
    uint32_t GetQualifierFlags() const { return m_ValueType.m_Flags; }
    const STypeSlot& GetValueTypeSlot() const { return m_ValueType; }
    uint32_t GetFlags() const { return m_Flags; }
    int32_t GetEditorKind() const { return m_EditorKind; }
    int32_t GetTypeId() const { return m_TypeId; }
    uint32_t GetUniqueNumber() const { return m_UniqueNumber; }
    uint32_t GetBitMask() const { return m_BitMask; }
    // Only the full name's hash is kept: it is what saves write and what the class's name table is keyed by.
    uint32_t GetNameHash() const { return CMemberNameIndex::Hash(GetName()); }
    uint32_t GetFullNameHash() const { return m_FullNameHash; }
    uint32_t GetSizeHint() const { return m_SizeHint; }
    float GetStep() const { return m_Step; }
    uint16_t GetMemberOffset() const { return m_MemberOffset; }
    uint16_t GetInnerOffset() const { return m_InnerOffset; }
    uint16_t GetFieldIndex() const { return m_FieldIndex; }
    uint8_t GetDecimalDigits() const { return m_DecimalDigits; }
    uint8_t GetBitContainerSlot() const { return m_BitContainerSlot; }
    // The name and the full name end with a NUL; the group path, the start of the full name, does not.
    std::string_view GetName() const { return {m_Text + m_NameStart, m_FullLength - m_NameStart}; }
    std::string_view GetGroupPath() const { return {m_Text, m_NameStart == 0 ? 0 : m_NameStart - 1u}; }
    std::string_view GetFullName() const { return {m_Text, m_FullLength}; }
    std::string_view GetGroup() const { return m_Group; }
    std::string_view GetDescription() const { return m_Description; }
    std::string_view GetFileFilter() const { return m_FileFilter; }
    // No field of the engine's classes has one; the editor's property interface asks for it.
    const std::string& GetAuxiliaryText() const { return NoText(); }
    DropDownFactory GetDropDownFactory() const { return m_DropDownFactory; }
    OwnerDropDownFactory GetOwnerDropDownFactory() const { return m_OwnerDropDownFactory; }
    // The list the field offers in owner's place: the owner's own where the field makes one, else its plain
    // list; null when it has neither.
    std::shared_ptr<IDropDownList> MakeDropDown(CRttiClass* owner) const;
    std::shared_ptr<CClassField> GetSelf() const { return m_Self.lock(); }
    std::shared_ptr<CClassField> GetBitContainer() const { return m_BitContainer.lock(); }

    void SetSelf(const std::shared_ptr<CClassField>& self) { m_Self = self; }
    // ORs the flags in after the text-kind rules; bits are never cleared.
    void ApplyFlags(uint32_t flags);
    void SetPrecision(uint8_t digits) { m_DecimalDigits = digits; }
    void SetStep(float step) { m_Step = step; }
    // The setters keep a copy of the text; the Static ones keep the text itself, which must live as long as
    // the program (a literal or a constant, as registrations pass them).
    void SetDescription(std::string_view text);
    void SetStaticDescription(std::string_view text) { m_Description = text; }
    void SetGroup(std::string_view text);
    void SetStaticGroup(std::string_view text) { m_Group = text; }
    void SetFileFilter(std::string_view text);
    void SetStaticFileFilter(std::string_view text) { m_FileFilter = text; }
    void SetDropDownFactory(DropDownFactory factory) { m_DropDownFactory = factory; }
    void SetOwnerDropDownFactory(OwnerDropDownFactory factory) { m_OwnerDropDownFactory = factory; }
    void SetBitContainer(const std::shared_ptr<CClassField>& container) { m_BitContainer = container; }

protected:
    friend class CClassTypeInfo;

    // Copies of editor texts given by a setter, made on the first one: registrations give literals, which the
    // fields only point at, and most fields in a run never have a text or never show it.
    struct SEditorTexts
    {
        std::string m_Description;
        std::string m_FileFilter;
        std::string m_Group;
    };
    // Room for the full name in the field itself: registrations' names are a few dozen characters at most,
    // and hundreds of fields each took one to three heap blocks for their names at their class's build.
    static constexpr size_t kInlineTextSize = 48;

    static const std::string& NoText();
    SEditorTexts& EditorTexts();

    // The validation behind InitField: derives the editor kind and type id from the value type.
    bool Init();
    void SetOwner(const std::shared_ptr<CClassTypeInfo>& owner, uint16_t index);
    void SetMemberOffset(uint16_t offset) { m_MemberOffset = offset; }

    STypeSlot m_ValueType;
    uint32_t m_Flags = 0;
    int32_t m_EditorKind = 0;
    int32_t m_TypeId = 0;
    uint32_t m_UniqueNumber;
    uint32_t m_BitMask = 0;
    uint32_t m_FullNameHash = 0;
    uint32_t m_SizeHint = 4;
    float m_Step = 1.0f;
    uint16_t m_MemberOffset = 0;
    uint16_t m_InnerOffset = 0;
    uint16_t m_FieldIndex = 0;
    uint8_t m_DecimalDigits = 2;
    uint8_t m_BitContainerSlot = 0xFF;
    // "group.name" or "name", NUL-ended: the full name, whose tail from m_NameStart is the name. It lies in
    // m_InlineText, or in m_LongText when it does not fit.
    const char* m_Text = m_InlineText;
    uint32_t m_NameStart = 0;
    uint32_t m_FullLength = 0;
    std::unique_ptr<char[]> m_LongText;
    std::string_view m_Group;
    std::string_view m_Description;
    std::string_view m_FileFilter;
    std::unique_ptr<SEditorTexts> m_EditorTexts;
    DropDownFactory m_DropDownFactory = nullptr;
    OwnerDropDownFactory m_OwnerDropDownFactory = nullptr;
    std::weak_ptr<CClassField> m_Self;
    std::weak_ptr<CClassTypeInfo> m_OwnerClass;
    CClassTypeInfo* m_pOwnerClass = nullptr;
    std::weak_ptr<CClassField> m_BitContainer;
    char m_InlineText[kInlineTextSize];
};

namespace FieldDetail
{
// Where a field is built. Made inside a class's member registration (on the thread that runs it), it lies in
// storage the class owns, placed in regions the classes built share, instead of an allocation each: a run
// builds hundreds of fields as it first uses their classes, and the class holds them to its end anyway (each
// shared pointer to one shares the storage's count). Made anywhere else, it has a block of its own with its
// reference counts at the start, freed once the last weak reference goes.
struct SFieldPlace
{
    void* m_Memory;
    // The field's own block, or null in a class's storage.
    void* m_Block;
    // The storage's record of the field, or null in a block of its own.
    void* m_Record;
};
SFieldPlace PlaceField(size_t size);
// The shared pointer to the field built at the place; AbandonPlace when its constructor threw instead.
std::shared_ptr<CClassField> AdoptField(CClassField* field, const SFieldPlace& place);
void AbandonPlace(const SFieldPlace& place) noexcept;

template <class F, class... A>
std::shared_ptr<CClassField> MakeField(A&&... arguments)
{
    static_assert(std::is_base_of_v<CClassField, F>, "only fields are placed as fields");
    static_assert(alignof(F) <= alignof(std::max_align_t), "the field lies at the allocation's alignment");
    const SFieldPlace place = PlaceField(sizeof(F));
    CClassField* field = nullptr;
    try
    {
        field = ::new (place.m_Memory) F(std::forward<A>(arguments)...);
    }
    catch (...)
    {
        AbandonPlace(place);
        throw;
    }
    return AdoptField(field, place);
}
} // namespace FieldDetail

// A plain field for editor-only entries (events, editor actions).
std::shared_ptr<CClassField> CreateField(std::string_view groupPath, std::string_view name);

// Field modifiers: each changes a non-empty field and returns it, so they chain; an empty pointer passes.
std::shared_ptr<CClassField> SetFieldFlags(std::shared_ptr<CClassField> field, uint32_t flags);
std::shared_ptr<CClassField> SetFieldPrecision(std::shared_ptr<CClassField> field, uint8_t digits);
std::shared_ptr<CClassField> SetFieldStep(std::shared_ptr<CClassField> field, float step);
std::shared_ptr<CClassField> SetFieldDropDownFactory(std::shared_ptr<CClassField> field,
                                                     DropDownFactory factory);
std::shared_ptr<CClassField> SetFieldDescription(std::shared_ptr<CClassField> field, std::string_view text);
std::shared_ptr<CClassField> SetFieldGroup(std::shared_ptr<CClassField> field, std::string_view text);
std::shared_ptr<CClassField> SetFieldFileFilter(std::shared_ptr<CClassField> field, std::string_view text);

// The same modifiers in pipe form, so a registration reads as one line per field:
//     type->AddField(CreateField("Logic", "Speed", &CLamp::m_Speed)) | FieldStep(0.5f) |
//     FieldDescription("...");
// A modifier's text is kept as it is given, not copied, so it must live as long as the program: the type
// takes only a literal or another constant expression (its constructor runs as the program is compiled), and
// a text made at run time goes through SetFieldDescription and its neighbours, which keep a copy.
class CStaticFieldText
{
public:
    constexpr CStaticFieldText() = default;
    consteval CStaticFieldText(const char* text) : m_Text(text != nullptr ? text : "") {}
    const char* Get() const { return m_Text; }

private:
    const char* m_Text = "";
};

struct SFieldModifier
{
    enum EKind
    {
        kFlags,
        kPrecision,
        kStep,
        kDropDown,
        kOwnerDropDown,
        kDescription,
        kGroup,
        kFileFilter,
    };
    EKind m_Kind;
    uint32_t m_Number = 0;
    float m_Step = 0.0f;
    DropDownFactory m_Factory = nullptr;
    CStaticFieldText m_Text{};
    OwnerDropDownFactory m_OwnerFactory = nullptr;
};
inline SFieldModifier FieldFlags(uint32_t flags)
{
    return {SFieldModifier::kFlags, flags};
}
inline SFieldModifier FieldPrecision(uint8_t digits)
{
    return {SFieldModifier::kPrecision, digits};
}
inline SFieldModifier FieldStep(float step)
{
    return {SFieldModifier::kStep, 0, step};
}
inline SFieldModifier FieldDropDownFactory(DropDownFactory factory)
{
    return {SFieldModifier::kDropDown, 0, 0.0f, factory};
}
inline SFieldModifier FieldOwnerDropDownFactory(OwnerDropDownFactory factory)
{
    return {SFieldModifier::kOwnerDropDown, 0, 0.0f, nullptr, {}, factory};
}
inline SFieldModifier FieldDescription(CStaticFieldText text)
{
    return {SFieldModifier::kDescription, 0, 0.0f, nullptr, text};
}
inline SFieldModifier FieldGroup(CStaticFieldText text)
{
    return {SFieldModifier::kGroup, 0, 0.0f, nullptr, text};
}
inline SFieldModifier FieldFileFilter(CStaticFieldText text)
{
    return {SFieldModifier::kFileFilter, 0, 0.0f, nullptr, text};
}
std::shared_ptr<CClassField> operator|(std::shared_ptr<CClassField> field, const SFieldModifier& modifier);

// The process-wide editor group given to fields added without one; registrations set it around a block.
void SetDefaultFieldGroup(const std::string& group);
const std::string& GetDefaultFieldGroup();

// Lets a class recognise one of its fields cheaply, for example in OnPropertyChange.
struct SFieldHandle
{
    std::weak_ptr<CClassField> m_Field;
    uint32_t m_UniqueNumber = 0;

    SFieldHandle& Set(const std::shared_ptr<CClassField>& field);
    // The field for a change notice, null once it is gone. Every setter of a reflected field asks this, so
    // it reads the weak reference's count instead of locking it (two atomic writes a change): a field lives
    // as long as its class, which the thread setting its objects' fields does not take away meanwhile.
    const CClassField* Get() const { return m_Field.expired() ? nullptr : m_pField; }
    bool Is(const CClassField* field) const
    {
        return field != nullptr && field->GetUniqueNumber() == m_UniqueNumber;
    }
    bool Is(const std::shared_ptr<CClassField>& field) const { return Is(field.get()); }
    // For one field compared with several handles: its number read once (NumberOf), then each handle told
    // it. Reading it is a call on a class with virtual members, which the sanitizers check, in each Is; a
    // change of a 2-D object's field was up to nine of them. No field (0) is no handle's.
    static uint32_t NumberOf(const CClassField* field)
    {
        return field != nullptr ? field->GetUniqueNumber() : 0;
    }
    bool IsNumber(uint32_t number) const { return number != 0 && number == m_UniqueNumber; }

private:
    // What m_Field points at, kept beside it by Set.
    const CClassField* m_pField = nullptr;
};
// The highest unique number handed out so far.
uint32_t GetFieldNumberCount();
} // namespace Tovra
