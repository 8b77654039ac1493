// Loading a hierarchy file of 10,000 (and 100,000) scene objects (a third of them visible 2-D objects) from
// its XML form and from its binary form (the compressed container), each into a fresh hierarchy. The bare
// sides: rapidxml parsing the XML and creating as many plain C++ objects with their fields set from it, and
// decompressing the container followed by the same plain creation. bench.sh also prints how the cost per
// object grows from 10,000 to 100,000, from the interleaved growth cases at the end of this file.

#include <benchmark/benchmark.h>

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/CompressedStream.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tools/bench/BenchEngineScope.h"
#include "tools/bench/PlainObjects.h"
#include "tools/bench/BenchPairing.h"

namespace Tovra::Bench
{
namespace
{
constexpr int kGroupEvery = 100;

struct SHierarchy
{
    SHierarchy() : m_Hierarchy(CHierarchy::Create(false, false)) { m_Hierarchy->SetName("Bench"); }
    ~SHierarchy()
    {
        if (m_Hierarchy->IsInitialized())
            m_Hierarchy->Finalize();
    }
    SHierarchy(const SHierarchy&) = delete;
    SHierarchy& operator=(const SHierarchy&) = delete;

    std::shared_ptr<CHierarchy> m_Hierarchy;
};

std::string Bytes(IStream& stream)
{
    return std::string(reinterpret_cast<const char*>(stream.GetData()), stream.GetSize());
}

// The XML and the binary file of the same 10,000-object tree, written by the engine.
struct SFiles
{
    std::string m_Xml;
    std::string m_Binary;
};

SFiles WriteFiles(int objectCount)
{
    SHierarchy source;
    std::shared_ptr<CHierarchyObject> group;
    for (int i = 0; i < objectCount; ++i)
    {
        const std::string name = "object" + std::to_string(i);
        const std::shared_ptr<CHierarchyObject> parent = i % kGroupEvery == 0 ? nullptr : group;
        std::shared_ptr<CHierarchyObject> object;
        if (i % 3 == 2)
        {
            auto visible = source.m_Hierarchy->CreateObject<CHierarchyObject2D>(name, parent);
            if (visible)
                visible->SetPosition(vec2{static_cast<float>(i % 1024), static_cast<float>(i / 1024)});
            object = visible;
        }
        else
            object = source.m_Hierarchy->CreateObject<CHierarchyObject>(name, parent);
        if (i % kGroupEvery == 0)
            group = object;
    }
    SFiles files;
    std::shared_ptr<IStream> xml = MemoryStream::Create("bench.nilomap");
    source.m_Hierarchy->SaveXmlToStream(StreamWriter::Create(xml, false));
    files.m_Xml = Bytes(*xml);
    std::shared_ptr<IStream> binary = MemoryStream::Create("bench.nilobin");
    source.m_Hierarchy->SaveToStream(StreamWriter::Create(binary, false));
    files.m_Binary = Bytes(*binary);
    return files;
}

std::shared_ptr<IStreamReader> ReaderOn(const std::string& bytes)
{
    return StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, false), true);
}

void SetPerObject(benchmark::State& state, size_t fileBytes, int objectCount)
{
    state.SetItemsProcessed(state.iterations() * objectCount);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fileBytes));
}

void HierarchyLoadXmlEngine(benchmark::State& state, int objectCount)
{
    CBenchEngineScope engine("tovra_bench_hierarchy_load");
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine root did not start");
        return;
    }
    const SFiles files = WriteFiles(objectCount);
    for (auto _ : state)
    {
        std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
        node->Load(ReaderOn(files.m_Xml), 0);
        SHierarchy target;
        target.m_Hierarchy->LoadHierarchyFromNode(node, true, nullptr);
        if (target.m_Hierarchy->GetObjectCount() < static_cast<uint32_t>(objectCount))
        {
            state.SkipWithError("the XML did not load every object");
            return;
        }
    }
    SetPerObject(state, files.m_Xml.size(), objectCount);
}

