// Loading a generated 10 MB hierarchy-like document into the engine's XML node tree, beside a bare
// rapidxml parse of the same bytes (which also needs its own writable copy of them).

#include <benchmark/benchmark.h>

#include <rapidxml/rapidxml.hpp>

#include <string>
#include <vector>

#include "core/Source/XMLParser/CXMLNodeEx.h"

namespace Tovra::Bench
{
namespace
{
// A lower bound, not the exact size: whole object trees are added until it is reached, so the
// document ends a little above it.
constexpr size_t kDocumentSize = 10u * 1000u * 1000u;

// Writes one object and, by recursion, its subtree, numbering parents before their children
// through the shared serial. Called at depth 1 it yields 1 + 3 + 9 + 27 = 40 objects, as depth 4
// adds no children.
void AddObject(std::string& out, int& serial, int depth)
{
    const int id = serial++;
    const std::string indent(depth, '\t');
    // The offset keeps the number in the Guid nine digits wide: object 7 gives 100000007.
    out += indent + "<Object Name=\"Object" + std::to_string(id) +
           "\" Class=\"CHierarchyObject2D\" Guid=\"{" + std::to_string(100000000 + id) +
           "-0000-4000-8000-000000000000}\" Visible=\"1\">\n";
    // The remainders vary the text between objects: object 1500 gets "476, 732".
    out += indent + "\t<Field Name=\"Position\">" + std::to_string(id % 1024) + ", " +
           std::to_string(id % 768) + "</Field>\n";
    out += indent + "\t<Field Name=\"Description\">A &quot;thing&quot; &amp; its text</Field>\n";
    out += indent + "\t<Trigger Name=\"OnClick\" Target=\"Object" + std::to_string(id + 1) +
           "\" Function=\"Show\"/>\n";
    if (depth < 4)
    {
        for (int i = 0; i < 3; ++i)
            AddObject(out, serial, depth + 1);
    }
    out += indent + "</Object>\n";
}

const std::string& Document()
{
    // Built on the first call and kept, so both benchmarks load the same bytes and neither times
    // the generation, as each calls this before its loop.
    static const std::string document = []
    {
        std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Hierarchy Version=\"3\">\n";
        int serial = 0;
        while (out.size() < kDocumentSize)
            AddObject(out, serial, 1);
        out += "</Hierarchy>\n";
        return out;
    }();
    return document;
}

void XmlLoadEngine(benchmark::State& state)
{
    const std::string& document = Document();
    uint32_t children = 0;
    for (auto _ : state)
    {
        auto root = CXMLNodeEx::Create();
        root->LoadFromBytes(document.data(), static_cast<uint32_t>(document.size()), "bench.xml");
        children = root->GetChildCount();
        benchmark::DoNotOptimize(children);
    }
    if (children == 0)
        state.SkipWithError("the document did not load");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}

void XmlLoadBare(benchmark::State& state)
{
    const std::string& document = Document();
    // The copy belongs inside the timed loop: parsing overwrites it, so each round needs fresh
    // text. It is declared before the parsed document, whose nodes point into it, and so outlives
    // them.
    for (auto _ : state)
    {
        // rapidxml parses in place; the copy takes the string's terminating zero with it.
        std::vector<char> copy(document.c_str(), document.c_str() + document.size() + 1);
        rapidxml::xml_document<> parsed;
        // With flags 0 rapidxml expands the entities and writes string terminators into the
        // buffer.
        parsed.parse<0>(copy.data());
        benchmark::DoNotOptimize(parsed.first_node());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
} // namespace

BENCHMARK(XmlLoadEngine)->Name("XmlLoad/engine")->Unit(benchmark::kMillisecond);
BENCHMARK(XmlLoadBare)->Name("XmlLoad/bare")->Unit(benchmark::kMillisecond);
} // namespace Tovra::Bench
