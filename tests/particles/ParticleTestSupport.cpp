/*
 * Builds the effect files that the particle tests load from values in the code and writes them
 * below fx in the content folder. Two small string functions assemble XML objects and properties;
 * the hierarchy made of them is stored once as plain XML and once inside an editor effect,
 * followed by its curves. Another effect is filled in memory and serialised once, then stored both
 * whole and cut short. The bitmap it names is drawn pixel by pixel and converted through the
 * hitmap class.
 */
#include "tests/particles/ParticleTestSupport.h"

#include <fstream>

#include "core/Source/Objects/CHitmapImage.h"
#include "newrenderer/Source/ImageLoaders/ImageData.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/support/EffectFileBytes.h"

namespace Tovra::Test
{
namespace
{
// Binary mode keeps line-feed bytes from being translated on Windows. The stream is a temporary,
// so the file is closed by the time the function returns.
void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names and values go in unescaped, so they must not contain characters special to XML. Children
// follow the schema inside the object.
std::string Object(const std::string& name, const std::string& className, int id, const std::string& properties,
                   const std::string& children = {})
{
    return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className + "\" GUID=\"4242:25:0:0:0:0:0:0:0:0:" +
           std::to_string(id) + "\"><SCHEMA>" + properties + "</SCHEMA>" + children + "</OBJECT>";
}

std::string Property(const std::string& name, const std::string& value)
{
    return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>";
}

// A particle system of three emitters, each with its template, as the effect editor saves one.
std::string SparkleHierarchy(int firstId)
{
    std::string emitters;
    const char* names[] = {"core", "ring", "dust"};
    for (int i = 0; i < 3; ++i)
    {
        const std::string frequency = std::to_string(10 * (i + 1));
        // The emitters differ in frequency (10, 20, 30), shape (0, 1, 2) and life (1, 2, 3). One
        // hierarchy takes seven ids, so those starting at 1 and at 100 do not overlap.
        emitters += Object(names[i], "CEmitter2D", firstId + 1 + 2 * i,
                           Property("Particle Frequency", frequency) + Property("Texture", "spark.png") +
                               Property("Shape", std::to_string(i)),
                           Object(names[i], "CParticle2D", firstId + 2 + 2 * i,
                                  Property("Life Time.Value", std::to_string(i + 1))));
    }
    return "<HIERARCHY>" +
           Object("sparkle", "CParticleSystem", firstId, Property("Offset Start Time", "0.25"), emitters) +
           "</HIERARCHY>";
}

// The editor's effect file: the XML's length, the XML, then one curve block per emitter and template.
std::string EditorEffect()
{
    const std::string xml = SparkleHierarchy(100);
    CEffectFileBytes out;
    // Counts the bytes of the XML, so a reader knows where the curve blocks begin.
    out.U32(static_cast<uint32_t>(xml.size()));
    out.m_Bytes += xml;
    auto fade = std::make_shared<CCatmulRomSpline>("fade", "");
    fade->AddKnot(vec2{0.0f, 1.0f});
    fade->AddKnot(vec2{1.0f, 0.0f});
    for (int emitter = 0; emitter < 3; ++emitter)
    {
        // The emitter comes before its template and has no curves: a count of zero and nothing
        // after it.
        out.U32(0);
        // The template's "Rotation Speed" curve.
        out.U32(1);
        out.Str("Rotation Speed");
        out.U32(1);
        out.U32(1);
        out.Curve(*fade);
    }
    return out.m_Bytes;
}

CEffectInstance2D FireEffect()
{
    CEffectInstance2D fire;
    fire.m_OffsetStartTime = 0.5f;
    fire.m_GenMap = "flame.bmp";
    fire.m_GenMapSize = vec2{32.0f, 16.0f};
    SEmitterDescriptor flames;
    flames.m_Texture = "flame.png";
    flames.m_ParticleFrequency = 25.0f;
    SEmitterDescriptor smoke;
    smoke.m_Texture = "smoke.png";
    smoke.m_WorldSpace = true;
    // The smoke has to stay last, since the broken file is made by cutting the end off.
    fire.m_Emitters = {flames, smoke};
    return fire;
}

// A 4 x 2 GenMap whose only set pixels are the second of the first row and the last of the second.
std::string FlameGenMap()
{
    SImageData image;
    image.width = 4;
    image.height = 2;
    image.bpp = 4;
    image.pixels.assign(4 * 4 * 2, 0);
    // Index 1 is column 1 of row 0, and index 7 = 1 * 4 + 3 is column 3 of row 1. Each pixel has
    // four bytes, of which the first is set.
    for (const int pixel : {1, 7})
        image.pixels[static_cast<size_t>(pixel) * 4] = 0xFF;
    image.size = static_cast<int32_t>(image.pixels.size());
    CHitmapImage hitmap(image, 1, CHitmapImage::kConvertPrecise);
    std::shared_ptr<IStream> stream = MemoryStream::Create("flame.bmp");
    // The writer is gone at the end of this statement, before the bytes are taken from the stream.
    hitmap.WriteBmp(*StreamWriter::Create(stream, false));
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}
} // namespace

void PrepareParticleContent(const std::filesystem::path& content)
{
    const std::string fire = CEffectFileBytes::Write(FireEffect(), 3);
    WriteFile(content / "fx" / "Fire.tovraeffect", fire);
    // Cut inside the second emitter's record.
    WriteFile(content / "fx" / "broken.tovraeffect", fire.substr(0, fire.size() - 40));
    WriteFile(content / "fx" / "sparkle.xml", SparkleHierarchy(1));
    WriteFile(content / "fx" / "glow.nilo_effect", EditorEffect());
    WriteFile(content / "fx" / "flame.bmp", FlameGenMap());
}
} // namespace Tovra::Test
