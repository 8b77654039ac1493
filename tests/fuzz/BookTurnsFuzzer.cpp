// A six-page book with two switchers played by whatever a player's hands do: clicks of any kind on its pages
// and switchers, drags started, moved, released and cancelled on any of them in any order, frames of any
// length, fast-forwards and show-page requests, some of them while a leaf turns or is held. Nothing may
// crash or hang; the current page stays a page of the book, and a fast-forward leaves no leaf turning or
// held.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/GameObjects/Book/CBook.h"
#include "core/Source/GameObjects/Book/CBookPage.h"
#include "core/Source/GameObjects/Book/CBookPageSwitcher.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/Input/GestureEventInfo.h"
#include "core/Source/RTTI/IProperty.h"
#include "core/Source/RTTI/NiloGuid.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace Tovra;

namespace
{
constexpr int kPages = 6;
// Inputs are read as operations of four bytes; more than this many add nothing a shorter input cannot.
constexpr size_t kMostOperations = 512;

void SetField(CRttiClass& object, const char* name, const std::string& text)
{
    if (std::shared_ptr<IProperty> property = object.GetPropertyByName(name))
        property->SetValueFromText(text.c_str());
}

struct SBookWorld
{
    std::shared_ptr<CHierarchy> m_Hierarchy;
    std::shared_ptr<CBook> m_Book;
    std::vector<std::shared_ptr<CBookPage>> m_Pages;
    std::vector<std::shared_ptr<CBookPageSwitcher>> m_Switchers;
};

// The first byte chooses the book's options: which covers it may close on, custom positions, where it starts.
SBookWorld MakeBook(uint8_t options)
{
    SBookWorld world;
    world.m_Hierarchy = CHierarchy::Create(false, false);
    auto top = world.m_Hierarchy->CreateObject<CHierarchyRoot>("book", nullptr);
    world.m_Book = world.m_Hierarchy->CreateObject<CBook>("Book", top);
    std::string pages;
    for (int index = 0; index < kPages; ++index)
    {
        auto page = world.m_Hierarchy->CreateObject<CBookPage>("Page" + std::to_string(index), world.m_Book);
        page->SetWidth((options & 0x40) != 0 && index == 2 ? 0.0f : 400.0f);
        page->SetHeight(300.0f);
        page->SetPosition(vec2{index % 2 == 0 ? 400.0f : 0.0f, 0.0f});
        pages += (pages.empty() ? "" : "|") + GuidToString(page->GetGuid());
        world.m_Pages.push_back(page);
    }
    std::string switchers;
    for (int type = 0; type < 3; ++type)
    {
        auto switcher = world.m_Hierarchy->CreateObject<CBookPageSwitcher>("Switcher" + std::to_string(type),
                                                                           world.m_Book);
        SetField(*switcher, "Switcher type", std::to_string(type));
        switchers += (switchers.empty() ? "" : "|") + GuidToString(switcher->GetGuid());
        world.m_Switchers.push_back(switcher);
    }
    CBook& book = *world.m_Book;
    SetField(book, "Book pages settings.Pages", pages);
    SetField(book, "Page switchers", switchers);
    SetField(book, "Book pages settings.Page flip time", (options & 0x80) != 0 ? "0.2" : "0.5");
    SetField(book, "Book pages settings.Current page number", std::to_string(options % 8 - 1));
    SetField(book, "Book pages settings.Allow closing on front cover", (options & 0x08) != 0 ? "0" : "1");
    SetField(book, "Book pages settings.Allow closing on back cover", (options & 0x10) != 0 ? "0" : "1");
    SetField(book, "Custom book positions.Use custom positions", (options & 0x20) != 0 ? "1" : "0");
    SetField(book, "Custom book positions.On front cover", "-200:0");
    SetField(book, "Custom book positions.On back cover", "200:0");
    book.OnLoad();
    return world;
}

bool AnyPageAnimating(const SBookWorld& world)
{
    float remaining = 0.0f;
    for (const std::shared_ptr<CBookPage>& page : world.m_Pages)
    {
        if (page->IsAnimating(remaining))
            return true;
    }
    return false;
}

void CheckCurrentPage(const SBookWorld& world)
{
    const int32_t current = world.m_Book->GetCurrentPageNumber();
    TV_FUZZ_CHECK(current >= 0 && current < kPages, "the current page left the book");
}
} // namespace