// Makes a plain object of every OBJECT element, with its name, class, identifier text, hidden flag and the
// numbers of its properties set, as a hand-written loader of this file would.
void CreateFromElement(const rapidxml::xml_node<>* node, SPlainObject* parent, PlainObjects& objects)
{
    for (const rapidxml::xml_node<>* child = node->first_node(); child != nullptr;
         child = child->next_sibling())
    {
        if (std::strcmp(child->name(), "OBJECT") != 0)
        {
            CreateFromElement(child, parent, objects);
            continue;
        }
        SPlainObject* object = NewPlainObject(objects, parent);
        for (const rapidxml::xml_attribute<>* attribute = child->first_attribute(); attribute != nullptr;
             attribute = attribute->next_attribute())
        {
            if (std::strcmp(attribute->name(), "NAME") == 0)
                object->m_Name.assign(attribute->value(), attribute->value_size());
            else if (std::strcmp(attribute->name(), "CLASSNAME") == 0)
                object->m_ClassName.assign(attribute->value(), attribute->value_size());
            else if (std::strcmp(attribute->name(), "GUID") == 0)
                std::memcpy(object->m_Guid, attribute->value(),
                            std::min<size_t>(16, attribute->value_size()));
            else if (std::strcmp(attribute->name(), "HIDDEN") == 0)
                object->m_Hidden = attribute->value()[0] == '1';
        }
        if (const rapidxml::xml_node<>* schema = child->first_node("SCHEMA"))
        {
            for (const rapidxml::xml_node<>* property = schema->first_node("PROPERTY"); property != nullptr;
                 property = property->next_sibling("PROPERTY"))
            {
                char* end = nullptr;
                object->m_X = std::strtof(property->value(), &end);
                object->m_Y = end != nullptr && *end != 0 ? std::strtof(end + 1, nullptr) : 0.0f;
            }
        }
        CreateFromElement(child, object, objects);
    }
}

void HierarchyLoadXmlBare(benchmark::State& state, int objectCount)
{
    CBenchEngineScope engine("tovra_bench_hierarchy_load");
    const SFiles files = WriteFiles(objectCount);
    std::vector<char> text(files.m_Xml.size() + 1);
    size_t created = 0;
    for (auto _ : state)
    {
        std::copy(files.m_Xml.begin(), files.m_Xml.end(), text.begin());
        text.back() = '\0';
        rapidxml::xml_document<> document;
        document.parse<0>(text.data());
        PlainObjects objects;
        objects.reserve(objectCount);
        CreateFromElement(&document, nullptr, objects);
        created = objects.size();
        benchmark::DoNotOptimize(objects.data());
    }
    if (created < static_cast<size_t>(objectCount))
        state.SkipWithError("the plain loader missed objects");
    SetPerObject(state, files.m_Xml.size(), objectCount);
}

// One timed step of each binary side: the engine's load into a fresh hierarchy and its teardown, and the
// bare decompression and plain creation with its objects' release; false when it fell short.
bool LoadBinaryOnce(const SFiles& files, int objectCount)
{
    SHierarchy target;
    target.m_Hierarchy->LoadBinary(ReaderOn(files.m_Binary), true, nullptr);
    return target.m_Hierarchy->GetObjectCount() >= static_cast<uint32_t>(objectCount);
}

bool CreateBinaryPlainOnce(const SFiles& files, int objectCount)
{
    std::shared_ptr<IStream> source = MemoryStream::CreateFromData(
        files.m_Binary.data(), static_cast<uint32_t>(files.m_Binary.size()), false, false);
    std::shared_ptr<IStream> plain = DecompressStream(source.get());
    if (!plain || plain->GetSize() < 64)
        return false;
    PlainObjects objects;
    CreatePlainTree(objectCount, kGroupEvery, plain->GetData(), objects);
    benchmark::DoNotOptimize(objects.data());
    return true;
}

void HierarchyLoadBinaryEngine(benchmark::State& state, int objectCount)
{
    CBenchEngineScope engine("tovra_bench_hierarchy_load");
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine root did not start");
        return;
    }
    const SFiles files = WriteFiles(objectCount);
    for (auto _ : state)
    {
        if (!LoadBinaryOnce(files, objectCount))
        {
            state.SkipWithError("the binary file did not load every object");
            return;
        }
    }
    SetPerObject(state, files.m_Binary.size(), objectCount);
}

// A second load of one file into the hierarchy that holds the first: every identifier it lists is live, so
// each gets a fresh one and every reference is mapped through the replacer. Only the second load is timed.
void HierarchyLoadBinaryLiveEngine(benchmark::State& state, int objectCount)
{
    CBenchEngineScope engine("tovra_bench_hierarchy_load");
    const SFiles files = WriteFiles(objectCount);
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            SHierarchy target;
            target.m_Hierarchy->LoadBinary(ReaderOn(files.m_Binary), true, nullptr);
            state.ResumeTiming();
            target.m_Hierarchy->LoadBinary(ReaderOn(files.m_Binary), false, nullptr);
            state.PauseTiming();
            // Both loads' objects, the second under fresh identifiers; the teardown is not timed.
            if (target.m_Hierarchy->GetObjectCount() < 2 * static_cast<uint32_t>(objectCount))
            {
                state.SkipWithError("the second load did not load every object");
                return;
            }
        }
        state.ResumeTiming();
    }
}

