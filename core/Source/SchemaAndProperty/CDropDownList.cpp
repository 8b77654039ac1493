/*
 * Stores drop-down items of mixed value kinds and finds them again by position or by a property's
 * current value. Each adder ends in AddItem, which keeps three parallel lists (name, value text,
 * place) at one length; integers, doubles and GUIDs also go into a typed list of their own. A
 * place records an item's kind and its slot in that typed list, and TypedIndex and ItemOfTyped
 * translate between the two numberings. The class-list filler walks the type registry and adds its
 * items through the interface, so it also accepts another IDropDownList implementation.
 */
#include "core/Source/SchemaAndProperty/CDropDownList.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// A name's position is its type code, so the order must not change: 5 is "int16", 13 is
// "reference", 22 is "matrix4".
constexpr std::array<const char*, 23> kPropertyTypeNames = {
    "TNone",  "void",       "bool",   "byte",   "char",      "int16",     "uint16", "int32",
    "uint32", "float",      "double", "string", "NILO_GUID", "reference", "vec2",   "vec3",
    "color",  "quaternion", "int64",  "uint64", "Unknown",   "matrix3",   "matrix4"};
constexpr const char* kUnknownPropertyType = "Unknown";
constexpr const char* kNoClassChosen = "...";
constexpr std::string_view kDeprecatedMark = " [DEPRECATED]";

bool IsDropDownListType(int32_t type)
{
    // In the table above this admits "int16" (5) up to "reference" (13); "char" (4) and "vec2"
    // (14) fall outside.
    return type >= 5 && type <= 13;
}

