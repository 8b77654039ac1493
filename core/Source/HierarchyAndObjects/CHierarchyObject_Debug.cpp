// How scene objects describe themselves: the log dump of their state, the property dump the developer tools
// print, and the fonts and texts they show.
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CVisibleObject.h"
#include "core/Source/Base/NiloConvert.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kFontNameProperty = "Font Name";
constexpr const char* kRule = "---------------------------------------------------";

// A template so that the requires test depends on W: a widget class without IsNoInput() still
// compiles and answers false, because if constexpr drops the branch that would call it. In a plain
// function the missing member would be a compile error.
template <class W>
bool TakesNoInput(const W& widget)
{
    if constexpr (requires { widget.IsNoInput(); })
        return widget.IsNoInput();
    else
        return false;
}
} // namespace

// Logs the base class's part first, then adds a block for each kind the object turns out to be.
// The two casts are tested separately, so an object may get both blocks, one, or just its child
// count.
void CHierarchyObject::log(const char* prefix)
{
    CRttiClass::log(prefix);
    TV_LOG_INFO(0, "   Child count: %d", static_cast<int>(GetChildCount()));
    if (CVisibleObject* visible = GetAsVisible())
    {
        TV_LOG_INFO(0, "   IsVisible: %d", visible->IsVisible() ? 1 : 0);
        TV_LOG_INFO(0, "   IsVisibleLocal: %d", visible->IsVisibleLocal() ? 1 : 0);
    }
    if (CHierarchyObject2D* object = GetAs2D())
    {
        TV_LOG_INFO(0, "   Position: %s", Vec2ToString(object->GetPosition()).c_str());
        TV_LOG_INFO(0, "   Position abs: %s", Vec2ToString(object->GetPositionAbsolute()).c_str());
        TV_LOG_INFO(0, "   Pivot: %s", Vec2ToString(object->GetPivot()).c_str());
        TV_LOG_INFO(0, "   Scale: %s", Vec2ToString(object->GetScale()).c_str());
        TV_LOG_INFO(0, "   Rotation: %f", static_cast<double>(object->GetRotation()));
        TV_LOG_INFO(0, "   Rotation abs: %f", static_cast<double>(object->GetRotationAbsolute()));
        TV_LOG_INFO(0, "   Size: %fx%f", static_cast<double>(object->GetWidth()),
                    static_cast<double>(object->GetHeight()));
        // Padded to eight hex digits, so leading zeros stay visible: 0x00FF0000 is not shortened
        // to 0xFF0000.
        TV_LOG_INFO(0, "   Color: 0x%08X", ColorToARGB(object->GetColor()));
        TV_LOG_INFO(0, "   Color abs: 0x%08X", ColorToARGB(object->GetColorAbsolute()));
    }
}

// Works on the object passed in, not on this one, which lets the walk over the parents reuse it
// for each ancestor. A null object prints nothing.
void CHierarchyObject::PrintDebugDataFor(const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    TV_LOG_INFO(1, "%s", kRule);
    TV_LOG_INFO(1, "Object '%s' [%s] properties:", object->GetPath().c_str(), object->GetClassName().data());
    TV_LOG_INFO(1, "--Globals:--");
    TV_LOG_INFO(1, "Visible: %i", object->IsVisible() ? 1 : 0);
    // The kind check is what makes the static_cast below valid; it must stay ahead of it.
    if (object->IsKindOf(CWidget::GetStaticTypeInfo()))
    {
        auto& widget = static_cast<CWidget&>(*object);
        TV_LOG_INFO(1, "Enabled: %i", widget.IsEnabled() ? 1 : 0);
        TV_LOG_INFO(1, "No input: %i", TakesNoInput(widget) ? 1 : 0);
        const vec2 position = widget.GetPositionAbsolute();
        TV_LOG_INFO(1, "Absolute position: %f, %f", static_cast<double>(position.x),
                    static_cast<double>(position.y));
    }
    TV_LOG_INFO(1, "--Locals:--");
    const uint32_t count = object->GetPropertyCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        if (std::shared_ptr<IProperty> property = object->GetProperty(i))
            TV_LOG_INFO(1, "%s : %s", property->GetName().c_str(), property->GetValueText().c_str());
    }
    TV_LOG_INFO(1, "%s", kRule);
}

void CHierarchyObject::PrintDebugData()
{
    PrintDebugDataFor(GetSelfAs<CHierarchyObject>());
}

// Collects from this object up to the root, then prints in reverse, so the outermost parent comes
// first: for A holding B holding this object C, the chain is C, B, A and the output A, B, C. The
// shared pointers hold every object of the chain until the printing ends.
void CHierarchyObject::PrintDebugDataWithParents()
{
    std::vector<std::shared_ptr<CHierarchyObject>> chain;
    for (std::shared_ptr<CHierarchyObject> object = GetSelfAs<CHierarchyObject>(); object;
         object = object->GetParent())
        chain.push_back(object);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        PrintDebugDataFor(*it);
}

// Appends at most one name, that of the first property called "Font Name", and leaves what fonts
// already holds. The text name, content kind and extra argument play no part here.
void CHierarchyObject::GetTextFontName(const std::string& /*textName*/, int32_t /*contentKind*/,
                                       std::vector<std::string>& fonts, const std::string& /*extra*/)
{
    const uint32_t count = GetPropertyCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<IProperty> property = GetProperty(i);
        if (property && property->GetName() == kFontNameProperty)
        {
            fonts.push_back(property->GetValueText());
            return;
        }
    }
}

// Adds one (font, text) pair per localized string property, all with the same font, read once
// before the loop. An object without the font property adds nothing, even if it has localized
// texts.
void CHierarchyObject::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    std::shared_ptr<IProperty> font = FindProperty(kFontNameProperty, "");
    if (!font)
        return;
    const std::string fontName = font->GetValueText();
    const uint32_t count = GetPropertyCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        std::shared_ptr<IProperty> property = GetProperty(i);
        std::shared_ptr<CClassField> field = property ? property->GetField() : nullptr;
        // The flag is tested as a bit, so fields carrying further flags still count. A property
        // without a field is passed over.
        if (field && field->GetTypeId() == kTypeIdString && (field->GetFlags() & kFieldLocalized) != 0)
            collector.emplace_back(fontName, property->GetValueText());
    }
}

// Kinds outside 0 to 2, negative ones included, take the default branch and are not treated as an
// error.
std::string CHierarchyObject::GetContentTypeSuffix(int32_t contentKind)
{
    switch (contentKind)
    {
    case 0:
        return "_SE";
    case 1:
        return "_CE";
    case 2:
        return "_Extras";
    default:
        return "";
    }
}
} // namespace Tovra
