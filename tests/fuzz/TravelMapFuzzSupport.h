#pragma once
// A seed of the travel map as a damaged file holds it: a map whose codes and times are out of range (a click
// type and travel method no code names, a "nan" fade, a zero end scale), places of zero and "nan" scale, one
// naming a region that is a connector, a path whose ends are one place and nothing, a colour controller of
// negative time and the map's control action with an unknown code.

#include <string>

#include "tests/fuzz/HierarchyFuzzSupport.h"

namespace Tovra::Fuzz
{
inline std::string TravelMapXmlSeed()
{
    CXmlSeedWriter seed("8181:81");
    const auto property = &CXmlSeedWriter::Property;
    const auto object = [&seed](const auto&... parts) { return seed.Object(parts...); };
    const std::string nowhere = seed.Nowhere();
    // Objects 1 to 5: the controller, two places, the region and the path.
    const std::string fade = object("Fade", "CColorProgressControler", property("Time", "-2") + property("End", "nan"));
    const std::string hall = object("Hall", "CGameMapLocation",
                                    property("Transformation.Scale", "0:0") + property("Visited", "1") +
                                        property("Reachable", "1") + property("Macro-Location", seed.Id(5)));
    const std::string library = object("Library", "CGameMapLocation",
                                       property("Transformation.Scale", "nan:1") + property("Revealed", "1") +
                                           property("Macro-Location", seed.Id(4)) + property("Location Reference", nowhere));
    const std::string region = object("Village", "CGameMapMacroLocation",
                                      property("Main Location", seed.Id(4)) + property("Connected Locations", nowhere));
    const std::string path = object("Path", "CGameMapConnector",
                                    property("Start Location", seed.Id(2)) + property("End Location", seed.Id(2)) +
                                        property("Show Available Location", "1"));
    const std::string control = object("Control", "CControlMapAction", property("Control Type", "77"));
    const std::string map = object("Map", "CGameMap",
                                   property("Map Click Action Type", "-9") + property("Travel Method", "99") +
                                       property("Mouse Over Fade Time", "nan") + property("Mouse Over End Scale", "0:0") +
                                       property("Progress Controler", seed.Id(1)) + property("Progress target", nowhere) +
                                       property("Last Visited", seed.Id(4)) + property("Map Visible", "1"),
                                   hall + library + region + path + control);
    return seed.Document(fade + map);
}
} // namespace Tovra::Fuzz
