// Particle effect files: any bytes read as the XML length, the effect hierarchy and the curve blocks of its
// emitters and particles. A damaged file is refused or loads what it holds; what loads is a consistent tree
// that can be written again.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/Particles/ParticleEffectFiles.h"
#include "core/Source/Particles/CParticleSystem.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Root/nilo.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    std::vector<std::string> seeds;
    for (const int32_t mode : {0, 1})
    {
        std::shared_ptr<CHierarchy> hierarchy = CNilo::Nilo()->CreateHierarchy(true, false);
        hierarchy->SetName("fx");
        auto system = hierarchy->CreateObject<CParticleSystem>("fx", nullptr);
        if (auto property = system->FindProperty("Particle effect mode", ""))
            property->SetValue(mode);
        auto emitter = hierarchy->CreateObject<CEmitter2D>("jet", system);
        hierarchy->CreateObject<CParticle2D>("spark", emitter);
        hierarchy->CreateObject<CEmitter2D>("second", system);
        std::shared_ptr<IStream> stream = MemoryStream::Create("fx.tovraeffect");
        WriteParticleEffect(hierarchy, StreamWriter::Create(stream, false));
        seeds.push_back(BytesOf(*stream));
        hierarchy->Finalize();
    }
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    std::shared_ptr<CHierarchy> loaded = LoadParticleEffect(Fuzz::ReaderOn(data, size), 0, false);
    if (!loaded)
        return 0;
    if (CHierarchyObject* top = loaded->GetRootPtr())
        Fuzz::CheckTree(*top, *loaded, 0);
    std::shared_ptr<IStream> again = MemoryStream::Create("again.tovraeffect");
    WriteParticleEffect(loaded, StreamWriter::Create(again, false));
    if (loaded->IsInitialized())
        loaded->Finalize();
    return 0;
}
