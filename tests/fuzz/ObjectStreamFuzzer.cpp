// libFuzzer target: the object-stream loader, the older object record and the standalone trigger record
// read arbitrary bytes. Build with clang and -fsanitize=fuzzer,address,undefined, linked against the engine
// objects and the reflection test classes (tests/rtti/EventTestClasses.cpp).

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/RTTI/CTrigger.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "tests/rtti/EventTestClasses.h"

using namespace Tovra;

namespace
{
std::shared_ptr<IStreamReader> ReaderOn(const uint8_t* data, size_t size)
{
    return StreamReader::Create(MemoryStream::CreateFromData(data, static_cast<uint32_t>(size), false, true),
                                true);
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    RegisterStaticTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1u << 20)
    {
        return 0;
    }
    auto first = RttiTest::MakeObject<RttiTest::CBigSwitch>("first");
    auto second = RttiTest::MakeObject<RttiTest::CSwitch>("second");
    CGameLoader loader;
    if (loader.InitLoader(ReaderOn(data, size)) && first->Load(loader, nullptr))
    {
        second->Load(loader, nullptr);
    }
    first->FireTrigger("OnShow");

    uint32_t read = 0;
    auto legacy = RttiTest::MakeObject<RttiTest::CBigSwitch>("legacy");
    legacy->Load(*ReaderOn(data, size), nullptr, read);

    read = 0;
    legacy->GetTrigger("OnHide")->Load(*ReaderOn(data, size), 0, read);
    legacy->FireTrigger("OnHide");
    return 0;
}
