// The property commands: they read and change the reflected fields of the console's current object through
// its property views.
#include "core/Source/ProjectObjects/Project/ProjectCommands.h"

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Type identifiers of fields without a value (none) and of void fields.
constexpr int32_t kTypeIdNone = 0;
constexpr int32_t kTypeIdVoid = 1;

// Gives the same dotted form that a field stores: "Logic" and "Speed" become "Logic.Speed", and an
// empty group leaves "Speed" without a leading dot.
std::string FullName(const std::string& groupPath, const std::string& name)
{
    return groupPath.empty() ? name : groupPath + "." + name;
}

// The reflected field's name is preferred, and the property's own name serves views that have no
// field behind them.
std::string PropertyFullName(const IProperty& property)
{
    std::shared_ptr<CClassField> field = property.GetField();
    return field ? std::string(field->GetFullName()) : property.GetFullName();
}
} // namespace

// Shared lookup of getp and setp. Both failures are logged here, so callers only test for null and
// stay silent. Unlike the navigation commands it does not fall back to the active root: an object
// must have been entered first. A null group path means the same as an empty one.
std::shared_ptr<IProperty> CProjectCommands::GetObjectProperty(const char* command, const char* name,
                                                               const char* groupPath)
{
    std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject();
    if (!current)
    {
        TV_LOG_INFO(0, "%s: There is no current object", command);
        return {};
    }
    std::shared_ptr<IProperty> property = current->FindProperty(name, groupPath ? groupPath : "");
    if (!property)
    {
        // FullName takes its arguments as std::string, which must not be built from a null
        // pointer, so the null group path is replaced here as well.
        TV_LOG_INFO(0, "%s: There is no property '%s' in '%s' object", command,
                    FullName(groupPath ? groupPath : "", name).c_str(), current->GetName().c_str());
        return {};
    }
    return property;
}

// Walks the fields of the object's class rather than its property views, and prints types and
// names without reading a value.
void CProjectCommands::listp()
{
    std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject();
    if (!current)
    {
        TV_LOG_INFO(0, "listp: There is no current object");
        return;
    }
    const std::shared_ptr<CClassTypeInfo>& type = current->GetTypeInfo();
    TV_LOG_INFO(0, "List of properties for '%s' (%s): ", current->GetName().c_str(), type->GetName().data());
    const uint32_t count = type->GetFieldCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CClassField> field = type->GetField(i);
        // Init leaves the type id at none for a field that cannot hold a value. Such fields are
        // left out but keep their position, so the printed numbers, which start at 00, can have
        // gaps. Void fields are listed here, although getallp skips them.
        if (!field || field->GetTypeId() == kTypeIdNone)
            continue;
        std::shared_ptr<CTypeInfo> valueType = field->GetValueType();
        std::shared_ptr<CClassTypeInfo> owner = field->GetClassTypeInfo();
        // The group path is a view into the full name and has no terminator of its own, so it is
        // copied into a string before being printed with %s. The field's name is the tail of that
        // text and ends with a NUL, which is why its data can be passed directly.
        const std::string group =
            field->GetGroupPath().empty() ? std::string() : std::string(field->GetGroupPath()) + ".";
        TV_LOG_INFO(0, "  [%02d/%02d] %s %s::%s%s", static_cast<int>(i), static_cast<int>(count),
                    valueType ? valueType->GetName().data() : "<NULL>", owner ? owner->GetName().data() : "",
                    group.c_str(), field->GetName().data());
    }
}

void CProjectCommands::getallp()
{
    std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject();
    if (!current)
    {
        TV_LOG_INFO(0, "getallp: There is no current object");
        return;
    }
    const uint32_t count = current->GetPropertyCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<IProperty> property = current->GetProperty(i);
        if (!property)
            continue;
        std::shared_ptr<CClassField> field = property->GetField();
        // A view without a reflected field reports its own type id, so it passes through the same
        // filter for valueless and void entries.
        const int32_t typeId = field ? field->GetTypeId() : property->GetFieldTypeId();
        if (typeId == kTypeIdNone || typeId == kTypeIdVoid)
            continue;
        TV_LOG_INFO(0, "getallp: value of '%s'= '%s'", PropertyFullName(*property).c_str(),
                    property->GetValueText().c_str());
    }
}

void CProjectCommands::getp(const char* name)
{
    getp("", name);
}

// The group comes first in this overload, whereas GetObjectProperty takes the name first. The
// arguments therefore change places in the call.
void CProjectCommands::getp(const char* groupPath, const char* name)
{
    if (std::shared_ptr<IProperty> property = GetObjectProperty("getp", name, groupPath))
        TV_LOG_INFO(0, "getp: value of '%s'= '%s'", PropertyFullName(*property).c_str(),
                    property->GetValueText().c_str());
}

void CProjectCommands::setp(const char* name, const char* value)
{
    setp("", name, value);
}

// The old text has to be read before the assignment. The new one is read back from the property
// instead of echoing the argument, so the log shows what the property holds afterwards, even if
// that differs from what was typed.
void CProjectCommands::setp(const char* groupPath, const char* name, const char* value)
{
    std::shared_ptr<IProperty> property = GetObjectProperty("setp", name, groupPath);
    if (!property)
        return;
    TV_LOG_INFO(0, "setp: Old value = '%s'", property->GetValueText().c_str());
    property->SetValueFromText(value);
    TV_LOG_INFO(0, "setp: New value = '%s'", property->GetValueText().c_str());
}
} // namespace Tovra
