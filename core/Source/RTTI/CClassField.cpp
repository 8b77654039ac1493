/*
 * Builds the descriptions of reflected members and works out how the editor and the serialiser
 * treat them. A constructor stores the joined name, its hash and a process-wide number; Init then
 * turns the value type into an editor kind, a type id and flags. Modifiers, applied through the
 * SetField functions or the pipe operator, adjust the result, and ApplyFlags repeats part of
 * Init's derivation because it depends on the type id found there. The field counter and the
 * default group are shared by the whole process.
 */
#include "core/Source/RTTI/CClassField.h"

#include <cstring>

#include "Include/RTTI/Variant.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/MemberNameIndex.h"
#include "core/Source/RTTI/TypeRegistryGeneration.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
namespace
{
// Constant initialisation makes the counter ready before any dynamic initialiser runs, so fields
// built during start-up are numbered correctly. Numbers begin at 1, which leaves 0 to mean "no
// field" in SFieldHandle.
constinit uint32_t s_FieldCounter = 0;

std::string& DefaultFieldGroup()
{
    // Being local to the function, the string is constructed on first use, so registrations
    // running during static initialisation can already reach it.
    static std::string group;
    return group;
}
} // namespace

uint32_t GetFieldNumberCount()
{
    return s_FieldCounter;
}

// The member tables index a field by the hash of its full name, and binary saves write it: it is
// HashFNV1aString's value.
CClassField::CClassField(std::string_view groupPath, std::string_view name, uint16_t memberOffset)
    : m_UniqueNumber(++s_FieldCounter), m_MemberOffset(memberOffset)
{
    // For "Logic" and "Speed" the name starts at 6, after five letters and the dot, and the full
    // length is 11. Without a group the name starts at 0.
    const size_t nameStart = groupPath.empty() ? 0 : groupPath.size() + 1;
    const size_t fullLength = nameStart + name.size();
    char* text = m_InlineText;
    // The comparison includes equality because the NUL needs a place too: 47 characters fit into
    // the 48-byte buffer, while 48 go to a heap block of 49.
    if (fullLength >= kInlineTextSize)
    {
        m_LongText = std::make_unique_for_overwrite<char[]>(fullLength + 1);
        text = m_LongText.get();
    }
    if (nameStart != 0)
    {
        std::memcpy(text, groupPath.data(), groupPath.size());
        text[groupPath.size()] = '.';
    }
    // An empty view may hold a null pointer, which memcpy must not be given even for a length of
    // zero.
    if (!name.empty())
    {
        std::memcpy(text + nameStart, name.data(), name.size());
    }
    text[fullLength] = '\0';
    m_Text = text;
    m_NameStart = static_cast<uint32_t>(nameStart);
    m_FullLength = static_cast<uint32_t>(fullLength);
    // Must stay last: GetFullName reads the text pointer and the length set just above.
    m_FullNameHash = CMemberNameIndex::Hash(GetFullName());
}

CClassField::CClassField(std::string_view groupPath, std::string_view name) : CClassField(groupPath, name, 0)
{
    // Both bits belong to kFieldNotSerializedMask, so an entry without a member stays out of the
    // class's serialised list.
    m_Flags = kFieldNoXmlLoadNoBinary | kFieldNoXmlSaveNoBinary;
}

const std::string& CClassField::NoText()
{
    static const std::string none;
    return none;
}

CClassField::SEditorTexts& CClassField::EditorTexts()
{
    // The block is allocated once and stays at its address, so the views kept in the field go on
    // pointing at valid strings.
    if (!m_EditorTexts)
    {
        m_EditorTexts = std::make_unique<SEditorTexts>();
    }
    return *m_EditorTexts;
}

// An empty text needs no copy.
void CClassField::SetDescription(std::string_view text)
{
    if (text.empty())
    {
        m_Description = {};
        return;
    }
    // The view refers to the copy held by the field, not to the argument. Setting another text may
    // move or overwrite that copy, so a view obtained earlier from GetDescription must not be kept
    // across this call.
    m_Description = EditorTexts().m_Description.assign(text);
}

void CClassField::SetGroup(std::string_view text)
{
    if (text.empty())
    {
        m_Group = {};
        return;
    }
    m_Group = EditorTexts().m_Group.assign(text);
}

void CClassField::SetFileFilter(std::string_view text)
{
    if (text.empty())
    {
        m_FileFilter = {};
        return;
    }
    m_FileFilter = EditorTexts().m_FileFilter.assign(text);
}

