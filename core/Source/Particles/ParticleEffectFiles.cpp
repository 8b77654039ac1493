/*
 * Saves an effect hierarchy to a stream and builds one from it. WriteParticleEffect puts down the
 * XML behind its length and then the curve blocks; LoadParticleEffect goes the same way back. The
 * blocks carry neither an object's name nor a size of their own, so both sides must visit the same
 * objects in the same order, which CollectParticleObjects and the cast to IParticleCurveParameters
 * settle, and must agree through ReadMode on whether blocks exist. The functions that take file
 * names add the file system and leave the format to these two.
 */
#include "core/Source/Particles/ParticleEffectFiles.h"

#include <algorithm>

#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Curves/CCurveManager.h"
#include "core/Source/Base/NiloString.h"
#include "core/Source/Curves/CCatmulRomSpline.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Particles/CParticleSystem.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kModeProperty = CParticleSystem::kEffectModeField;
constexpr const char* kUseCurveProperty = "Use Curve";
constexpr int32_t kModeWithCurves = 1;

int32_t ReadMode(CHierarchyObject& root)
{
    // An effect whose root lacks the property counts as mode 1, so its curves are written and
    // expected.
    std::shared_ptr<IProperty> property = root.FindProperty(kModeProperty, "");
    int32_t mode = kModeWithCurves;
    if (property)
        property->GetValue(mode);
    return mode;
}

bool UsesCurve(CHierarchyObject& object, const std::string& parameter)
{
    // A parameter without the property, or one whose value cannot be had, counts as not using its
    // curves and is left out of the block.
    std::shared_ptr<IProperty> property = object.FindProperty(kUseCurveProperty, parameter);
    bool used = false;
    return property && property->GetValue(used) && used;
}

void WriteCurveBlock(CHierarchyObject& object, IParticleCurveParameters& parameters,
                     const std::shared_ptr<IStreamWriter>& stream)
{
    IStreamWriter& writer = *stream;
    // The names are gathered first because their number goes ahead of them in the stream. An
    // object that uses no curve still writes its count of 0, and the reader relies on that to stay
    // in step.
    std::vector<std::string> used;
    for (uint32_t i = 0; i < parameters.GetCurveParamCount(); ++i)
    {
        const std::string name = parameters.GetCurveParamName(i);
        if (UsesCurve(object, name))
            used.push_back(name);
    }
    writer.Write(static_cast<uint32_t>(used.size()));
    for (const std::string& name : used)
    {
        writer.Write(name);
        const std::vector<std::shared_ptr<ICurve>> curves = parameters.GetCurves(name);
        writer.Write(static_cast<uint32_t>(curves.size()));
        for (const std::shared_ptr<ICurve>& curve : curves)
        {
            // The mark keeps the place of an empty entry: a list of curve, nothing, curve is
            // stored as 1 and data, 0, 1 and data.
            writer.Write(static_cast<uint32_t>(curve ? 1 : 0));
            if (curve)
                curve->Save(stream);
        }
    }
}

uint32_t BytesLeft(IStreamReader& reader)
{
    std::shared_ptr<IStream> stream = reader.GetStream();
    if (!stream)
        return 0;
    // A position past the end gives 0 rather than an unsigned wrap.
    return stream->GetSize() - std::min(stream->GetSize(), stream->Tell());
}

