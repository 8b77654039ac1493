// The navigation commands: they move the console's current object through the console project's active
// hierarchy, list the tree under it and delete objects.
#include "core/Source/ProjectObjects/Project/ProjectCommands.h"

#include <algorithm>

#include "core/Source/Base/NiloConvert.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/IHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/ProjectObjects/Project/CProject.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/RTTI/CRttiCmdLine.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
// Levels are counted from zero, so this cap allows 21 generations: "ls 100" asks for level 99,
// DoLS lowers it to 20, and rows appear for levels 0 to 20.
constexpr int kDeepestListLevel = 20;

// The static cast does no checking of its own, so the kind test must come first. Null and objects
// of other kinds both give an empty pointer.
std::shared_ptr<CHierarchyObject> AsHierarchyObject(const std::shared_ptr<CRttiClass>& object)
{
    if (!object || !object->IsKindOf(CHierarchyObject::GetStaticTypeInfo()))
        return {};
    return std::static_pointer_cast<CHierarchyObject>(object);
}

// An identifier written out as text reaches any hierarchy object, wherever the console stands.
std::shared_ptr<CHierarchyObject> FindByIdentifierText(const char* text)
{
    // A result equal to the default identifier counts as "not an identifier", and the empty return
    // sends the callers on to a lookup by name.
    const NILO_GUID guid = ParseGuid(text);
    if (guid == NILO_GUID{})
        return {};
    if (!SceneServices().m_Environment)
        return {};
    return AsHierarchyObject(CObjectRegistry::Get().FindObjectByGuid(guid));
}

// The current object, else the root of the console project's active hierarchy.
std::shared_ptr<CHierarchyObject> GetStartObject()
{
    if (std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject())
        return current;
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return {};
    std::shared_ptr<IHierarchy> hierarchy = project->GetActiveHierarchy();
    if (!hierarchy)
        return {};
    return hierarchy->GetRoot();
}

// Destruction goes through the object's own hierarchy, which need not be the active one, because
// an identifier can reach beyond it. The console's current object is not reset here: it is held by
// identifier, so once the object is gone the navigation commands start from the active root again.
void Erase(const std::shared_ptr<CHierarchyObject>& object)
{
    TV_LOG_INFO(0, "rm: Erasing '%s'", object->GetName().c_str());
    if (std::shared_ptr<CHierarchy> hierarchy = object->GetHierarchy())
        hierarchy->DestroyObject(object);
}
} // namespace

// An identifier wins over a child's name and needs no start object. Only the name lookup depends
// on where the console stands. The command text is used just as the prefix of the log line, and
// callers have to test the result for null.
std::shared_ptr<CHierarchyObject> CProjectCommands::GetObject(const char* command, const char* text)
{
    if (std::shared_ptr<CHierarchyObject> found = FindByIdentifierText(text))
        return found;
    std::shared_ptr<CHierarchyObject> start = GetStartObject();
    if (!start)
        return {};
    if (std::shared_ptr<CHierarchyObject> child = start->FindChild(text))
        return child;
    TV_LOG_INFO(0, "%s: There is no child named '%s' in '%s'", command, text, start->GetName().c_str());
    return {};
}

// Takes the one-based numbers that ls prints. With five children, 3 returns GetChild(2), while 0
// and 6 are refused with a message.
std::shared_ptr<CHierarchyObject> CProjectCommands::GetObject(const char* command, int index)
{
    std::shared_ptr<CHierarchyObject> start = GetStartObject();
    if (!start)
    {
        TV_LOG_INFO(0, "%s: There is no current object", command);
        return {};
    }
    const auto count = static_cast<int>(start->GetChildCount());
    if (count == 0)
    {
        TV_LOG_INFO(0, "%s: There are no children in object '%s'", command, start->GetPath().c_str());
        return {};
    }
    // The range test has to precede the conversion below: an index of 0 would become -1 and wrap
    // to 4294967295 as an unsigned value.
    if (index < 1 || index > count)
    {
        TV_LOG_INFO(0, "%s: Index %d is out of bounds (1-%d)", command, index, count);
        return {};
    }
    return start->GetChild(static_cast<uint32_t>(index - 1));
}