void HierarchyLoadBinaryBare(benchmark::State& state, int objectCount)
{
    CBenchEngineScope engine("tovra_bench_hierarchy_load");
    const SFiles files = WriteFiles(objectCount);
    for (auto _ : state)
    {
        if (!CreateBinaryPlainOnce(files, objectCount))
        {
            state.SkipWithError("the container did not decompress");
            return;
        }
    }
    SetPerObject(state, files.m_Binary.size(), objectCount);
}

// ---- Growth from 10,000 to 100,000 objects ----------------------------------------------------------------
// The speed of this shared machine changes by up to two times from one second to the next (other processes'
// caches and memory traffic), so two cases timed a minute apart gave growth figures from 0.75 to 1.5. Here
// each round loads the 100,000-object file once and the 10,000-object file ten times, back to back, so both
// sizes meet the same conditions; each side is timed by the process's processor time (a descheduled stretch
// costs nothing). The figure bench.sh prints is the median of the rounds' own ratios (two sides timed a
// fraction of a second apart); the least 100k round against the least 10k round is given too, but one lucky
// round on either side moves it (over four runs of one build: 1.14-1.42 against 1.10-1.24 for the median).
// Both sides make 100,000 objects a round, so the first touches of fresh memory fall on them alike; the first
// round, which fills the arena's cache of empty slabs, is left out of both.

constexpr int kSmallCount = 10000;
constexpr int kLargeCount = 100000;
constexpr int kSmallLoadsPerRound = kLargeCount / kSmallCount;

// The least of what a round's side took, whole and its teardowns alone.
struct SLeast
{
    double m_Whole = 0.0;
    double m_Teardown = 0.0;

    void Take(double whole, double teardown, bool first)
    {
        m_Whole = first ? whole : std::min(m_Whole, whole);
        m_Teardown = first ? teardown : std::min(m_Teardown, teardown);
    }
};

// load(count, teardown) loads the file of count objects into a fresh hierarchy and tears it down, adding the
// processor time of the teardown to teardown; false when the load failed (the case is then skipped).
template <class LoadOnce>
void MeasureGrowth(benchmark::State& state, const LoadOnce& load)
{
    SLeast small;
    SLeast large;
    std::vector<double> ratios;
    int rounds = 0;
    for (auto _ : state)
    {
        double smallTeardown = 0.0;
        double start = ProcessSeconds();
        for (int i = 0; i < kSmallLoadsPerRound; ++i)
        {
            if (!load(kSmallCount, smallTeardown))
                return;
        }
        const double smallWhole = ProcessSeconds() - start;
        double largeTeardown = 0.0;
        start = ProcessSeconds();
        if (!load(kLargeCount, largeTeardown))
            return;
        const double largeWhole = ProcessSeconds() - start;
        if (rounds++ == 0)
            continue;
        small.Take(smallWhole, smallTeardown, rounds == 2);
        large.Take(largeWhole, largeTeardown, rounds == 2);
        ratios.push_back(largeWhole / smallWhole);
    }
    if (rounds < 2)
    {
        state.SkipWithError("the growth needs two rounds at least");
        return;
    }
    state.counters["small_ns_per_object"] = small.m_Whole / kLargeCount * 1e9;
    state.counters["large_ns_per_object"] = large.m_Whole / kLargeCount * 1e9;
    state.counters["growth"] = large.m_Whole / small.m_Whole;
    // What grows, the load or its teardown (each by the least of its own).
    state.counters["load_growth"] = (large.m_Whole - large.m_Teardown) / (small.m_Whole - small.m_Teardown);
    state.counters["teardown_growth"] = large.m_Teardown / small.m_Teardown;
    state.counters["teardown_share"] = large.m_Teardown / large.m_Whole;
    // What the object registry's tables keep after the last 100,000-object teardown.
    state.counters["registry_bytes_after"] = static_cast<double>(CObjectRegistry::Get().GetTableBytes());
    // Each round's own ratio, of two sides timed a fraction of a second apart.
    std::sort(ratios.begin(), ratios.end());
    state.counters["growth_median"] = ratios[ratios.size() / 2];
    state.SetItemsProcessed(state.iterations() * 2 * kLargeCount);
}

