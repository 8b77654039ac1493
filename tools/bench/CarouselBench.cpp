// A carousel of five elements on ten slots, each with an image badge and a price-drop text, laid out once
// ("CarouselLayout10/engine": CRotor2::LayoutAll poses every slot's four images, its tags and its hit
// corners), beside a bare loop that does the same layout on plain records ("CarouselLayout10/bare"): each
// slot's offset on the ring and eased key, the pose and the quads as chains of 4 x 4 products (each product
// waits for the one before it, as the layout's do), the hit corners through the perspective divide, and the
// colour, size and transformation of its nine drawables written with a mark that they changed.
// "CarouselLayout10Products/bare" is the older, thinner yardstick: as many independent products into an array.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/Widgets/CRotor2.h"
#include "core/Source/Widgets/CRotor2Element.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/CGfxRenderer.h"
#include "newrenderer/Source/LowLevel/Null/cNullRenderer.h"

namespace Tovra::Bench
{
namespace
{
// Times a ring of slots that moves 0.01 of a step per iteration and is laid out again, once
// through the widget classes and once through plain structs, plus a third loop that only
// multiplies matrices. Setup stays outside the timed loops, so a pass covers just the new position
// and what follows from it. In the bare layout, data runs from ring offset to blended key, to
// pose, to quads, and from the quads to corners and tags. Its matrices are row-major and act on
// row vectors, so a chain of products applies its steps from left to right. Each timed pass counts
// as ten items, which makes the rates comparable per slot.
constexpr int kCarouselElements = 5;
// Per slot: the pose (4), five quads (2 each), the image badge (3) and the text badge (6).
constexpr int kProductsPerSlot = 23;

// A name that finds no property is passed over silently, so a mistyped field leaves the object's
// default in place and the benchmark still runs.
void SetCarouselField(CRttiClass& object, const char* field, const char* value)
{
    if (const std::shared_ptr<IProperty> property = object.GetPropertyByName(field))
        property->SetValueFromText(value);
}

void CarouselLayoutEngine(benchmark::State& state)
{
    CGfxRenderer::SetLowLevelFactory([](int32_t) -> std::shared_ptr<IRenderer>
                                     { return std::make_shared<cNullRenderer>(); });
    std::shared_ptr<IGfxRenderer> renderer = IGfxRenderer::Create(nullptr, nullptr, RENDERER_NULL, false);
    if (!renderer)
    {
        state.SkipWithError("no renderer");
        return;
    }
    {
        // The inner block makes the scope, the hierarchy and the widgets go away before the
        // renderer they were built with is finalized below.
        CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>> rendererScope(SceneServices().m_Gfx2DRenderer,
                                                                          renderer);
        std::shared_ptr<CHierarchy> hierarchy = CHierarchy::Create(false, false);
        auto carousel = hierarchy->CreateObject<CRotor2>("Carousel", nullptr);
        auto badge = hierarchy->CreateObject<CRotor2Tag>("Tags_New", carousel);
        auto sale = hierarchy->CreateObject<CRotor2PriceDropTag>("Tags_Sale", carousel);
        // These names are the same strings that each source element lists as its tags further
        // down; change them together.
        SetCarouselField(*badge, "Tag Name", "new");
        SetCarouselField(*sale, "Tag Name", "sale");
        std::vector<CRotor2::SSourceElement> elements;
        for (int i = 0; i < kCarouselElements; ++i)
            elements.push_back({std::string("e").append(std::to_string(i)),
                                "https://example.com",
                                "Title",
                                "Subtitle",
                                "30",
                                {"new", "sale"}});
        carousel->SetSourceElements(std::move(elements), kCarouselElements);
        carousel->BuildKeyPositions();
        carousel->RebuildSlots();
        // There is no return here, so the teardown below still runs; after SkipWithError the range
        // loop makes no iterations, and front() is not reached on an empty ring.
        if (carousel->GetSlots().size() != 10)
            state.SkipWithError("the ring has not ten slots");
        float position = 0.0f;
        for (auto _ : state)
        {
            position += 0.01f;
            carousel->SetRingPosition(position);
            benchmark::DoNotOptimize(carousel->GetSlots().front().corners);
        }
        state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(carousel->GetSlots().size()));
        hierarchy->Finalize();
    }
    renderer->Finalize();
    CGfxRenderer::SetLowLevelFactory(nullptr);
}

struct SBareMatrix
{
    float m[16];
};

SBareMatrix BareIdentity()
{
    SBareMatrix r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

// Applies a first and b second. The result is built in a local and returned by value, so a caller
// may assign it back to one of its own arguments, as the pose chain does.
SBareMatrix BareProduct(const SBareMatrix& a, const SBareMatrix& b)
{
    SBareMatrix out;
    for (int row = 0; row < 4; ++row)
    {
        for (int column = 0; column < 4; ++column)
        {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a.m[row * 4 + k] * b.m[k * 4 + column];
            out.m[row * 4 + column] = sum;
        }
    }
    return out;
}

SBareMatrix BareScale(float x, float y, float z)
{
    SBareMatrix r = BareIdentity();
    r.m[0] = x;
    r.m[5] = y;
    r.m[10] = z;
    return r;
}

// The offsets sit in the last row, where a row vector's w multiplies them. For a point whose w is
// not 1 the shift is w times the offset, and the later divide by w brings it back to the plain
// offset.
SBareMatrix BareTranslation(float x, float y, float z)
{
    SBareMatrix r = BareIdentity();
    r.m[12] = x;
    r.m[13] = y;
    r.m[14] = z;
    return r;
}

// Around Y, x = 1 turns to (c, 0, -s), which gives a flat quad the depth that the perspective step
// needs. Otherwise the turn is around Z, and x = 1 goes to (c, s) within the plane.
SBareMatrix BareRotation(float angle, bool aroundY)
{
    SBareMatrix r = BareIdentity();
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    if (aroundY)
    {
        r.m[0] = c;
        r.m[2] = -s;
        r.m[8] = s;
        r.m[10] = c;
    }
    else
    {
        r.m[0] = c;
        r.m[1] = s;
        r.m[4] = -s;
        r.m[5] = c;
    }
    return r;
}

struct SBareDrawable
{
    float m_Color[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    SBareMatrix m_Transform = BareIdentity();
    bool m_Changed = false;
};

// Writes every field without comparing it to the old value, so the cost of a call does not depend
// on whether the slot moved.
void BarePlace(SBareDrawable& drawable, const float (&tint)[4], const SBareMatrix& transform)
{
    for (int i = 0; i < 4; ++i)
        drawable.m_Color[i] = tint[i];
    drawable.m_Width = 1.0f;
    drawable.m_Height = 1.0f;
    drawable.m_Transform = transform;
    drawable.m_Changed = true;
}

// The look of a slot at a whole number of steps from the front. Keys hold unsigned distances; the
// side of the ring is applied later, to x and angle only.
struct SBareKey
{
    float x, y, alpha, angle, size, shadow, over, glow;
};

struct SBareSlot
{
    float m_Offset = 0.0f;
    int m_Depth = 0;
    SBareDrawable m_Quads[4];
    SBareDrawable m_Tags[2];
    SBareDrawable m_Spare[3];
    float m_Corners[4][2] = {};
};

void CarouselLayoutBare(benchmark::State& state)
{
    constexpr int kSlots = 10;
    const float quadSizes[5][2] = {{120.0f, 160.0f}, {140.0f, 180.0f}, {120.0f, 40.0f}, {120.0f, 160.0f},
                                   {120.0f, 160.0f}};
    std::vector<SBareKey> keys;
    // Six keys cover distances 0 to 5, and half a turn of ten slots is 5. The last one has x 300,
    // y 25, angle 1 and size 0.6.
    for (int k = 0; k < 6; ++k)
    {
        const float f = static_cast<float>(k);
        keys.push_back(SBareKey{60.0f * f, 5.0f * f, 1.0f - 0.1f * f, 0.2f * f, 1.0f - 0.08f * f, 0.5f, 1.0f, 1.0f});
    }
    // With m[11] at 1 and m[15] at 0, the resulting w is the incoming z. The pose must therefore
    // move the quad to z = 1 before this product, or an unrotated quad would get w = 0.
    SBareMatrix perspective{};
    perspective.m[0] = perspective.m[5] = 1.0f;
    perspective.m[10] = 1.0f;
    perspective.m[11] = 1.0f;
    std::vector<SBareSlot> slots(kSlots);
    const float base[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float position = 0.0f;
    for (auto _ : state)
    {
        position += 0.01f;
        for (int i = 0; i < kSlots; ++i)
        {
            SBareSlot& slot = slots[static_cast<size_t>(i)];
            // Takes the shorter way round the ring. At position 0.01, slot 9 starts at 8.99; as
            // 8.99 - 10 = -1.01 is nearer, it becomes one step behind the front, with depth 10 - 2
            // * 1 = 8.
            float offset = static_cast<float>(i) - position;
            if (std::fabs(offset - kSlots) < std::fabs(offset))
                offset -= kSlots;
            if (std::fabs(offset + kSlots) < std::fabs(offset))
                offset += kSlots;
            slot.m_Offset = offset;
            slot.m_Depth = kSlots - 2 * static_cast<int>(std::floor(std::fabs(offset) + 0.5f));
            const float f = std::fabs(offset);
            // Both indices stop at the last key, so a distance beyond it blends that key with
            // itself and yields it unchanged.
            const size_t k0 = std::min(static_cast<size_t>(f), keys.size() - 1);
            const size_t k1 = std::min(static_cast<size_t>(f + 1.0f), keys.size() - 1);
            // Quarter-sine easing, quick after a key and slow before the next. At distance 1.5, w
            // is sin(0.785) = 0.707, so x is 60 + 0.707 * 60 = 102.4 instead of the linear 90.
            const float w = std::sin(std::clamp(f - static_cast<float>(k0), 0.0f, 1.0f) * 1.5707964f);
            const SBareKey& a = keys[k0];
            const SBareKey& b = keys[k1];
            const auto mix = [w](float from, float to) { return from + w * (to - from); };
            const SBareKey key{mix(a.x, b.x),       mix(a.y, b.y),           mix(a.alpha, b.alpha),
                               mix(a.angle, b.angle), mix(a.size, b.size), mix(a.shadow, b.shadow),
                               mix(a.over, b.over),   mix(a.glow, b.glow)};
            // Zero at the exact front, so that slot gets neither turn nor sideways shift.
            const float side = offset > 0.0f ? 1.0f : (offset < 0.0f ? -1.0f : 0.0f);
            // Centres the unit square on the origin first, so that the turn and the scale work
            // around its middle rather than its corner.
            SBareMatrix pose = BareTranslation(-0.5f, -0.5f, 0.0f);
            pose = BareProduct(pose, BareRotation(side * key.angle, true));
            pose = BareProduct(pose, BareTranslation(0.0f, 0.0f, 1.0f));
            pose = BareProduct(pose, BareScale(key.size, key.size, 1.0f));
            pose = BareProduct(pose, perspective);
            SBareMatrix quads[5];
            for (int q = 0; q < 5; ++q)
            {
                // The zero z scale flattens the quad but leaves w alone, so the perspective
                // survives. Size and screen position come after the pose because they differ per
                // quad or are in screen units.
                quads[q] = BareProduct(pose, BareScale(quadSizes[q][0], quadSizes[q][1], 0.0f));
                quads[q] = BareProduct(quads[q], BareTranslation(side * key.x + 400.0f, key.y + 300.0f, 0.0f));
            }
            for (int q = 0; q < 4; ++q)
                BarePlace(slot.m_Quads[q], base, quads[q]);
            // Bit 0 of c picks x and bit 1 picks y, so the order is (0,0), (1,0), (0,1), (1,1),
            // not a walk around the outline. For a slot exactly at the front, the 120 x 160 quad
            // gives (340, 220) first and (460, 380) last. The z terms are left out since the input
            // z is 0, and a zero w skips the divide.
            for (int c = 0; c < 4; ++c)
            {
                const float x = (c & 1) != 0 ? 1.0f : 0.0f;
                const float y = (c & 2) != 0 ? 1.0f : 0.0f;
                const float* m = quads[4].m;
                const float tx = x * m[0] + y * m[4] + m[12];
                const float ty = x * m[1] + y * m[5] + m[13];
                const float tw = x * m[3] + y * m[7] + m[15];
                slot.m_Corners[c][0] = tw != 0.0f ? tx / tw : tx;
                slot.m_Corners[c][1] = tw != 0.0f ? ty / tw : ty;
            }
            // Works in the unit space of quad 0: the badge covers x 0.5 to 0.75 and y 0.25 to 0.5
            // of it, then follows its pose, size and perspective through the last product.
            SBareMatrix badge = BareScale(0.25f, 0.25f, 1.0f);
            badge = BareProduct(badge, BareTranslation(0.5f, 0.25f, 0.0f));
            badge = BareProduct(badge, quads[0]);
            BarePlace(slot.m_Tags[0], base, badge);
            // The fallback to 1 keeps the division below from meeting zero. Since 1/o and the
            // later o cancel for the text itself, o changes only how far the two translations
            // carry it.
            const float o = key.over > 0.0f ? key.over : 1.0f;
            SBareMatrix text = BareScale(1.0f / o, 1.0f / o, 1.0f);
            text = BareProduct(text, BareTranslation(-20.0f, -8.0f, 0.0f));
            text = BareProduct(text, BareRotation(0.3f, false));
            text = BareProduct(text, BareTranslation(30.0f, 12.0f, 0.0f));
            // Turns pixels into fractions of the 120 x 160 quad 0, so these numbers must match
            // quadSizes[0]. With o = 1, the text point (20, 8) lands on (30, 12), which is (0.25,
            // 0.075) of the quad.
            text = BareProduct(text, BareScale(o / 120.0f, o / 160.0f, 1.0f));
            text = BareProduct(text, quads[0]);
            BarePlace(slot.m_Tags[1], base, text);
        }
        // Passing the pointer out and then clobbering memory makes the compiler treat the slots as
        // read, so it cannot drop the stores of a pass.
        benchmark::DoNotOptimize(slots.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSlots);
}

void CarouselProductsBare(benchmark::State& state)
{
    struct SMatrix
    {
        float m[16];
    };
    std::vector<SMatrix> results(10 * kProductsPerSlot);
    SMatrix a{};
    SMatrix b{};
    for (int i = 0; i < 16; ++i)
    {
        a.m[i] = static_cast<float>(i) * 0.25f;
        b.m[i] = 1.0f - static_cast<float>(i) * 0.125f;
    }
    for (auto _ : state)
    {
        for (SMatrix& out : results)
        {
            for (int row = 0; row < 4; ++row)
            {
                for (int column = 0; column < 4; ++column)
                {
                    float sum = 0.0f;
                    for (int k = 0; k < 4; ++k)
                        sum += a.m[row * 4 + k] * b.m[k * 4 + column];
                    out.m[row * 4 + column] = sum;
                }
            }
            // Changes an input after each product, so the compiler cannot compute one result and
            // copy it to all 230. No product reads an earlier product's output, unlike the chains
            // above.
            a.m[0] += 1e-7f;
        }
        benchmark::DoNotOptimize(results.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
} // namespace

// The slash sets the pair apart from the third name: a filter on "CarouselLayout10/" runs the two
// layouts only, and "CarouselLayout10" runs all three.
BENCHMARK(CarouselLayoutEngine)->Name("CarouselLayout10/engine")->Unit(benchmark::kMicrosecond);
BENCHMARK(CarouselLayoutBare)->Name("CarouselLayout10/bare")->Unit(benchmark::kMicrosecond);
BENCHMARK(CarouselProductsBare)->Name("CarouselLayout10Products/bare")->Unit(benchmark::kMicrosecond);
} // namespace Tovra::Bench
