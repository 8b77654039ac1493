// A track's key data block read from arbitrary bytes: a store is built only when every count and length fits
// the block, it writes back the bytes it was read from, and applying any of its keys at any fraction is safe.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchyObject2D.h"
#include "core/Source/Objects/CKey.h"
#include "core/Source/Objects/CTrackData.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
std::string TrackBlockOf(const std::shared_ptr<CTrackData>& store)
{
    std::vector<uint8_t> bytes;
    if (store)
        store->Serialize(bytes);
    return std::string(bytes.begin(), bytes.end());
}

template <class TKey, class TSet>
std::string BlockOfKeys(int32_t type, int count, TSet&& set)
{
    std::vector<std::shared_ptr<CRttiClass>> keep;
    std::vector<CKey*> keys;
    for (int i = 0; i < count; ++i)
    {
        auto key = std::static_pointer_cast<TKey>(RttiDetail::CreateObject<TKey>(kNullGuid, "key"));
        key->SetTimeOffset(0.5f * static_cast<float>(i));
        key->SetBlendMode(i % 5);
        set(*key, i);
        keys.push_back(key.get());
        keep.push_back(key);
    }
    return TrackBlockOf(CTrackData::Build(type, keys));
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    return {
        BlockOfKeys<CKeyFloat>(3, 4, [](CKeyFloat&, int) {}),
        BlockOfKeys<CKeyVec2>(8, 3, [](CKeyVec2& key, int i) { key.SetValue({1.0f * i, -2.0f * i}); }),
        BlockOfKeys<CKeyColor>(11, 2, [](CKeyColor&, int) {}),
        BlockOfKeys<CKeyVec3>(9, 3, [](CKeyVec3&, int) {}),
        BlockOfKeys<CKeyBool>(5, 5, [](CKeyBool&, int) {}),
        BlockOfKeys<CKeyString>(6, 3, [](CKeyString&, int) {}),
        BlockOfKeys<CKeyFloat>(3, 0, [](CKeyFloat&, int) {}),
    };
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > Fuzz::kMaxInputSize)
        return 0;
    std::string error;
    std::shared_ptr<CTrackData> store = CTrackData::Read(data, static_cast<uint32_t>(size), error);
    if (!store)
    {
        TV_FUZZ_CHECK(!error.empty(), "a refused block says why");
        return 0;
    }
    TV_FUZZ_CHECK(store->GetCount() <= size / 9, "a store never holds more keys than its block can");
    const std::string written = TrackBlockOf(store);
    TV_FUZZ_CHECK(written.size() <= size, "a store writes no more than it read");
    // A bool byte other than 0 reads as true and is written back as 1; everything else comes back as read,
    // and what a store writes reads back to the same store.
    if (store->GetTypeId() != kValueKindBool)
        TV_FUZZ_CHECK(std::equal(written.begin(), written.end(), reinterpret_cast<const char*>(data)),
                      "a store writes back the bytes it was read from");
    std::string again;
    TV_FUZZ_CHECK(TrackBlockOf(CTrackData::Read(reinterpret_cast<const uint8_t*>(written.data()),
                                                static_cast<uint32_t>(written.size()), again)) == written,
                  "a written store reads back to the same bytes");

    auto target = std::static_pointer_cast<CHierarchyObject2D>(
        RttiDetail::CreateObject<CHierarchyObject2D>(kNullGuid, "target"));
    const char* fields[] = {"Transformation.Rotation", "Transformation.Position", "Graphics.Color"};
    for (const char* name : fields)
    {
        std::shared_ptr<CClassField> field = target->GetTypeInfo()->FindField(name);
        if (!field)
            continue;
        const STimelineTarget write{target.get(), field.get()};
        for (uint32_t i = 0; i <= store->GetCount() && i < 64; ++i)
        {
            for (const float fraction : {0.0f, 0.25f, 0.5f, 1.0f})
                store->Apply(write, i, fraction);
        }
    }
    float time = 0.0f;
    int32_t mode = 0;
    TV_FUZZ_CHECK(!store->TryGetTime(store->GetCount(), time) && !store->TryGetMode(store->GetCount(), mode),
                  "an index past the keys is refused");
    return 0;
}
