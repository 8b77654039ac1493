// Action trees from arbitrary bytes read as a hierarchy XML document, then fired: every action once in play
// and once in a dry run, and the delays counted down. Nothing may crash, hang or recurse without end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/IStream.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/fuzz/ActionFuzzSupport.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    CEngineRootScope root;
    if (!root.IsStarted())
        return {};
    return {SavedActionSample("actions", &BuildActionSample), ActionXmlSeed(), MediaActionXmlSeed()};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::RunHierarchyInput(data, size, "actions", Fuzz::FireEveryAction);
    return 0;
}
