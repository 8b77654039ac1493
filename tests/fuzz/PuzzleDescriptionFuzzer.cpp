// The two text formats of the puzzles in scenes, read from any bytes: the rings' partners description and
// the strips' game description. The first byte is the number of rings or strips (0 to 31), the rest the text.
// Neither reader may read past the text's end, and every entry it gives names rings or strips in range.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/Minigames/InteractiveObjects/CInteractiveRingsContainer.h"
#include "core/Source/Minigames/Core/ScrollLoop.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {std::string("\x03") + "1;2;1\\n2;3;-2", std::string("\x02") + "1;2;1\\", std::string("\x03") + "-1;2;1",
            std::string("\x03") + "0;1;2\n1;2;-1", std::string("\x03") + "0;1;2\\n1;2;-1\\n0;1;1;",
            std::string("\x04") + " 1 ; 2 ;0x7fffffff\\n3;4;99999999999", std::string("\x00", 1)};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > Fuzz::kMaxInputSize)
        return 0;
    const size_t count = data[0] & 0x1F;
    // The text is copied to storage of exactly its size, so that a read past its end is seen.
    std::vector<char> bytes(data + 1, data + size);
    const std::string text(bytes.begin(), bytes.end());

    std::vector<CInteractiveRingsContainer::SPartnerEntry> partners;
    CInteractiveRingsContainer::ReadPartners(text, count, partners);
    for (const CInteractiveRingsContainer::SPartnerEntry& entry : partners)
    {
        TV_FUZZ_CHECK(entry.m_Ring >= 1 && static_cast<size_t>(entry.m_Ring) <= count, "a partner's ring exists");
        TV_FUZZ_CHECK(entry.m_Partner >= 1 && static_cast<size_t>(entry.m_Partner) <= count, "its partner exists");
        TV_FUZZ_CHECK(entry.m_Ring != entry.m_Partner, "no ring partners itself");
    }

    for (const ScrollLoop::SLinkEntry& link : ScrollLoop::ReadLinks(text, count))
    {
        TV_FUZZ_CHECK(link.m_Source < count && link.m_Target < count, "a link joins strips that exist");
    }
    return 0;
}
