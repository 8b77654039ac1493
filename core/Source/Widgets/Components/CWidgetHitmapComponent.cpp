/*
 * Turns a PNG or DDS image into a hitmap BMP stored beside it. A press of the button field reaches
 * OnPropertyChange, which runs Generate; that picks the base name from the component's own field
 * or the owning widget's texture properties and hands it to GenerateBeside. GenerateBeside needs
 * no component: it checks the name, finds the stored file, decodes it, builds the mask and writes
 * it. On success Generate puts the new name into the widget's hitmap property, so a failed run
 * leaves that property as it was.
 */
#include "core/Source/Widgets/Components/CWidgetHitmapComponent.h"

#include <memory>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/FileSystem/CAtomicFileStream.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CHitmapImage.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CWidget.h"
#include "newrenderer/Source/ImageLoaders/CoreImageLoaders.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CWidgetHitmapComponent, 0)

namespace
{
constexpr const char* kGenerateHitmapField = "Generate hitmap";
constexpr const char* kHitmapFileField = "Hitmap file";
constexpr const char* kTextureNameField = "Texture Name";
constexpr const char* kTextureField = "Texture";
constexpr const char* kHitmapSuffix = "_hitmap.bmp";
// Characters that cannot be part of a file name on the systems content is made on.
constexpr const char* kNotInFileNames = "\\/:*?\"<>|";

enum EBaseFormat
{
    kFormatNone,
    kFormatPng,
    kFormatDds,
};

// The image format the upper-cased name ends in, after at least one file-name character.
EBaseFormat BaseFormatOf(const std::string& upperBase)
{
    for (const auto& [extension, format] : {std::pair{".PNG", kFormatPng}, std::pair{".DDS", kFormatDds}})
    {
        // The name must be longer than the four-character ending, and the character before the
        // ending must be one a file name can hold: "A.PNG" passes, while ".PNG" and "UI/.PNG" do
        // not.
        if (upperBase.size() > 4 && EndsWith(upperBase, extension) &&
            std::string_view(kNotInFileNames).find(upperBase[upperBase.size() - 5]) == std::string_view::npos)
            return format;
    }
    return kFormatNone;
}

// A content name that is absolute, names a drive or climbs with "..": nothing beside it is ours to write.
bool LeadsOutOfContent(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' || name.find(':') != std::string::npos)
        return true;
    std::vector<std::string> pieces;
    std::string slashed = name;
    StringReplaceAll(slashed, "\\", "/");
    SplitByChar(pieces, '/', slashed);
    for (const std::string& piece : pieces)
    {
        // Whole pieces are compared, so "ui/../a.png" is refused while "ui/a..b.png" passes.
        if (piece == "..")
            return true;
    }
    return false;
}

// The path the file system keeps the base under. Content files are known by their bare names, so a base
// given with folders is found by its bare name and kept only when the stored path ends in the whole base.
bool FindStoredBase(IFileSystem& fileSystem, const std::string& base, std::string& key, std::string& stored)
{
    // key receives the name to open the file by and stored its full path; both are meaningful only
    // when the result is true.
    key = base;
    stored = fileSystem.GetFullPath(base);
    if (!stored.empty())
        return true;
    key = ExtractFileName(base);
    if (key == base)
        return false;
    stored = fileSystem.GetFullPath(key);
    // The leading slash makes the match start at a folder boundary: "ui/a.png" fits a stored
    // "data/ui/a.png" but not "data/gui/a.png". Slashes and case are evened out on both sides
    // first.
    std::string wanted = "/" + base;
    std::string found = stored;
    StringReplaceAll(wanted, "\\", "/");
    StringReplaceAll(found, "\\", "/");
    ToLowerAscii(wanted);
    ToLowerAscii(found);
    return !stored.empty() && EndsWith(found, wanted);
}
} // namespace

void CWidgetHitmapComponent::OnPropertyChange(const CClassField* field)
{
    if (field == nullptr || field->GetName() != kGenerateHitmapField)
        return;
    std::string upperBase;
    if (Generate(upperBase) == kBaseNotSupported)
        TV_LOG_WARNING(3, "%s %s", "Hitmap base file not supported:", upperBase.c_str());
}

// A base set on the component wins over the widget's textures and needs no owner here, though
// Generate asks for one beforehand.
std::string CWidgetHitmapComponent::ChooseBase() const
{
    if (!m_GenerationBase.empty())
        return m_GenerationBase;
    std::shared_ptr<CWidget> owner = GetOwnerWidget();
    if (!owner)
        return {};
    std::string base;
    // The first property that yields a non-empty text decides, so "Texture" counts only when
    // "Texture Name" is absent or empty.
    for (const char* fieldName : {kTextureNameField, kTextureField})
    {
        if (std::shared_ptr<IProperty> property = owner->FindProperty(fieldName, ""))
            property->GetValue(base);
        if (!base.empty())
            break;
    }
    return base;
}

std::string CWidgetHitmapComponent::HitmapNameFor(const std::string& upperBase)
{
    if (BaseFormatOf(upperBase) == kFormatNone)
        return {};
    // Both accepted endings are four characters long, so one cut serves both: "UI/BUTTON.PNG"
    // becomes "ui/button_hitmap.bmp", folders included.
    std::string name = upperBase.substr(0, upperBase.size() - 4);
    ToLowerAscii(name);
    return name + kHitmapSuffix;
}

