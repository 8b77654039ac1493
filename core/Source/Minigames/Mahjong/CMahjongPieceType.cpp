/*
 * Hands out a set of textures in rotation and turns an editor tick box into a command that
 * generates a hitmap. Registration exposes the members as named properties, and a change notice
 * for the generate flag clears that flag and starts the work. The generation picks a base image,
 * checks its capitalised name against two patterns and stores the resulting file name through the
 * hitmap property. The rotation counter is not among the registered fields.
 */
#include "core/Source/Minigames/Mahjong/CMahjongPieceType.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CClassTypeInfo.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/Components/CWidgetHitmapComponent.h"
#include "platform/Source/Platform/Log.h"
#include "platform/Source/Platform/StringUtils.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CMahjongPieceType, 0)

namespace
{
// These names serve both the registration and the later lookups by FindProperty, so the label and
// group a field is registered under must keep matching what is looked up.
constexpr const char* kHitmapFileField = "Hitmap file";
constexpr const char* kGenerateHitmapField = "Generate hitmap";
constexpr const char* kGenerationGroup = "Hitmap Generation";
// A file name without folders, then the image's extension; anchored, so that a base with folders or
// anything after the extension is refused as a whole.
constexpr const char* kPngBasePattern = "^[^\\\\/:*?\"<>|]+[.]PNG$";
constexpr const char* kDdsBasePattern = "^[^\\\\/:*?\"<>|]+[.]DDS$";
} // namespace

bool CMahjongPieceType::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    using C = CMahjongPieceType;
    type->AddField(CreateVectorField("", "Textures", &C::m_Textures)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; NILO image (*.niloimage);;All image "
                        "formats (*.dds *.jpg *.jpeg *.png)");
    type->AddField(CreateField("", "HO item", &C::m_HOItem));
    type->AddField(CreateField("", "Special final item", &C::m_SpecialFinal));
    type->AddField(CreateField("", kHitmapFileField, &C::m_HitmapFile)) | FieldFlags(kFieldFileName) |
        FieldFileFilter("") | FieldDescription("Provide a filename of a hitmap file.");
    type->AddField(CreateField(kGenerationGroup, kGenerateHitmapField, &C::m_GenerateHitmap)) |
        FieldDescription("When this flag is selected, a hitmap will be generated.");
    type->AddField(CreateField(kGenerationGroup, "Generation quality", &C::m_GenerationQuality)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("Select the desired hitmap generation quality from the drop-down list.");
    type->AddField(CreateField(kGenerationGroup, "Hitmap generation base", &C::m_GenerationBase)) |
        FieldFlags(kFieldFileName) | FieldFileFilter("") |
        FieldDescription("An image file name to use as a base for hitmap generation.");
    return true;
}

bool CMahjongPieceType::HasTexture(const std::string& name) const
{
    for (const std::string& texture : m_Textures)
    {
        if (texture == name)
            return true;
    }
    return false;
}

const std::string& CMahjongPieceType::NextTexture()
{
    // The method returns a reference, so the empty case needs a string that outlives the call.
    static const std::string s_None;
    if (m_Textures.empty())
        return s_None;
    // SetTextures can shorten the list without touching the counter. With the counter at 4 and 3
    // textures left, indexing would run past the end, so it restarts at 0.
    if (m_TextureCounter >= m_Textures.size())
        m_TextureCounter = 0;
    const std::string& texture = m_Textures[m_TextureCounter];
    m_TextureCounter = (m_TextureCounter + 1) % m_Textures.size();
    return texture;
}

bool CMahjongPieceType::IsSupportedBase(const std::string& upperBase)
{
    // The patterns spell the extensions in capitals, so "tile.png" fails and "TILE.PNG" passes.
    // Without a regex service every base is refused.
    const auto& match = SceneServices().m_RegexMatch;
    return match && (match(kPngBasePattern, upperBase) || match(kDdsBasePattern, upperBase));
}

void CMahjongPieceType::OnPropertyChange(const CClassField* field)
{
    CHierarchyObject::OnPropertyChange(field);
    if (field == nullptr || field->GetName() != kGenerateHitmapField)
        return;
    std::shared_ptr<IProperty> command = FindProperty(kGenerateHitmapField, kGenerationGroup);
    bool requested = false;
    if (!command || !command->GetValue(requested) || !requested)
        return;
    // Clearing the flag first makes it work like a button. If this write is reported back here as
    // another change, requested reads false and that call ends early.
    command->SetValueFromText("0");
    GenerateHitmap();
}

void CMahjongPieceType::GenerateHitmap()
{
    // An explicit base wins over the textures. With none set and textures "a.png" and "b.png",
    // "a.png" is used.
    const std::string base = !m_GenerationBase.empty() ? m_GenerationBase
                             : !m_Textures.empty()     ? m_Textures.front()
                                                       : std::string();
    if (base.empty())
        return;
    const std::string upperBase = Utf8ToUpper(base);
    if (!IsSupportedBase(upperBase))
    {
        TV_LOG_WARNING(3, "%s %s", "Hitmap base file not supported:", upperBase.c_str());
        return;
    }
    std::string upper;
    std::string hitmapName;
    // The base goes in with its original spelling; the capitals served only the check and the
    // warning.
    const auto result = CWidgetHitmapComponent::GenerateBeside(base, m_GenerationQuality,
                                                               CWidgetHitmapComponent::kModeDilated, upper, hitmapName);
    // Any other result leaves the current hitmap name as it was.
    if (result != CWidgetHitmapComponent::kGenerated)
        return;
    if (std::shared_ptr<IProperty> property = FindProperty(kHitmapFileField, ""))
        property->SetValueFromText(hitmapName.c_str());
}
} // namespace Tovra
