#pragma once
// The engine's drop-down list, and the lists of classes most field factories build: a base class and every
// class derived from it, for list fields whose entries the user picks by class.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Source/SchemaAndProperty/IDropDownList.h"

namespace Tovra
{
// The property type codes a list may carry: the integers 5 to 8, float 9, double 10, string 11, NILO_GUID 12
// and an object reference 13.
inline constexpr int32_t kPropertyTypeString = 11;

class CDropDownList final : public IDropDownList
{
public:
    // A new empty list of the type; null, with a log line, for a type no list can hold.
    static std::unique_ptr<CDropDownList> Create(int32_t type);

    int32_t GetItemCount() const override { return static_cast<int32_t>(m_Names.size()); }
    std::string GetItemName(int32_t index) const override;
    int32_t GetItemIndex(std::shared_ptr<IProperty> property) const override;
    int32_t GetItemInt(int32_t index) const override;
    std::string GetItemValueText(int32_t index) const override;
    double GetItemDouble(int32_t index) const override;
    void AddGuidItem(const NILO_GUID& value, const std::string& name) override;
    void AddDoubleItem(double value, const std::string& name) override;
    void AddStringItem(const std::string& value, const std::string& name) override;
    void AddIntItem(int32_t value, const std::string& name) override;
    void Clear() override;
    int32_t GetType() const override { return m_Type; }
    // Room for that many more items, so that a fill of known size grows its lists once.
    void Reserve(size_t items);

private:
    explicit CDropDownList(int32_t type) : m_Type(type) {}

    enum class EValueKind : uint8_t
    {
        kText,
        kInt,
        kDouble,
        kGuid,
    };
    // Which adder made an item and where its typed value lies, so that a getter never reads another item's.
    struct SItemPlace
    {
        EValueKind m_Kind;
        uint32_t m_TypedIndex;
    };
    bool IsItem(int32_t index) const { return index >= 0 && static_cast<size_t>(index) < m_Names.size(); }
    // The item's place in its typed list, or -1 when the index names no item of that kind.
    int64_t TypedIndex(int32_t index, EValueKind kind) const;
    // The item of the typed list's entry.
    int32_t ItemOfTyped(EValueKind kind, size_t typedIndex) const;
    void AddItem(EValueKind kind, size_t typedIndex, const std::string& name, std::string valueText);

    std::vector<std::string> m_Names;
    std::vector<int32_t> m_Ints;
    std::vector<std::string> m_ValueTexts;
    std::vector<double> m_Doubles;
    std::vector<NILO_GUID> m_Guids;
    std::vector<SItemPlace> m_Places;
    int32_t m_Type;
};

// The name of a property type code in the reflection's numbering, "Unknown" outside it.
std::string_view PropertyTypeName(int32_t type);

// CDropDownList::Create as a shared list; empty when the type is refused.
std::shared_ptr<IDropDownList> CreateDropDownList(int32_t type);

// Appends "..." (no class chosen), then the class and its descendants depth first, each class before the
// classes derived from it, those registered last first. A class flagged as a base of others is not offered
// itself; a deprecated one is, marked in its display name. An unknown class leaves only "...".
void FillClassDropDownList(std::shared_ptr<IDropDownList> list, std::string_view baseClassName);
} // namespace Tovra