// The two dotted forms are compared before any lookup, so a child with such a name cannot be
// entered through this command. Copying the argument into a string makes these comparisons work on
// the characters instead of the pointers.
void CProjectCommands::cd(const char* name)
{
    const std::string text = name;
    if (text == "...")
    {
        ClearConsoleCurrentObject();
        TV_LOG_INFO(0, "cd: Returned to root");
        return;
    }
    if (text == "..")
    {
        // The parent stays empty both when nothing is current and when the current object has no
        // parent. Either way the current object is cleared, and GetStartObject then falls back to
        // the active root.
        std::shared_ptr<CHierarchyObject> parent;
        if (std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject())
            parent = current->GetParent();
        if (parent)
            SetConsoleCurrentObject(parent);
        else
            ClearConsoleCurrentObject();
        TV_LOG_INFO(0, "cd: Returned to '%s'", parent ? parent->GetName().c_str() : "root");
        return;
    }
    // The identifier is tried before a start object is required, so it works even when there is no
    // project or active hierarchy.
    std::shared_ptr<CHierarchyObject> target = FindByIdentifierText(name);
    std::shared_ptr<CHierarchyObject> start = GetStartObject();
    if (!target && !start)
        return;
    if (!target)
        target = start->FindChild(text);
    if (!target)
    {
        // start is not null here: the earlier return covers the case where both pointers are
        // empty, and target is known to be empty at this point.
        TV_LOG_INFO(0, "cd: There is no child named '%s' in '%s'", name, start->GetName().c_str());
        return;
    }
    SetConsoleCurrentObject(target);
    TV_LOG_INFO(0, "cd: Entered '%s'", target->GetName().c_str());
}

void CProjectCommands::cdi(int index)
{
    if (std::shared_ptr<CHierarchyObject> target = GetObject("cdi", index))
    {
        SetConsoleCurrentObject(target);
        TV_LOG_INFO(0, "cdi: Entered '%s'", target->GetName().c_str());
    }
}

void CProjectCommands::cdm()
{
    std::shared_ptr<IInput> input = SceneServices().m_Input;
    if (!input)
        return;
    cdm(input->GetPointerPosition());
}

// The search runs on the active hierarchy and ignores the current object, so it can jump to
// another branch of the tree. A miss leaves the current object as it was.
void CProjectCommands::cdm(const vec2& position)
{
    std::shared_ptr<CProject> project = GetConsoleProject();
    if (!project)
        return;
    std::shared_ptr<IHierarchy> hierarchy = project->GetActiveHierarchy();
    if (!hierarchy)
        return;
    if (std::shared_ptr<CWidget> widget = hierarchy->FindWidgetAt(position, false))
    {
        SetConsoleCurrentObject(widget);
        TV_LOG_INFO(0, "cdm: Entered '%s'", widget->GetName().c_str());
        return;
    }
    TV_LOG_INFO(0, "cdm: There is no active widget under %s", Vec2ToString(position).c_str());
}

void CProjectCommands::ls()
{
    DoLS(GetStartObject(), 0, 0);
}

// The argument counts generations while DoLS takes the last level to print: "ls 3" passes 2 and
// prints levels 0, 1 and 2. Zero or a negative number still prints the direct children, just as 1
// does, because the limit is only tested before going deeper.
void CProjectCommands::ls(int levels)
{
    DoLS(GetStartObject(), 0, levels - 1);
}

// Prints the children of the object and calls itself for each child until maximumLevel is reached.
// The level serves both as the indent and as the mark of the outermost call, which alone prints
// the heading.
void CProjectCommands::DoLS(const std::shared_ptr<CHierarchyObject>& object, int level, int maximumLevel)
{
    level = std::max(level, 0);
    maximumLevel = std::min(maximumLevel, kDeepestListLevel);
    if (!object)
    {
        if (level == 0)
            TV_LOG_WARNING(0, "There is no object to list from !");
        return;
    }
    if (level == 0)
    {
        std::shared_ptr<CHierarchy> hierarchy = object->GetHierarchy();
        TV_LOG_INFO(0, "List for '%s' from hierarchy '%s':", object->GetPath().c_str(),
                    hierarchy ? hierarchy->GetName().c_str() : "");
    }
    const uint32_t count = object->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<CHierarchyObject> child = object->GetChild(i);
        // A skipped child still uses up its number, so the numbers printed remain the ones that
        // cdi and rmi accept.
        if (!child)
            continue;
        // The star takes the field width from the argument, so one space is padded to level * 4 +
        // 4 columns: 4 at level 0, 12 at level 2.
        TV_LOG_INFO(0, "%*c[%02d/%02d] = '%s'", level * 4 + 4, ' ', static_cast<int>(i + 1),
                    static_cast<int>(count), child->GetName().c_str());
        if (level < maximumLevel)
            DoLS(child, level + 1, maximumLevel);
    }
}

// Works only on an explicitly chosen object. It does not use GetStartObject, so a bare "rm" after
// "cd ..." repeated up to the top, or after a reset, does not fall back to deleting the root.
void CProjectCommands::rm()
{
    std::shared_ptr<CHierarchyObject> current = GetConsoleCurrentObject();
    if (!current)
    {
        TV_LOG_INFO(0, "rm: There is no current object");
        return;
    }
    Erase(current);
}

// With no current object, GetObject looks among the children of the active root, so unlike the
// bare form this one can delete without a preceding cd.
void CProjectCommands::rm(const char* name)
{
    if (std::shared_ptr<CHierarchyObject> target = GetObject("rm", name))
        Erase(target);
}

void CProjectCommands::rmi(int index)
{
    if (std::shared_ptr<CHierarchyObject> target = GetObject("rmi", index))
        Erase(target);
}
} // namespace Tovra