CWidgetHitmapComponent::EGenerateResult CWidgetHitmapComponent::Generate(std::string& upperBase)
{
    upperBase.clear();
    std::shared_ptr<CWidget> owner = GetOwnerWidget();
    if (!owner)
    {
        // The result has nowhere to go: the widget both names the default base and takes the hitmap.
        TV_LOG_WARNING(3, "Hitmap component %s has no owning widget; no hitmap generated.", GetName().c_str());
        return kNoOwner;
    }
    const std::string base = ChooseBase();
    if (base.empty())
        return kNoBase;
    std::string hitmapName;
    const EGenerateResult result =
        GenerateBeside(base, m_GenerationQuality, m_GenerationMode, upperBase, hitmapName);
    if (result != kGenerated)
        return result;
    if (std::shared_ptr<IProperty> property = owner->FindProperty(kHitmapFileField, ""))
        property->SetValueFromText(hitmapName.c_str());
    return kGenerated;
}

CWidgetHitmapComponent::EGenerateResult CWidgetHitmapComponent::GenerateBeside(const std::string& base,
                                                                               int32_t quality, int32_t mode,
                                                                               std::string& upperBase,
                                                                               std::string& hitmapName)
{
    upperBase.clear();
    hitmapName.clear();
    if (base.empty())
        return kNoBase;
    upperBase = base;
    ToUpperAscii(upperBase);

    const EBaseFormat format = BaseFormatOf(upperBase);
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    std::string key;
    std::string stored;
    // The order matters: the file system pointer is tested before it is dereferenced for
    // FindStoredBase, and a name that leads outside is refused before any lookup.
    if (format == kFormatNone || LeadsOutOfContent(base) || !fileSystem ||
        !FindStoredBase(*fileSystem, base, key, stored))
        return kBaseNotSupported;
    std::shared_ptr<IStreamReader> reader = fileSystem->OpenStream(key);
    if (!reader)
        return kBaseNotSupported;

    // A quality other than kQualityHalf, unknown values included, gives full resolution.
    const int32_t factor = quality == kQualityHalf ? 2 : 1;
    std::shared_ptr<SImageData> image = format == kFormatPng ? PNG::Load(reader) : DDS::Load(reader);
    if (!image)
        return kNoHitmap;
    CHitmapImage hitmap(*image, factor, mode);
    if (!hitmap.IsValid())
        return kNoHitmap;

    // Written only beside the base, under the base's own file name: never where content's text points.
    hitmapName = HitmapNameFor(upperBase);
    // hitmapName keeps the folders of the base, while the file itself is written by its bare name
    // into the folder of the stored path. hitmapName stays filled even if the write fails, so
    // callers must go by the result.
    const std::string fileName = ExtractFileName(hitmapName);
    const std::string folder = ExtractFilePath(stored);
    const std::string known = fileSystem->GetFullPath(fileName);
    // A file of this name in the base's own folder is no obstacle, so the hitmap can be generated
    // again.
    if (!known.empty() && ExtractFilePath(known) != folder)
    {
        TV_LOG_WARNING(3, "Hitmap file %s already exists at %s; a new one is not written beside %s.",
                       fileName.c_str(), known.c_str(), stored.c_str());
        return kNotWritten;
    }
    std::shared_ptr<IStreamWriter> writer =
        IsPlainFileName(fileName) && !folder.empty() ? fileSystem->WriteStream(fileName, folder, 0) : nullptr;
    if (!writer)
        return kNotWritten;
    const bool written = hitmap.WriteBmp(*writer);
    // The stream is held here so that the pointer below stays valid for the query after Close. For
    // a stream of another type atomic is null and the result of WriteBmp alone decides.
    std::shared_ptr<IStream> stream = writer->GetStream();
    auto* atomic = dynamic_cast<CAtomicFileStream*>(stream.get());
    // Abandon has to come before Close, or a half-written file could be put in place as if
    // complete.
    if (!written && atomic != nullptr)
        atomic->Abandon();
    writer->Close();
    // Failure is asked for after Close because closing can itself fail.
    if (!written || (atomic != nullptr && atomic->HasFailed()))
        return kNotWritten;
    return kGenerated;
}

bool CWidgetHitmapComponent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // The button field has no member behind it; OnPropertyChange recognises it by name, so both
    // use the same constant.
    type->AddField(SetFieldFlags(CreateField("", kGenerateHitmapField), kFieldEditorAction)) |
        FieldDescription("When this button is clicked hitmap will be generated.");
    type->AddField(CreateField("", "Generation mode", &CWidgetHitmapComponent::m_GenerationMode)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("Select the desired hitmap generation mode from the drop-down list.");
    type->AddField(CreateField("", "Generation quality", &CWidgetHitmapComponent::m_GenerationQuality)) |
        FieldFlags(kFieldPickedFromList) |
        FieldDescription("Select the desired hitmap generation quality from the drop-down list.");
    type->AddField(CreateField("", "Hitmap generation base", &CWidgetHitmapComponent::m_GenerationBase)) |
        FieldFlags(kFieldFileName) | FieldFileFilter("") |
        FieldDescription("An image file name to use as a base for hitmap generation.");
    return true;
}
} // namespace Tovra
