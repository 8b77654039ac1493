/*
 * Builds one hierarchy text from strings alone, from the inside out: one lambda writes a field,
 * another wraps an object's fields and finished children and gives the object its GUID. The GUIDs
 * count up over the whole text, so a reference made by number holds only while the object calls
 * keep their order. The groups of objects are made one after the other and joined under a single
 * page at the end.
 */
#pragma once
// A hierarchy XML seed of the achievement panels, collectibles, morphing objects with their manager and the
// location group resolved indicator, with references that point at the wrong kind of object or nowhere, and
// times and counts no content should hold.

#include <string>

namespace Tovra::Fuzz
{
inline std::string AchievementsXmlSeed()
{
    auto property = [](const std::string& name, const std::string& value)
    { return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>"; };
    int number = 0;
    // Arguments are finished before the body runs, so a child gets its number ahead of its parent:
    // Rooms is numbered before Tick, which holds it. Properties and children go in as they stand
    // and must already be XML.
    auto object = [&number](const std::string& name, const std::string& className,
                            const std::string& properties, const std::string& children = {})
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className +
               "\" GUID=\"4321:95:0:0:0:0:0:0:0:0:" + std::to_string(++number) + "\"><SCHEMA>" + properties +
               "</SCHEMA>" + children + "</OBJECT>";
    };
    // The text makes 13 objects, so the number 9999 is not given out and this reference finds
    // nothing in it.
    const std::string gone = "4321:95:0:0:0:0:0:0:0:0:9999";
    // The collectible is object 1, the label 2.
    const std::string feather = "4321:95:0:0:0:0:0:0:0:0:1";
    const std::string label = "4321:95:0:0:0:0:0:0:0:0:2";
    // These have to stay the first object calls, or the two ids above name other objects.
    const std::string achievements =
        object("Feather", "CCollectible",
               property("Repetition.Count", "-3") + property("Description.Present On Completion", "1") +
                   property("General.No Presentation", "0") + property("Already seen", "1")) +
        object("Count", "CLabel", property("Text", "0/0"));
    // -2147483648 is the smallest 32-bit int and has no positive counterpart in that type.
    const std::string panels =
        object("Item", "CAchievementItemPanel",
               property("Achievement", feather) + property("Progress Max Value", "-2147483648") +
                   property("Progress Label", label) + property("Progress Bar", label) +
                   property("Progress Visualizations", label + "|" + gone + "|" + feather)) +
        object("Group", "CCollectibleGroupPanel",
               property("Achievements", feather + "|" + gone + "|" + label) + property("Progress Label", label)) +
        object("Shown", "CCollectibleItemPanel", property("Collectible", feather) + property("Achievement", gone));
    // One more added to a count of 2147483647 would overflow a 32-bit int.
    const std::string fireflies =
        object("Firefly", "CMorphingObject",
               property("Group ID", "-1") + property("Min hidden time", "nan") + property("Max hidden time", "-1") +
                   property("Min showed time", "1e38") + property("Fading time", "0") +
                   property("This MO Achievement", feather) + property("Show scenario", label)) +
        object("Fireflies", "CMorphingObjectsManager",
               property("Group ID", "-1") + property("Collected MO count", "2147483647") +
                   property("Collected/All MO count labels", label + "|" + gone) +
                   property("Collected/All MO count label prefix", "|$(|)") + property("Collect FX", label) +
                   property("All MO Achievement", feather));
    const std::string indicator =
        object("Tick", "CLocationGroupResolvedIndicator", property("indicate", "0"),
               object("Rooms", "CHierarchyObject", "",
                      object("Here", "CHierarchyPointer", property("Target", gone)) +
                          object("Wrong", "CHierarchyPointer", property("Target", label))));
    return "<HIERARCHY>" +
           object("Root", "CHierarchyRoot", "",
                  object("Page", "CPanel", "", achievements + panels + fireflies + indicator)) +
           "</HIERARCHY>";
}
} // namespace Tovra::Fuzz
