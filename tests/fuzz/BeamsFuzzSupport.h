#pragma once
// The light beams in the minigame kinds target: a box as content writes it (two sources, mirrors facing each
// other, a blocker, targets, a colour rule; a mirror of no number's width, one turned to 1e30, a requirement
// naming nothing), and a play of two hundred turns of random pieces, each given now and then a hostile
// rotation, size, step or wall, the box traced and cleared between. Every beam must end at a finite point and
// no chain hold more than twelve segments.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "core/Source/Minigames/Beams/BeamsMinigame.h"
#include "core/Source/Widgets/CWidget.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/HierarchyFuzzSupport.h"
#include "tests/fuzz/MinigameFuzzSupport.h"

namespace Tovra::Fuzz
{
// Objects 1 and 2 the sources, 3 .. 6 the mirrors, 7 the blocker, 8 and 9 the targets, 10 the rule, 11 the box,
// 12 the minigame, then the scene.
inline std::string BeamsSeed()
{
    CXmlSeedWriter xml("4321:144");
    using W = CXmlSeedWriter;
    auto piece = [](const char* position, const char* width, const char* height, const char* rotation) {
        return W::Property("Transformation.Position", position) + W::Property("|General|Graphics.Width", width) +
               W::Property("|General|Graphics.Height", height) + W::Property("Transformation.Rotation", rotation) +
               W::Property("Can be rotated", "1") + W::Property("Rotation angle", "0.785398");
    };
    std::string children;
    children += xml.Object("Lamp", "CBeamsMGSource", piece("20:100", "0", "0", "0"));
    children += xml.Object("Torch", "CBeamsMGSource",
                           piece("200:280", "10", "10", "-1.570796") + W::Property("Beam Color", "1:0:0:1"));
    children += xml.Object("MirrorA", "CBeamsMGMirror", piece("300:80", "20", "40", "0"));
    children += xml.Object("MirrorB", "CBeamsMGMirror", piece("5:80", "10", "40", "0"));
    children += xml.Object("MirrorNan", "CBeamsMGMirror",
                           piece("150:150", "nan", "40", "0.3") + W::Property("Active walls.Top", "0"));
    children += xml.Object("MirrorHuge", "CBeamsMGMirror", piece("250:200", "30", "30", "1e30"));
    children += xml.Object("Blocker", "CBeamsMGElement", piece("100:20", "1e30", "10", "0"));
    children += xml.Object("Target", "CBeamsMGTarget",
                           piece("350:250", "20", "20", "0") + W::Property("Required beam colors", "1:1:1:1") +
                               W::Property("Required beam sources", xml.Id(1) + "|" + xml.Nowhere()) +
                               W::Property("Change color when hit", "1") + W::Property("Include Initial Color", "1"));
    children += xml.Object("Dark", "CBeamsMGTarget",
                           piece("60:250", "20", "20", "0") + W::Property("Change color when hit", "1"));
    children += xml.Object("Target colors_Red", "CBeamsMGColor",
                           W::Property("Input", "1:1:1:0") + W::Property("Output", "1:0:0:1"));
    const std::string box = xml.Object(
        "Box", "CBeamsMGBoundingBox",
        W::Property("|General|Graphics.Width", "400") + W::Property("|General|Graphics.Height", "300") +
            W::Property("Beams Active", "1") + W::Property("Minigame", xml.Nowhere()),
        children);
    const std::string game = xml.Object("Beams", "CBeamsMinigame", W::Property("Bounding Box", xml.Id(11)), box);
    return xml.Document(xml.Object("Scene", "CNonWideScene2D", "", game));
}
inline constexpr const char* kBeamsFields[] = {
    "Transformation.Rotation", "|General|Graphics.Width", "|General|Graphics.Height", "Rotation angle",
    "Correct Rotation", "Highlight Time", "Active walls.Left", "Active walls.Right", "Can be rotated"};

inline void CheckBeams(const CBeamsMGBoundingBox& box)
{
    const auto& beams = box.GetActiveBeams();
    for (const std::shared_ptr<CBeamsMGBeam>& beam : beams)
    {
        TV_FUZZ_CHECK(std::isfinite(beam->GetEnd().x) && std::isfinite(beam->GetEnd().y), "a beam ends nowhere");
        TV_FUZZ_CHECK(beam->GetDepth() <= Beams::kMaxReflectedDepth + 1, "a chain reflected past its limit");
        size_t chain = 0;
        for (const std::shared_ptr<CBeamsMGBeam>& other : beams)
            chain += other->GetSource() == beam->GetSource() ? 1 : 0;
        TV_FUZZ_CHECK(chain <= Beams::kMaxReflectedDepth + 2, "a chain of more than twelve segments");
    }
}

// Two hundred turns of random pieces by clicks of every button, hostile values among them; the box freed of
// its minigame first, so that a finished game still lets the turns through.
inline void PlayBeams(SPieceFuzzReader& in, CHierarchy& hierarchy)
{
    std::vector<std::shared_ptr<CBeamsMGBoundingBox>> boxes;
    CollectDescendants<CBeamsMGBoundingBox>(hierarchy.GetRoot(), boxes);
    for (const std::shared_ptr<CBeamsMGBoundingBox>& box : boxes)
    {
        box->SetMinigame(nullptr);
        box->CollectElements();
        box->UpdateBeams(true);
        std::vector<std::shared_ptr<CBeamsMGElement>> elements;
        for (const std::weak_ptr<CBeamsMGElement>& entry : box->GetElements())
        {
            if (std::shared_ptr<CBeamsMGElement> element = entry.lock())
                elements.push_back(element);
        }
        if (elements.empty())
            continue;
        for (int turn = 0; turn < 200; ++turn)
        {
            CBeamsMGElement& element = *elements[in.Byte() % elements.size()];
            switch (in.Byte() % 8)
            {
            case 0:
                element.SetRotation(in.Wild());
                break;
            case 1:
                element.SetWidth(in.Wild());
                break;
            case 2:
                element.SetHeight(in.Wild());
                break;
            case 3:
                box->ClearBeams(in.Flag());
                break;
            case 4:
                box->UpdateBeams(in.Flag());
                break;
            default:
                break;
            }
            element.FireClickEvents(in.Byte() % 4, vec2{});
            element.Update(0.05f);
            CheckBeams(*box);
        }
        box->LeaveLocation();
        box->EnterLocation();
        CheckBeams(*box);
    }
}
} // namespace Tovra::Fuzz