// Reads one object's curve block; false when the block runs past the stream, which ends the reading of
// curves (the blocks after it could not be found).
bool ReadCurveBlock(IParticleCurveParameters& parameters, CCurveManager& curves,
                    const std::shared_ptr<IStreamReader>& stream)
{
    IStreamReader& reader = *stream;
    uint32_t count = 0;
    // Every parameter takes at least its name's length and its curve count.
    if (reader.Read(count) != 4 || count > BytesLeft(reader) / 8)
        return false;
    // The layout is that of WriteCurveBlock: name, number of curves, then for each a mark and,
    // behind a 1, the curve's data. Parameters set before a failure keep their new curves.
    for (uint32_t p = 0; p < count; ++p)
    {
        std::string name;
        uint32_t curveCount = 0;
        // Each curve takes at least the 4 bytes of its mark, so 40 bytes left allow no more than
        // 10. The test comes before the reserve below, which a damaged count would otherwise make
        // huge.
        if (reader.Read(name) < 4 || reader.Read(curveCount) != 4 || curveCount > BytesLeft(reader) / 4)
            return false;
        std::vector<std::shared_ptr<ICurve>> list;
        list.reserve(curveCount);
        for (uint32_t c = 0; c < curveCount; ++c)
        {
            uint32_t present = 0;
            if (reader.Read(present) != 4)
                return false;
            std::shared_ptr<ICurve> curve;
            if (present == 1)
                curve = curves.ReadCurve(stream, "");
            // An empty entry, or one the manager could not read, becomes a flat curve: users of the list
            // expect a curve in every place. It belongs to the effect, not to a pack of the manager.
            if (!curve)
            {
                curve = std::make_shared<CCatmulRomSpline>("", "");
                curve->AddKnot(vec2{0.0f, 0.0f});
            }
            list.push_back(curve);
        }
        // A parameter stored with no curves leaves the object's present list alone instead of
        // emptying it.
        if (curveCount > 0)
            parameters.SetCurves(name, list);
    }
    return true;
}
} // namespace

void CollectParticleObjects(std::vector<std::shared_ptr<CHierarchyObject>>& list,
                            const std::shared_ptr<CHierarchyObject>& object)
{
    // Ends the recursion at an empty child and lets callers pass no object.
    if (!object)
        return;
    const std::string_view className = object->GetClassName();
    // The system's own name contains "CParticle" and has to be excluded by an exact comparison.
    // Its children are visited all the same.
    if (className != "CParticleSystem" && (className.find("CEmitter") != std::string_view::npos ||
                                           className.find("CParticle") != std::string_view::npos))
        list.push_back(object);
    // This order decides which block belongs to which object; changing it would misread files
    // already saved.
    for (uint32_t i = 0; i < object->GetChildCount(); ++i)
        CollectParticleObjects(list, object->GetChild(i));
}

void WriteParticleEffect(const std::shared_ptr<CHierarchy>& hierarchy,
                         const std::shared_ptr<IStreamWriter>& writer)
{
    if (!hierarchy || !writer)
        return;
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    hierarchy->SaveToNode(node);
    // The length of the XML is known only after it is written, so 4 bytes are held for it and
    // filled in later. The position is taken from the stream, as the effect need not begin at 0.
    const uint32_t start = writer->GetStream()->Tell();
    writer->Write(static_cast<uint32_t>(0));
    node->SaveToStream(writer);
    // With a start of 0 and a position of 1204 after the XML, the length is 1200, stored as B0 04
    // 00 00. Taking it apart by shifts puts the low byte first on any machine.
    const uint32_t length = writer->GetStream()->Tell() - start - 4;
    const uint8_t bytes[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    writer->WriteAtPos(bytes, 4, start);

    if (!hierarchy->HasRoot())
        return;
    std::shared_ptr<CHierarchyObject> effectRoot = hierarchy->GetRoot();
    // In any other mode the file ends with the XML text.
    if (ReadMode(*effectRoot) != kModeWithCurves)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    CollectParticleObjects(objects, effectRoot);
    // An object named like an emitter or particle that offers no parameters is left out here as on reading,
    // so that the blocks stay in step.
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        if (auto* parameters = dynamic_cast<IParticleCurveParameters*>(object.get()))
            WriteCurveBlock(*object, *parameters, writer);
    }
}