std::string FormatDropDownValue(const char* format, double value)
{
    char text[64];
    // With "%g" the text has six significant digits, so 1234567.0 becomes "1.23457e+06". The exact
    // number stays in m_Doubles, which is what GetItemIndex compares for float and double lists.
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// The class, unless it is a base flagged to stay out of lists, then its descendants; the registry's child
// list runs from the class registered last.
void AddClassAndDescendants(IDropDownList& list, const CClassTypeInfo& type, std::string& name)
{
    // The flag suppresses this class's own entry only; the loop below still visits its children.
    if ((type.GetClassFlags() & kClassHiddenInList) == 0)
    {
        const std::string_view className = type.GetName();
        // One buffer serves the whole recursion; it is overwritten for each listed class, so its
        // content means nothing once the item is added.
        name.assign(className);
        if ((type.GetClassFlags() & kClassDeprecated) != 0)
        {
            // The unmarked name is copied before the mark is appended, so a deprecated CFoo is
            // shown as "CFoo [DEPRECATED]" but its value stays "CFoo".
            std::string value(className);
            name.append(kDeprecatedMark);
            list.AddStringItem(value, name);
        }
        else
            list.AddStringItem(name, name);
    }
    for (const CTypeInfo* child = type.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
    {
        // The check makes the downcast valid; a child that is not a class is passed over together
        // with whatever derives from it.
        if (child->IsClass())
            AddClassAndDescendants(list, static_cast<const CClassTypeInfo&>(*child), name);
    }
}
} // namespace

std::string_view PropertyTypeName(int32_t type)
{
    if (type < 0 || static_cast<size_t>(type) >= kPropertyTypeNames.size())
        return kUnknownPropertyType;
    return kPropertyTypeNames[static_cast<size_t>(type)];
}

std::unique_ptr<CDropDownList> CDropDownList::Create(int32_t type)
{
    if (!IsDropDownListType(type))
    {
        // The view's data can go to %s because PropertyTypeName returns views of whole string
        // literals, which end in a null character.
        TV_LOG_ERROR(1, "Creaing DDL with unsupported type: %s", PropertyTypeName(type).data());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<CDropDownList>(new CDropDownList(type));
}

int64_t CDropDownList::TypedIndex(int32_t index, EValueKind kind) const
{
    // The kind is compared as well as the range. In a list holding the text item "..." and then
    // the integer 7, item 1 leads to m_Ints[0], while item 0 gives -1 here and GetItemInt answers
    // 0.
    if (!IsItem(index) || m_Places[static_cast<size_t>(index)].m_Kind != kind)
        return -1;
    return m_Places[static_cast<size_t>(index)].m_TypedIndex;
}

int32_t CDropDownList::ItemOfTyped(EValueKind kind, size_t typedIndex) const
{
    for (size_t item = 0; item < m_Places.size(); ++item)
    {
        if (m_Places[item].m_Kind == kind && m_Places[item].m_TypedIndex == typedIndex)
            return static_cast<int32_t>(item);
    }
    return -1;
}

std::string CDropDownList::GetItemName(int32_t index) const
{
    return IsItem(index) ? m_Names[static_cast<size_t>(index)] : std::string();
}

std::string CDropDownList::GetItemValueText(int32_t index) const
{
    return IsItem(index) ? m_ValueTexts[static_cast<size_t>(index)] : std::string();
}

int32_t CDropDownList::GetItemInt(int32_t index) const
{
    const int64_t typed = TypedIndex(index, EValueKind::kInt);
    return typed < 0 ? 0 : m_Ints[static_cast<size_t>(typed)];
}

double CDropDownList::GetItemDouble(int32_t index) const
{
    const int64_t typed = TypedIndex(index, EValueKind::kDouble);
    return typed < 0 ? 0.0 : m_Doubles[static_cast<size_t>(typed)];
}

// Searches the list that fits m_Type and returns the first matching item, so among items with
// equal values the one added earliest wins. An empty property takes the same logged -1 path as a
// value that is not listed.
int32_t CDropDownList::GetItemIndex(std::shared_ptr<IProperty> property) const
{
    int32_t found = -1;
    if (property)
    {
        if (m_Type >= 5 && m_Type <= 8)
        {
            int32_t value = 0;
            property->GetValue(value);
            for (size_t i = 0; i < m_Ints.size() && found < 0; ++i)
            {
                if (m_Ints[i] == value)
                    found = ItemOfTyped(EValueKind::kInt, i);
            }
        }
        else if (m_Type == 9 || m_Type == 10)
        {
            // Exact: a float property widens to double first, so a float 0.1 is not the double 0.1.
            double value = 0.0;
            property->GetValue(value);
            for (size_t i = 0; i < m_Doubles.size() && found < 0; ++i)
            {
                if (m_Doubles[i] == value)
                    found = ItemOfTyped(EValueKind::kDouble, i);
            }
        }
        else if (m_Type == kPropertyTypeString)
        {
            std::string value;
            property->GetValue(value);
            // Value texts exist for items of every kind, one per item, so the loop index is
            // already the item index and needs no ItemOfTyped.
            for (size_t i = 0; i < m_ValueTexts.size() && found < 0; ++i)
            {
                if (m_ValueTexts[i] == value)
                    found = static_cast<int32_t>(i);
            }
        }
        else
        {
            // Codes 12 and 13 both end up here: an object reference is looked up by its GUID,
            // compared byte for byte.
            NILO_GUID value{};
            property->GetValue(value);
            for (size_t i = 0; i < m_Guids.size() && found < 0; ++i)
            {
                if (std::memcmp(&m_Guids[i], &value, sizeof(NILO_GUID)) == 0)
                    found = ItemOfTyped(EValueKind::kGuid, i);
            }
        }
    }
    property.reset();
    if (found < 0)
        TV_LOG_ERROR(1, "Property value not found in DDL!");
    return found;
}

void CDropDownList::AddItem(EValueKind kind, size_t typedIndex, const std::string& name,
                            std::string valueText)
{
    // The three lists must grow together, since IsItem checks an index against m_Names alone and
    // the getters then use it on the others.
    m_Names.push_back(name);
    m_ValueTexts.push_back(std::move(valueText));
    m_Places.push_back({kind, static_cast<uint32_t>(typedIndex)});
}

void CDropDownList::AddGuidItem(const NILO_GUID& value, const std::string& name)
{
    // The value is stored first, so that size() - 1 is its slot when the place is recorded; the
    // double and integer adders rely on the same order.
    m_Guids.push_back(value);
    AddItem(EValueKind::kGuid, m_Guids.size() - 1, name, GuidToString(value));
}

void CDropDownList::AddDoubleItem(double value, const std::string& name)
{
    m_Doubles.push_back(value);
    AddItem(EValueKind::kDouble, m_Doubles.size() - 1, name, FormatDropDownValue("%g", value));
}

void CDropDownList::AddStringItem(const std::string& value, const std::string& name)
{
    // A text item has no separate typed list: the size taken before the append is the slot its
    // text is about to occupy.
    AddItem(EValueKind::kText, m_ValueTexts.size(), name, value);
}

void CDropDownList::AddIntItem(int32_t value, const std::string& name)
{
    m_Ints.push_back(value);
    AddItem(EValueKind::kInt, m_Ints.size() - 1, name, std::to_string(value));
}

void CDropDownList::Reserve(size_t items)
{
    m_Names.reserve(m_Names.size() + items);
    m_ValueTexts.reserve(m_ValueTexts.size() + items);
    m_Places.reserve(m_Places.size() + items);
}

void CDropDownList::Clear()
{
    // The typed lists have to go too: a leftover value could still match in GetItemIndex and be
    // mapped to an unrelated new item.
    m_Names.clear();
    m_Ints.clear();
    m_ValueTexts.clear();
    m_Doubles.clear();
    m_Guids.clear();
    m_Places.clear();
}

std::shared_ptr<IDropDownList> CreateDropDownList(int32_t type)
{
    return std::shared_ptr<IDropDownList>(CDropDownList::Create(type));
}

void FillClassDropDownList(std::shared_ptr<IDropDownList> list, std::string_view baseClassName)
{
    if (!list)
        return;
    list->AddStringItem(kNoClassChosen, kNoClassChosen);
    std::shared_ptr<CClassTypeInfo> base = FindTypeInfo(baseClassName);
    if (!base)
        return;
    // Reserve is not part of the interface, hence the cast; another implementation simply grows as
    // it is filled. The extra one is room for the base class itself.
    if (auto* own = dynamic_cast<CDropDownList*>(list.get()); own && base->GetDescendantCount() > 0)
        own->Reserve(static_cast<size_t>(base->GetDescendantCount()) + 1);
    std::string name;
    AddClassAndDescendants(*list, *base, name);
}
} // namespace Tovra