// Tears the hierarchy down, adding the processor time it took to teardown.
void TimedTeardown(SHierarchy& target, double& teardown)
{
    const double start = ProcessSeconds();
    target.m_Hierarchy->Finalize();
    teardown += ProcessSeconds() - start;
}

void HierarchyLoadGrowth(benchmark::State& state, bool fromXml)
{
    CBenchEngineScope engine("tovra_bench_hierarchy_load");
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine root did not start");
        return;
    }
    const SFiles small = WriteFiles(kSmallCount);
    const SFiles large = WriteFiles(kLargeCount);
    MeasureGrowth(state,
                  [&](int count, double& teardown)
                  {
                      const SFiles& files = count == kSmallCount ? small : large;
                      SHierarchy target;
                      if (fromXml)
                      {
                          std::shared_ptr<IXMLNode> node = CXMLNodeEx::Create();
                          node->Load(ReaderOn(files.m_Xml), 0);
                          target.m_Hierarchy->LoadHierarchyFromNode(node, true, nullptr);
                      }
                      else
                      {
                          target.m_Hierarchy->LoadBinary(ReaderOn(files.m_Binary), true, nullptr);
                      }
                      if (target.m_Hierarchy->GetObjectCount() >= static_cast<uint32_t>(count))
                      {
                          TimedTeardown(target, teardown);
                          return true;
                      }
                      state.SkipWithError(fromXml ? "the XML did not load every object"
                                                  : "the binary file did not load every object");
                      return false;
                  });
}

// ---- The binary 10k ratio with both sides under the same conditions --------------------------------------
// The engine's and the bare case each run their repetitions back to back, seconds apart, and the machine's
// speed changes by up to two times between them (other sessions' builds share its caches and memory): over
// the same build, their ratio went from 2.4x to 4.6x from one run to the next. Here each round times a few
// steps of the engine and then as many of the bare side, by the process's processor time, so both meet the
// same moment; the figure is the median of the rounds' own ratios, the order of the two swapped each round.
void HierarchyLoadBinaryPaired(benchmark::State& state, int objectCount)
{
    CBenchEngineScope engine("tovra_bench_hierarchy_load");
    if (!engine.IsStarted())
    {
        state.SkipWithError("the engine root did not start");
        return;
    }
    const SFiles files = WriteFiles(objectCount);
    MeasurePaired(
        state, 4, [&] { return LoadBinaryOnce(files, objectCount); },
        [&] { return CreateBinaryPlainOnce(files, objectCount); }, "a side did not load every object");
}
} // namespace

BENCHMARK_CAPTURE(HierarchyLoadXmlEngine, , 10000)
    ->Name("HierarchyLoadXml10k/engine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HierarchyLoadXmlBare, , 10000)
    ->Name("HierarchyLoadXml10k/bare")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HierarchyLoadBinaryEngine, , 10000)
    ->Name("HierarchyLoadBinary10k/engine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HierarchyLoadBinaryBare, , 10000)
    ->Name("HierarchyLoadBinary10k/bare")
    ->Unit(benchmark::kMillisecond);
// Beside the two it pairs, in the same state of the process. 41 rounds (40 counted) of four steps a side:
// about 1 s.
BENCHMARK_CAPTURE(HierarchyLoadBinaryPaired, , 10000)
    ->Name("HierarchyLoadBinaryPaired10k")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(41);
BENCHMARK_CAPTURE(HierarchyLoadBinaryLiveEngine, , 10000)
    ->Name("HierarchyLoadBinaryLive10k")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HierarchyLoadXmlEngine, , 100000)
    ->Name("HierarchyLoadXml100k/engine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HierarchyLoadXmlBare, , 100000)
    ->Name("HierarchyLoadXml100k/bare")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HierarchyLoadBinaryEngine, , 100000)
    ->Name("HierarchyLoadBinary100k/engine")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(HierarchyLoadBinaryBare, , 100000)
    ->Name("HierarchyLoadBinary100k/bare")
    ->Unit(benchmark::kMillisecond);
// Sixteen rounds (fifteen counted): about 1.5 s for the binary form, 5 s for the XML one.
BENCHMARK_CAPTURE(HierarchyLoadGrowth, , true)
    ->Name("HierarchyLoadXmlGrowth")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(16);
BENCHMARK_CAPTURE(HierarchyLoadGrowth, , false)
    ->Name("HierarchyLoadBinaryGrowth")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(16);
} // namespace Tovra::Bench
