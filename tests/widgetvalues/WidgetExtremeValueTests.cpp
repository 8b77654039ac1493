// Every numeric field of every widget class set to a value no content means (not a number, infinite, far
// beyond any screen, just past the 32-bit range), as a damaged file or the console's setp can give it, and
// frames run over it: laying out, updating and drawing must stay defined behaviour, which the sanitizer build
// checks at every conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Include/RTTI/Variant.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTypeInfo.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/Interfaces/IGfxRenderer.h"
#include "tests/support/CapturedLog.h"
#include "tests/support/GameEnvironment.h"
#include "tests/support/HierarchyHolder.h"

namespace Tovra::Test
{
namespace
{
// The demo's fonts and one of its pictures, so that labels lay out lines and images have a size.
const auto* const g_Environment = AddGameEnvironment(
    {.m_PrepareContent =
         [](const std::filesystem::path& content)
     {
         const char* source = std::getenv("TOVRA_SOURCE_DIR");
         const std::filesystem::path demo =
             std::filesystem::path(source ? source : ".") / "content" / "demo" / "Game";
         for (const char* name : {"fonts.nilofont", "nilo.nilofont", "DEMO_TTF_32.desc", "demo_font.png"})
             std::filesystem::copy_file(demo / name, content / name,
                                        std::filesystem::copy_options::overwrite_existing);
         std::filesystem::copy_file(demo / "play_up.png", content / "picture.png",
                                    std::filesystem::copy_options::overwrite_existing);
     },
     .m_FreshContent = true});

constexpr const char* kSampleText = "Two lines of words to wrap\nand a second paragraph after them";

// What content gives a widget before its numbers are tried: texts, a font and a picture where the class
// has fields for them, so that the layout has lines and the images a size.
void GiveContent(CHierarchyObject& object)
{
    for (uint32_t i = 0; i < object.GetPropertyCount(); ++i)
    {
        std::shared_ptr<IProperty> property = object.GetProperty(i);
        const std::shared_ptr<CClassField> field = property ? property->GetField() : nullptr;
        const std::shared_ptr<CTypeInfo> type = field ? field->GetValueType() : nullptr;
        if (!type || type->GetName() != "string")
            continue;
        const std::string name = property->GetName();
        if ((field->GetFlags() & kFieldFontName) != 0)
            property->SetValueFromText("DemoTitle");
        else if ((field->GetFlags() & kFieldFileName) != 0 &&
                 (name.find("Texture") != std::string::npos || name.find("Image") != std::string::npos))
            property->SetValueFromText("picture.png");
        else if (name == "Caption" || name == "Text" || name.find("Text Key") != std::string::npos)
            property->SetValueFromText(kSampleText);
    }
}
bool IsWidgetClass(const CClassTypeInfo& type)
{
    for (const CClassTypeInfo* base = &type; base != nullptr; base = base->GetBaseClass().get())
    {
        if (base == CWidget::GetStaticTypeInfoPtr())
            return true;
    }
    return false;
}

std::vector<std::shared_ptr<CClassTypeInfo>> WidgetClasses()
{
    std::vector<std::shared_ptr<CClassTypeInfo>> classes;
    for (uint32_t i = 0; i < GetTypeCount(); ++i)
    {
        std::shared_ptr<CTypeInfo> type = GetTypeByIndex(i);
        if (!type || !type->IsClass())
            continue;
        auto classType = std::static_pointer_cast<CClassTypeInfo>(type);
        if (IsWidgetClass(*classType))
            classes.push_back(classType);
    }
    return classes;
}

enum class EShape
{
    None,
    Scalar,
    Vec2,
    Vec3,
};

EShape ShapeOf(const CClassField& field)
{
    const std::shared_ptr<CTypeInfo> type = field.GetValueType();
    if (!type)
        return EShape::None;
    const std::string_view name = type->GetName();
    for (const char* scalar : {"int16", "uint16", "int32", "uint32", "int64", "uint64", "float", "double"})
    {
        if (name == scalar)
            return EShape::Scalar;
    }
    return name == "vec2" ? EShape::Vec2 : name == "vec3" ? EShape::Vec3 : EShape::None;
}

// The value in every component of the field, as the console's setp or a binary map would put it there.
bool SetEverywhere(IProperty& property, EShape shape, double value)
{
    const float single = static_cast<float>(value);
    switch (shape)
    {
    case EShape::Scalar:
        return property.SetValue(value);
    case EShape::Vec2:
        return property.SetValue(std::make_shared<CVariantValImpl<vec2>>(vec2{single, single}));
    case EShape::Vec3:
        return property.SetValue(std::make_shared<CVariantValImpl<vec3>>(vec3{single, single, single}));
    case EShape::None:
        break;
    }
    return false;
}

// The text in every component of the field: "x" for a number, "x:x" for a vec2, "x:x:x" for a vec3.
std::string InEveryComponent(const char* text, EShape shape)
{
    std::string joined = text;
    const int components = shape == EShape::Vec2 ? 2 : shape == EShape::Vec3 ? 3 : 1;
    for (int i = 1; i < components; ++i)
        joined += std::string(":") + text;
    return joined;
}

void RunFrames(CHierarchy& hierarchy, int count)
{
    for (int i = 0; i < count; ++i)
    {
        hierarchy.Update(1.0f / 60.0f);
        int64_t preRender = 0;
        int64_t render = 0;
        int64_t drawn = 0;
        hierarchy.Render(preRender, render, drawn);
        if (const std::shared_ptr<IGfxRenderer> renderer = SceneServices().m_Renderer)
            renderer->Render();
    }
}
} // namespace

TEST(WidgetExtremeValues, EveryNumericFieldOfEveryWidgetClassSurvivesValuesNoContentMeans)
{
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             1e30,
                             -1e30,
                             2147483648.0};
    const std::vector<std::shared_ptr<CClassTypeInfo>> classes = WidgetClasses();
    ASSERT_GT(classes.size(), 50u);
    CCapturedLog quiet;
    size_t tried = 0;
    for (const std::shared_ptr<CClassTypeInfo>& type : classes)
    {
        SCOPED_TRACE(type->GetName());
        SHierarchyHolder holder("extremes");
        std::shared_ptr<CHierarchyObject> scene = holder->CreateObject("Scene", "CBaseScene2D", nullptr);
        ASSERT_NE(scene, nullptr);
        std::shared_ptr<CHierarchyObject> object = holder->CreateObject("Widget", type, scene);
        if (!object)
            continue; // an abstract class
        GiveContent(*object);
        holder->LoadResources();
        RunFrames(*holder.m_Hierarchy, 1);
        for (uint32_t i = 0; i < object->GetPropertyCount(); ++i)
        {
            std::shared_ptr<IProperty> property = object->GetProperty(i);
            const std::shared_ptr<CClassField> field = property ? property->GetField() : nullptr;
            const EShape shape = field ? ShapeOf(*field) : EShape::None;
            if (shape == EShape::None || (field->GetFlags() & kFieldReadOnly) != 0)
                continue;
            const std::string before = property->GetValueText();
            for (const double value : values)
            {
                // Printed first, so that a sanitizer's report is read with the case that caused it.
                std::fprintf(stderr, "%s.%s = %g\n", type->GetName().data(), property->GetFullName().c_str(),
                             value);
                SetEverywhere(*property, shape, value);
                RunFrames(*holder.m_Hierarchy, 2);
                ++tried;
            }
            // And as text, the way the console's setp and a map's XML give it.
            for (const char* text : {"1e39", "-1e39", "99999999999", "-2147483649"})
            {
                std::fprintf(stderr, "%s.%s = \"%s\"\n", type->GetName().data(),
                             property->GetFullName().c_str(), text);
                property->SetValueFromText(InEveryComponent(text, shape).c_str());
                RunFrames(*holder.m_Hierarchy, 2);
                ++tried;
            }
            property->SetValueFromText(before.c_str());
        }
    }
    EXPECT_GT(tried, 1000u);
}
} // namespace Tovra::Test
