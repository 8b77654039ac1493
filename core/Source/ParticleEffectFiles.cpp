/*
 * Saves an effect hierarchy as XML behind a 4-byte length, with curve blocks after it in mode 1,
 * and builds a hierarchy back from the XML part. Writing collects the emitters and particles from
 * the root down and appends a block for each in that order. A block starts with its parameter
 * count and not with an object's name, so the order of the walk ties blocks to objects. Both
 * directions need the engine root, which creates the XML nodes and hierarchies.
 */
#include "core/Source/ParticleEffectFiles.h"

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/NiloString.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/XMLParser/IXMLNode.h"
#include "core/Source/nilo.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/IStreamReader.h"
#include "platform/Source/IO/IStreamWriter.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
namespace
{
constexpr const char* kModeProperty = "Particle effect mode";
constexpr const char* kUseCurveProperty = "Use Curve";
constexpr int32_t kModeWithCurves = 1;

int32_t ReadMode(CHierarchyObject& root)
{
    std::shared_ptr<IProperty> property = root.FindProperty(kModeProperty, "");
    // An effect without the property counts as mode 1 and so gets curve blocks.
    int32_t mode = kModeWithCurves;
    if (property)
        property->GetValue(mode);
    return mode;
}

bool UsesCurve(CHierarchyObject& object, const std::string& parameter)
{
    std::shared_ptr<IProperty> property = object.FindProperty(kUseCurveProperty, parameter);
    bool used = false;
    // A missing property, a value that cannot be read and a false value all mean that the
    // parameter has no curve to write.
    return property && property->GetValue(used) && used;
}

void WriteCurveBlock(CHierarchyObject& object, IStreamWriter& writer)
{
    // An object without this interface still writes a block, a lone count of 0. Skipping it would
    // shift each later block onto the wrong object.
    const auto* parameters = dynamic_cast<const IParticleCurveParameters*>(&object);
    std::vector<std::string> used;
    if (parameters)
    {
        for (uint32_t i = 0; i < parameters->GetCurveParameterCount(); ++i)
        {
            const std::string name = parameters->GetCurveParameterName(i);
            if (UsesCurve(object, name))
                used.push_back(name);
        }
    }
    // The count precedes the names, hence the list gathered first. With a null parameters pointer
    // the list is empty, so the loop below never dereferences it.
    writer.Write(static_cast<uint32_t>(used.size()));
    for (const std::string& name : used)
    {
        writer.Write(name);
        const uint32_t count = parameters->GetCurveCount(name);
        writer.Write(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            // Absent entries are written too, so that each curve keeps its index: a list with a
            // curve only at entry 0 becomes 2, 1, the curve, 0.
            const bool present = parameters->HasCurve(name, i);
            writer.Write(static_cast<uint32_t>(present ? 1 : 0));
            if (present)
                parameters->WriteCurve(name, i, writer);
        }
    }
}
} // namespace

void CollectParticleObjects(std::vector<std::shared_ptr<CHierarchyObject>>& list,
                            const std::shared_ptr<CHierarchyObject>& object)
{
    if (!object)
        return;
    const std::string& className = object->GetClassName();
    // The exact comparison leaves out the system object alone; its children are still visited
    // below, as are those of any other object that does not match.
    if (className != "CParticleSystem" &&
        (className.find("CEmitter") != std::string::npos || className.find("CParticle") != std::string::npos))
        list.push_back(object);
    for (uint32_t i = 0; i < object->GetChildCount(); ++i)
        CollectParticleObjects(list, object->GetChild(i));
}

void WriteParticleEffect(const std::shared_ptr<CHierarchy>& hierarchy,
                         const std::shared_ptr<IStreamWriter>& writer)
{
    CNilo* root = CNilo::Nilo();
    if (!hierarchy || !writer || !root)
        return;
    std::shared_ptr<IXMLNode> node = root->CreateXMLNode();
    if (!node)
        return;
    hierarchy->SaveToNode(node);
    const uint32_t start = writer->GetStream()->Tell();
    // Holds the place of the XML length, which is known only once the text has been written.
    writer->Write(static_cast<uint32_t>(0));
    node->SaveToStream(writer);
    // The 4 bytes of the length field are not part of the length: with start 0 and 100 bytes of
    // XML, Tell gives 104 and the length is 100.
    const uint32_t length = writer->GetStream()->Tell() - start - 4;
    // Lowest byte first, whatever the byte order of the machine: a length of 300 becomes 44, 1, 0,
    // 0.
    const uint8_t bytes[4] = {static_cast<uint8_t>(length), static_cast<uint8_t>(length >> 8),
                              static_cast<uint8_t>(length >> 16), static_cast<uint8_t>(length >> 24)};
    writer->WriteAtPos(bytes, 4, start);

    if (!hierarchy->HasRoot())
        return;
    std::shared_ptr<CHierarchyObject> effectRoot = hierarchy->GetRoot();
    if (ReadMode(*effectRoot) != kModeWithCurves)
        return;
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    CollectParticleObjects(objects, effectRoot);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
        WriteCurveBlock(*object, *writer);
}

std::shared_ptr<CHierarchy> LoadParticleEffect(const std::shared_ptr<IStreamReader>& reader, bool flag)
{
    CNilo* root = CNilo::Nilo();
    if (!reader || !root)
        return {};
    std::shared_ptr<IStream> stream = reader->GetStream();
    const char* streamName = stream && stream->GetName() ? stream->GetName() : "";
    // The XML text must lie inside the stream: a damaged length would have the XML reader run past its end.
    const uint32_t left = stream ? stream->GetSize() - std::min(stream->GetSize(), stream->Tell()) : 0;
    uint32_t length = 0;
    // The remaining size was taken before the length is read, so 20 bytes left allow at most 16 of
    // XML. Testing left < 4 first keeps left - 4 from wrapping around; a reader without a stream
    // has 0 left and is refused here.
    if (left < 4 || reader->Read(length) != 4 || length == 0 || length > left - 4)
    {
        TV_LOG_ERROR(0,
                     "Particle effect file %s is damaged: its XML text does not fit the %u bytes of the file",
                     streamName, left);
        return {};
    }
    std::shared_ptr<CHierarchy> hierarchy = root->CreateHierarchy(flag, false);
    if (!hierarchy)
        return {};
    std::shared_ptr<IXMLNode> node = root->CreateXMLNode();
    // Without a node the caller gets the new hierarchy with nothing loaded into it, not an empty
    // pointer.
    if (!node)
        return hierarchy;
    node->Load(reader, length);
    hierarchy->SetName(ExtractFileTitle(streamName));
    hierarchy->LoadHierarchyFromNode(node, false, nullptr);
    // Curve blocks follow in mode 1; no curve manager of this engine reads curves yet, so the effect keeps
    // the curves its XML gives.
    return hierarchy;
}
} // namespace Tovra
