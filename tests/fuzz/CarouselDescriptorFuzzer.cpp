// The carousel's descriptors from outside the game: any bytes as the image map, as a descriptor to validate
// and as the element descriptor with and without its checksum. Nothing crashes, a descriptor that validates
// also parses, the visible limit stays within the kept elements, and the ring built from them has a whole
// number of rounds of at most the capped size.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/JSON/JsonValue.h"
#include "core/Source/Widgets/CRotor2.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
std::string CarouselFuzzSigned(const std::string& content)
{
    JsonValue parsed;
    JsonParse(content.data(), content.data() + content.size(), parsed, nullptr);
    return "{\"checksum\":\"" + CRotor2::ComputeChecksum(parsed, CRotor2::GetChecksumKey()) +
           "\",\"content\":" + content + "}";
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    const std::string images = "{\"content\":{\"images\":[{\"id\":\"a\",\"filename\":\"a.png\"},{\"id\":7}]}}";
    const std::string content = "{\"elements\":[{\"id\":\"a\",\"link\":\"https://x.example\",\"tags\":[\"sale\"],"
                                "\"priceDrop\":\"30\",\"excludedMarkets\":[\"de\"],\"locale\":{\"en\":{\"title\":"
                                "\"T\",\"subtitle\":\"S\"}}},{\"id\":\"b\",\"tags\":\"x\"}],\"maxVisible\":3.6}";
    return {images, CarouselFuzzSigned(content), "{\"checksum\":5,\"content\":" + content + "}",
            "{\"content\":{\"elements\":[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]}}"};
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    static const std::shared_ptr<IFileSystem> s_Files = Fuzz::MemoryFileSystem();
    SceneServices().m_FileSystem = s_Files;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Every identifier the image map may name resolves to a shipped image.
    static const uint8_t kImage[] = {'p', 'n', 'g'};
    Fuzz::PutFile(s_Files, "a.png", kImage, sizeof(kImage));
    Fuzz::PutFile(s_Files, "fuzz.json", data, size);

    std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
    const std::shared_ptr<CRotor2> carousel = hierarchy->CreateObject<CRotor2>("Carousel", nullptr);
    if (!carousel)
        return 0;
    carousel->SetDescriptorFiles("fuzz.json", "fuzz.json", "");
    carousel->PrepareImages();
    for (const auto& [id, file] : carousel->GetImageMap())
        TV_FUZZ_CHECK(!id.empty() && !file.empty(), "the image map holds only named files");

    const bool valid = carousel->ValidateJson(bytes);
    for (const bool verify : {true, false})
    {
        const bool parsed = carousel->ParseSourceElements(bytes, verify);
        if (verify)
            TV_FUZZ_CHECK(parsed == valid, "a descriptor that validates parses, one that does not fails");
        TV_FUZZ_CHECK(carousel->GetVisibleLimit() >= 0 &&
                          static_cast<size_t>(carousel->GetVisibleLimit()) <= carousel->GetSourceElements().size(),
                      "the visible limit stays within the kept elements");
        for (const CRotor2::SSourceElement& element : carousel->GetSourceElements())
            TV_FUZZ_CHECK(!element.id.empty(), "a kept element has an identifier");
        carousel->BuildKeyPositions();
        carousel->RebuildSlots();
        carousel->LayoutAll();
        const size_t count = static_cast<size_t>(carousel->GetVisibleLimit());
        const size_t slots = carousel->GetSlots().size();
        TV_FUZZ_CHECK(count == 0 ? slots == 0 : slots % count == 0 && slots > 6, "the ring repeats whole rounds");
        for (const CRotor2::SSlot& slot : carousel->GetSlots())
        {
            for (const vec2& corner : slot.corners)
                TV_FUZZ_CHECK(std::isfinite(corner.x) && std::isfinite(corner.y), "slots are placed finitely");
        }
    }
    carousel->SetRingPosition(2.5f);
    carousel->OnClickNext();
    hierarchy->Finalize();
    return 0;
}