std::vector<std::string> Tovra::Fuzz::MakeSeeds()
{
    // Four bytes an operation: what, which page or switcher, and two arguments.
    const auto op = [](uint8_t what, uint8_t which, uint8_t a, uint8_t b) {
        return std::string{char(what), char(which), char(a), char(b)};
    };
    std::vector<std::string> seeds;
    // A click on the cover, a frame, a second click, frames to land.
    seeds.push_back(std::string(1, '\x01') + op(0, 0, 0, 0) + op(5, 0, 20, 0) + op(0, 0, 0, 0) +
                    op(5, 0, 80, 0));
    // A drag on the first spread's right page pulled across, released; a drag cancelled half way.
    seeds.push_back(std::string(1, '\x02') + op(2, 2, 0, 0) + op(3, 2, 40, 0) + op(5, 0, 10, 0) +
                    op(3, 2, 200, 0) + op(4, 2, 0, 0) + op(5, 0, 80, 0) + op(2, 4, 0, 0) + op(3, 4, 150, 0) +
                    op(4, 4, 1, 0));
    // A drag held through a fast-forward, then moved and released.
    seeds.push_back(std::string(1, '\x03') + op(2, 2, 0, 0) + op(3, 2, 100, 0) + op(6, 0, 0, 0) +
                    op(3, 2, 250, 0) + op(4, 2, 0, 0));
    // Show-page requests both ways with custom positions, switchers clicked and dragged.
    seeds.push_back(std::string(1, '\x21') + op(7, 5, 0, 0) + op(7, 1, 0, 0) + op(1, 0, 0, 0) +
                    op(1, 1, 0, 0) + op(2, 6, 0, 0) + op(3, 6, 220, 0) + op(4, 6, 0, 0) + op(5, 0, 200, 0));
    return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > Fuzz::kMaxInputSize)
        return 0;
    Fuzz::CEngineRootScope root;
    if (!root.IsStarted())
        return 0;
    SBookWorld world = MakeBook(data[0]);
    CheckCurrentPage(world);
    // The drag in progress and the widget it was started on.
    SDragGestureEventInfo gesture;
    std::shared_ptr<CWidget> dragged;
    const size_t operations = std::min((size - 1) / 4, kMostOperations);
    for (size_t i = 0; i < operations; ++i)
    {
        const uint8_t* at = data + 1 + i * 4;
        const uint8_t which = at[1];
        const std::shared_ptr<CWidget> target =
            which % 9 < kPages ? std::static_pointer_cast<CWidget>(world.m_Pages[which % 9])
                               : std::static_pointer_cast<CWidget>(world.m_Switchers[which % 9 - kPages]);
        const vec2 point{static_cast<float>(at[2]) * 4.0f, static_cast<float>(at[3]) * 2.0f};
        switch (at[0] % 8)
        {
        case 0:
            world.m_Pages[which % kPages]->FireClickEvents(at[2] % 4, point);
            break;
        case 1:
            world.m_Switchers[which % 3]->FireClickEvents(at[2] % 4, point);
            break;
        case 2:
            gesture = SDragGestureEventInfo{};
            gesture.type = GESTURE_DRAG;
            gesture.position = point;
            dragged = target;
            dragged->DragStart(gesture);
            break;
        case 3:
            if (dragged)
            {
                // Signed moves, so that a drag can go either way and back.
                gesture.position.x += static_cast<float>(static_cast<int8_t>(at[2])) * 4.0f;
                gesture.position.y += static_cast<float>(static_cast<int8_t>(at[3]));
                dragged->DragUpdate(gesture);
            }
            break;
        case 4:
            if (dragged)
            {
                if (at[2] % 2 == 0)
                    dragged->DragEnd(gesture);
                else
                    dragged->DragCancel(gesture);
                dragged.reset();
            }
            break;
        case 5:
            for (int frame = 0; frame < at[2] % 120; ++frame)
                world.m_Hierarchy->Update(at[3] % 2 == 0 ? 1.0f / 60.0f : 0.25f);
            break;
        case 6:
            world.m_Hierarchy->FastForward(nullptr);
            TV_FUZZ_CHECK(!AnyPageAnimating(world), "a fast-forward left a leaf turning or held");
            break;
        default:
            world.m_Book->ShowPage(world.m_Pages[which % kPages]);
            break;
        }
        CheckCurrentPage(world);
    }
    world.m_Hierarchy->FastForward(nullptr);
    TV_FUZZ_CHECK(!AnyPageAnimating(world), "a fast-forward left a leaf turning or held");
    CheckCurrentPage(world);
    world.m_Hierarchy->Finalize();
    return 0;
}
