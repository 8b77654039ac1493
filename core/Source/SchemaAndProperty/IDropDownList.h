#pragma once
// An editor's drop-down list of the values a field may take: items of one property type, each with a
// display name and a value, and the item that matches a property's current value. Field registrations
// attach factories that build such lists (DropDownFactory); the game itself never shows one.

#include <cstdint>
#include <memory>
#include <string>

#include "core/Source/RTTI/NiloGuid.h"

namespace Tovra
{
class IProperty;

class IDropDownList
{
public:
    virtual ~IDropDownList() = default;

    virtual int32_t GetItemCount() const = 0;
    // The getters answer the empty text or 0 for an index that names no item, or an item of another adder.
    virtual std::string GetItemName(int32_t index) const = 0;
    // The item whose value the property holds, or -1.
    virtual int32_t GetItemIndex(std::shared_ptr<IProperty> property) const = 0;
    virtual int32_t GetItemInt(int32_t index) const = 0;
    virtual std::string GetItemValueText(int32_t index) const = 0;
    virtual double GetItemDouble(int32_t index) const = 0;
    // The adders take the value first, then the display name.
    virtual void AddGuidItem(const NILO_GUID& value, const std::string& name) = 0;
    virtual void AddDoubleItem(double value, const std::string& name) = 0;
    virtual void AddStringItem(const std::string& value, const std::string& name) = 0;
    virtual void AddIntItem(int32_t value, const std::string& name) = 0;
    // Empties the items; the type stays.
    virtual void Clear() = 0;
    // The property type code the list was made for.
    virtual int32_t GetType() const = 0;
    virtual int32_t Reserved() const { return 0; }
};
} // namespace Tovra
