#include "core/Source/Porting/ResourceResolution.h"

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/Base/NiloEnums.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/HierarchyAndObjects/MovieNames.h"
#include "core/Source/Porting/IDeviceTypeInfo.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStreamReader.h"

namespace Tovra
{
namespace
{
bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

// The text after the last ".", when that "." lies in the file name rather than in a folder name.
bool GetFileExtension(const std::string& name, std::string& extension)
{
    const size_t dot = name.rfind('.');
    const size_t separator = name.find_last_of("/\\");
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return false;
    extension = name.substr(dot + 1);
    return true;
}
} // namespace

bool ResolveResourceFile(IResourceResolveEnvironment& environment, const std::string& name,
                         std::vector<std::string>& files)
{
    std::string lower = name;
    ToLowerAscii(lower);
    if (Contains(lower, ".niloimage"))
        return environment.GetImageFrames(lower, files);
    if (Contains(lower, ".tovraeffect") || Contains(lower, ".nilo_effect"))
        return environment.GetEffectTextures(lower, files);
    if (Contains(lower, kMovieDescriptorExtension))
    {
        std::string movie;
        if (!ResolveMovieFile(environment, lower, movie, kResolveByDevice))
            return false;
        files.push_back(movie);
        return true;
    }
    if (Contains(lower, ".ogv") || Contains(lower, ".webm"))
    {
        files.push_back(lower);
        return true;
    }
    return false;
}

bool ResolveMovieFile(IResourceResolveEnvironment& environment, const std::string& name, std::string& result,
                      int32_t mode)
{
    // Every panel's picture is asked about as it loads and each time it changes: a name that is no movie is
    // answered before the file system and the load information are, and without the copy of its extension.
    if (!MayNameMovie(name))
        return false;
    IFileSystem* fileSystem = environment.GetFileSystem();
    if (!fileSystem)
        return false;

    // A prepared build converts its movies and drops the descriptors; the build's container format tells the
    // file that stands in for a descriptor.
    std::string extension;
    if (environment.IsLoadInfoReady() && GetFileExtension(name, extension) &&
        extension == std::string_view(kMovieDescriptorExtension).substr(1) && !fileSystem->FileExists(name))
    {
        result =
            RemoveFileExtension(name) + "." + MovieFormatToExtension(environment.GetLoadInfoMovieFormat());
        return fileSystem->FileExists(result);
    }
    const std::string descriptor = name.substr(0, name.rfind('.')) + kMovieDescriptorExtension;
    if (!fileSystem->FileExists(descriptor))
        return false;

    std::shared_ptr<IStreamReader> reader = fileSystem->OpenStream(descriptor);
    if (!reader)
        return false;
    std::shared_ptr<CXMLNodeEx> root = CXMLNodeEx::Create();
    root->Load(reader, 0);
    if (!StrEqualsNoCase(root->GetName(), "movie"))
        return false;

    result = root->GetAttribute("source");
    const std::shared_ptr<IDeviceTypeInfo> device = environment.GetDevice();
    if (!device)
        return true;

    const bool byDevice = mode == kResolveByDevice;
    const char* attribute = byDevice ? "device" : "quality";
    const std::string wanted =
        byDevice ? std::string(device->GetName()) : QualityLevelToString(static_cast<uint32_t>(mode));
    const uint32_t count = root->GetChildCount();
    for (uint32_t i = 0; i < count; ++i)
    {
        const std::shared_ptr<IXMLNode> child = root->GetChild(i);
        if (!child || !StrEqualsNoCase(child->GetName(), "override") || !child->HasAttribute(attribute))
            continue;
        if (StrEqualsNoCase(child->GetAttribute(attribute), wanted.c_str()))
        {
            result = child->GetAttribute("source");
            break;
        }
    }
    return true;
}
} // namespace Tovra