std::shared_ptr<CHierarchy> LoadParticleEffect(const std::shared_ptr<IStreamReader>& reader, int32_t loadTag,
                                               bool flag, const std::string& name)
{
    if (!reader)
        return {};
    std::shared_ptr<IStream> stream = reader->GetStream();
    // Falls back to an empty text, since the name goes to %s in the messages and to
    // ExtractFileTitle. The local stream pointer keeps the stream alive while the name is in use.
    const char* streamName = stream && stream->GetName() ? stream->GetName() : "";
    // The XML text must lie inside the stream: a damaged length would have the XML reader run past its end.
    const uint32_t left = BytesLeft(*reader);
    uint32_t length = 0;
    // The order matters: left < 4 is ruled out before left - 4 is formed, which would wrap. With
    // 100 bytes left, a length from 1 to 96 is accepted.
    if (left < 4 || reader->Read(length) != 4 || length == 0 || length > left - 4)
    {
        TV_LOG_ERROR(0,
                     "Particle effect file %s is damaged: its XML text does not fit the %u bytes of the file",
                     streamName, left);
        return {};
    }
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(flag, false);
    // Only the low 8 bits of the tag are kept: 300 becomes 44.
    hierarchy->SetInstanceTag(static_cast<uint8_t>(loadTag));
    std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
    node->Load(reader, length);
    // Has to come before the hierarchy is loaded, because the particle system looks for its effect
    // by this name during the load.
    hierarchy->SetName(name.empty() ? ExtractFileTitle(streamName) : name);
    hierarchy->LoadHierarchyFromNode(node, false, nullptr);
    // Without a root there is no mode and no object to give curves to; the caller gets the
    // hierarchy, not an empty pointer.
    if (!hierarchy->HasRoot())
        return hierarchy;
    std::shared_ptr<CHierarchyObject> effectRoot = hierarchy->GetRoot();
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    CollectParticleObjects(objects, effectRoot);
    std::shared_ptr<CCurveManager> curves = SceneServices().m_CurveManager;
    if (!curves || ReadMode(*effectRoot) != kModeWithCurves)
        return hierarchy;
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
    {
        auto* parameters = dynamic_cast<IParticleCurveParameters*>(object.get());
        // An object that offers no parameters takes no bytes from the stream, just as it was given
        // none on writing.
        if (parameters && !ReadCurveBlock(*parameters, *curves, reader))
        {
            TV_LOG_WARNING(0, "Particle effect file %s: the curves of %s run past the end of the file",
                           streamName, object->GetName().c_str());
            break;
        }
    }
    return hierarchy;
}

std::shared_ptr<CHierarchy> CreateParticleEffect(const std::string& folder, const std::string& fileName,
                                                 int32_t mode)
{
    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(true, false);
    // Without a folder the caller gets a hierarchy with no name and no root, and nothing is saved.
    if (folder.empty())
        return hierarchy;
    const size_t dot = fileName.rfind('.');
    // "fire.big.eff" gives "fire.big", and a name without a dot is used whole.
    const std::string name = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    hierarchy->SetName(name);
    if (std::shared_ptr<CHierarchyObject> system = hierarchy->CreateObject(name, "CParticleSystem", nullptr))
    {
        if (std::shared_ptr<IProperty> property = system->FindProperty(kModeProperty, ""))
            property->SetValue(mode);
    }
    // Runs even if no system could be created; the result of the save is not reported to the
    // caller.
    SaveParticleEffectFile(hierarchy, folder, fileName);
    return hierarchy;
}

std::shared_ptr<CHierarchy> LoadParticleEffectFile(const std::string& fileName, int32_t loadTag, bool flag)
{
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (fileName.empty() || !files)
        return {};
    // If the open yields no reader, LoadParticleEffect answers with an empty pointer.
    return LoadParticleEffect(files->OpenStream(fileName), loadTag, flag);
}

void SaveParticleEffectFile(const std::shared_ptr<CHierarchy>& effect, const std::string& folder,
                            const std::string& fileName)
{
    std::shared_ptr<IFileSystem> files = SceneServices().m_FileSystem;
    if (!effect || !files)
        return;
    // The file is written only if the file system hands out a writer; otherwise the call ends
    // without a report.
    WriteParticleEffect(effect, files->WriteStream(fileName, folder, 0));
}
} // namespace Tovra