// The kind and type id are cleared first because later steps add to the kind. An early return
// leaves the type id at 0 for a field without a value of its own. Every path returns true.
bool CClassField::Init()
{
    m_EditorKind = 0;
    m_TypeId = 0;
    if ((m_Flags & kFieldCustom) != 0)
    {
        m_Flags |= kFieldReported;
        m_EditorKind = kEditorKindCustom;
    }
    const std::shared_ptr<CTypeInfo> type = m_ValueType.m_Type.lock();
    if (!type)
    {
        m_Flags |= kFieldNoValueMask;
        return true;
    }
    if (type->GetTypeId() == 9 || type->GetTypeId() == 10)
    {
        // This step remains only when one of the early returns below is taken. A field that
        // reaches the end with the same type id gets 0.1 instead.
        m_Step = 0.01f;
    }
    const uint32_t qualifiers = m_ValueType.m_Flags;
    if ((qualifiers & kSlotNoOwnValueMask) != 0)
    {
        m_Flags |= kFieldNoValueMask;
        return true;
    }
    // The list kind is a base to which the element's kind is added: a vector of object references
    // ends up with 0x80 + 7 = 0x87.
    if ((qualifiers & kSlotVector) != 0)
    {
        m_Flags |= kFieldReported;
        m_EditorKind = kEditorKindList;
    }
    if ((qualifiers & kSlotObjectReference) != 0)
    {
        m_EditorKind += kEditorKindObject;
        m_TypeId = kTypeIdObjectReference;
        return true;
    }
    m_EditorKind += type->GetEditorKind();
    m_TypeId = type->GetTypeId();
    if (m_TypeId == kTypeIdString)
    {
        // When several text flags are set, the file name wins over localised text, and that over
        // the font name.
        int32_t textKind = 0;
        if ((m_Flags & kFieldFileName) != 0)
        {
            textKind = kEditorKindFileName;
        }
        else if ((m_Flags & kFieldLocalized) != 0)
        {
            textKind = kEditorKindLocalized;
        }
        else if ((m_Flags & kFieldFontName) != 0)
        {
            textKind = kEditorKindFontName;
        }
        if (textKind != 0)
        {
            // Plain assignment discards the kind gathered so far, including the list part, so that
            // part is added again for vectors. A list of file names gets 0x80 + 12 = 0x8C.
            m_EditorKind = textKind;
            if ((qualifiers & kSlotVector) != 0)
            {
                m_EditorKind += kEditorKindList;
            }
        }
    }
    else
    {
        m_Flags &= ~static_cast<uint32_t>(kFieldFileName | kFieldLocalized | kFieldFontName);
        if (m_TypeId == 9 || m_TypeId == 10)
        {
            m_DecimalDigits = 2;
            m_Step = 0.1f;
        }
    }
    return true;
}

// Text flags take effect only once Init has found a string type. Before that the type id is 0, so
// the branch for other types removes them from the argument. Flags already on the field are kept.
void CClassField::ApplyFlags(uint32_t flags)
{
    ChangeTypeRegistry();
    if (m_TypeId == kTypeIdString)
    {
        int32_t textKind = 0;
        if ((flags & kFieldFileName) != 0)
        {
            textKind = kEditorKindFileName;
        }
        else if ((flags & kFieldLocalized) != 0)
        {
            textKind = kEditorKindLocalized;
        }
        else if ((flags & kFieldFontName) != 0)
        {
            textKind = kEditorKindFontName;
        }
        if (textKind != 0)
        {
            m_EditorKind = textKind;
            if ((m_ValueType.m_Flags & kSlotVector) != 0)
            {
                m_EditorKind += kEditorKindList;
            }
        }
    }
    else
    {
        flags &= ~static_cast<uint32_t>(kFieldFileName | kFieldLocalized | kFieldFontName);
    }
    // Handled after the text kinds so that a custom editor replaces whichever of them was just
    // chosen.
    if ((flags & kFieldCustom) != 0)
    {
        m_EditorKind = kEditorKindCustom;
        flags |= kFieldReported;
    }
    m_Flags |= flags;
}

bool CClassField::IsInitialized(const CRttiClass* object) const
{
    // Only type ids 2 to 10 can be judged by their bytes. For everything else, and for a member
    // that cannot be reached, the answer is that it is initialised.
    if (m_TypeId < 2 || m_TypeId > 10 || (m_ValueType.m_Flags & kSlotNoPlainValueMask) != 0)
    {
        return true;
    }
    const auto* member = static_cast<const uint8_t*>(GetMemberAddress(object));
    const std::shared_ptr<CTypeInfo> type = m_ValueType.m_Type.lock();
    if (member == nullptr || !type)
    {
        return true;
    }
    for (uint16_t i = 0; i < type->GetSize(); ++i)
    {
        // One differing byte is enough to count as set. A four-byte value that is really
        // 0xFEFEFEFE therefore cannot be told from the filler.
        if (member[i] != 0xFE)
        {
            return true;
        }
    }
    return false;
}

std::unique_ptr<IVariant> CClassField::CreateVariant(CRttiClass* /*object*/) const
{
    return {};
}

// The weak reference lets GetClassTypeInfo notice that the class is gone. The raw pointer gives no
// such sign, so it may be used only while the class lives.
void CClassField::SetOwner(const std::shared_ptr<CClassTypeInfo>& owner, uint16_t index)
{
    m_OwnerClass = owner;
    m_pOwnerClass = owner.get();
    m_FieldIndex = index;
}

std::shared_ptr<CClassField> CreateField(std::string_view groupPath, std::string_view name)
{
    return FieldDetail::MakeField<CClassField>(groupPath, name);
}

std::shared_ptr<CClassField> SetFieldFlags(std::shared_ptr<CClassField> field, uint32_t flags)
{
    if (field)
    {
        field->ApplyFlags(flags);
    }
    return field;
}

std::shared_ptr<CClassField> SetFieldPrecision(std::shared_ptr<CClassField> field, uint8_t digits)
{
    if (field)
    {
        field->SetPrecision(digits);
    }
    return field;
}

std::shared_ptr<CClassField> SetFieldStep(std::shared_ptr<CClassField> field, float step)
{
    if (field)
    {
        field->SetStep(step);
    }
    return field;
}

std::shared_ptr<IDropDownList> CClassField::MakeDropDown(CRttiClass* owner) const
{
    // The owner's factory has the final word when it is used: if it returns null, the plain
    // factory is not tried.
    if (owner != nullptr && m_OwnerDropDownFactory != nullptr)
        return m_OwnerDropDownFactory(*owner);
    return m_DropDownFactory != nullptr ? m_DropDownFactory() : nullptr;
}

std::shared_ptr<CClassField> SetFieldDropDownFactory(std::shared_ptr<CClassField> field,
                                                     DropDownFactory factory)
{
    if (field)
    {
        field->SetDropDownFactory(factory);
    }
    return field;
}

std::shared_ptr<CClassField> SetFieldDescription(std::shared_ptr<CClassField> field, std::string_view text)
{
    if (field)
    {
        field->SetDescription(text);
    }
    return field;
}

std::shared_ptr<CClassField> SetFieldGroup(std::shared_ptr<CClassField> field, std::string_view text)
{
    if (field)
    {
        field->SetGroup(text);
    }
    return field;
}

std::shared_ptr<CClassField> SetFieldFileFilter(std::shared_ptr<CClassField> field, std::string_view text)
{
    if (field)
    {
        field->SetFileFilter(text);
    }
    return field;
}

// Kinds with a SetField function leave the null test to it, and the others test here. Texts go to
// the Static setters, which store only a view; that works because CStaticFieldText accepts nothing
// but constant expressions.
std::shared_ptr<CClassField> operator|(std::shared_ptr<CClassField> field, const SFieldModifier& modifier)
{
    const std::string_view text = modifier.m_Text.Get();
    switch (modifier.m_Kind)
    {
    case SFieldModifier::kFlags:
        return SetFieldFlags(std::move(field), modifier.m_Number);
    case SFieldModifier::kPrecision:
        return SetFieldPrecision(std::move(field), static_cast<uint8_t>(modifier.m_Number));
    case SFieldModifier::kStep:
        return SetFieldStep(std::move(field), modifier.m_Step);
    case SFieldModifier::kDropDown:
        return SetFieldDropDownFactory(std::move(field), modifier.m_Factory);
    case SFieldModifier::kOwnerDropDown:
        if (field)
        {
            field->SetOwnerDropDownFactory(modifier.m_OwnerFactory);
        }
        return field;
    case SFieldModifier::kDescription:
        if (field)
        {
            field->SetStaticDescription(text);
        }
        return field;
    case SFieldModifier::kGroup:
        if (field)
        {
            field->SetStaticGroup(text);
        }
        return field;
    case SFieldModifier::kFileFilter:
        if (field)
        {
            field->SetStaticFileFilter(text);
        }
        return field;
    }
    return field;
}

// The group stays in force until it is set again, so a registration block has to put the former
// value back itself.
void SetDefaultFieldGroup(const std::string& group)
{
    DefaultFieldGroup() = group;
}

// Returns the live string, not a snapshot. Code that wants to restore the group later must copy it
// before calling SetDefaultFieldGroup.
const std::string& GetDefaultFieldGroup()
{
    return DefaultFieldGroup();
}

// The three members must change together, since Get tests the weak reference but returns the raw
// pointer. An empty field stores number 0, which IsNumber never matches.
SFieldHandle& SFieldHandle::Set(const std::shared_ptr<CClassField>& field)
{
    m_Field = field;
    m_pField = field.get();
    m_UniqueNumber = field ? field->GetUniqueNumber() : 0;
    return *this;
}
} // namespace Tovra
