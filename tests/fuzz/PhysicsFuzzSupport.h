#pragma once
// A hand-written hierarchy of the physics, cloth and 3-D objects for the hierarchy fuzzers' seeds: a physics object
// with two bodies of impossible masses, springs whose ends are missing or the same object, ropes of no length and of
// more joints than the longest link spans from a start that is gone, cloths of zero and huge densities and counts with
// descriptions of nonsense, and 3-D objects whose camera stands on its target, with angles not numbers.

#include <string>

namespace Tovra::Fuzz
{
inline std::string PhysicsXmlSeed()
{
    auto property = [](const std::string& name, const std::string& value)
    { return "<PROPERTY NAME=\"" + name + "\">" + value + "</PROPERTY>"; };
    int number = 0;
    auto object = [&number](const std::string& name, const std::string& className,
                            const std::string& properties, const std::string& children = {})
    {
        return "<OBJECT NAME=\"" + name + "\" CLASSNAME=\"" + className +
               "\" GUID=\"4321:96:0:0:0:0:0:0:0:0:" + std::to_string(++number) + "\"><SCHEMA>" + properties +
               "</SCHEMA>" + children + "</OBJECT>";
    };
    const std::string gone = "4321:96:0:0:0:0:0:0:0:0:9999";
    // The bodies are numbered 1 and 2, their physics object 3.
    const std::string bodies =
        object("PhysicsBody_A", "CPhysicsBodyPoint2D", property("Mass", "0") + property("Velocity", "nan:1"));
    const std::string second = object("PhysicsBody_B", "CPhysicsBodyPoint2D", property("Mass", "-inf"));
    const std::string crate = "4321:96:0:0:0:0:0:0:0:0:3";
    const std::string crateObject =
        object("Crate", "CPhysicsObject2D", property("Transformation.Position", "nan:inf"), bodies + second);
    const std::string physics =
        crateObject +
        object("Self", "CSpringJoint2D",
               property("k", "1e38") + property("b", "nan") + property("Node A", crate) + property("Node B", crate)) +
        object("Loose", "CSpringJoint2D", property("x0", "-5") + property("Node A", gone) + property("initialized", "1"));
    const std::string ropes =
        object("Short", "CRopeObject",
               property("Rope Length", "0") + property("Rope Joints Count", "0") + property("Rope Width", "-1") +
                   property("Start Pos Widget", gone) + property("Target Widget", crate)) +
        object("Long", "CRopeObject",
               property("Rope Length", "nan") + property("Rope Joints Count", "8") +
                   property("Gravity Vector", "inf:-inf") + property("Start Pos Widget", crate) +
                   property("HintHook", gone));
    const std::string cloths =
        object("Flag", "CCloth2D",
               property("|General|Graphics.Width", "200") + property("|General|Graphics.Height", "100") +
                   property("Cloth type", "3") + property("X density", "0") + property("Y density", "4294967295") +
                   property("Points DescriptionRelative", ";;,\\n1e39,nan;;;\\n\\n0.5,0.5,1,2,3,4,5,6,7,8,9")) +
        object("Sail", "CCloth2D",
               property("|General|Graphics.Width", "0") + property("Cloth type", "-7") +
                   property("Points Description", "x\\ny\\n\\n")) +
        object("Drape", "CSimpleCloth",
               property("Columns Count", "0") + property("Rows Count", "99999999999") +
                   property("Column Phase shift", "nan"));
    const std::string models =
        object("Door", "C3DDoorObject",
               property("Camera.Position", "0:0:0") + property("Camera.Target", "0:0:0") +
                   property("Door.Open Angle", "nan") + property("Door.Hinge Position", "9") +
                   property("|General|Graphics.Width", "0")) +
        object("Model", "C3DObject",
               property("Camera.Up", "0:0:0") + property("Projection.Field Of View", "0") +
                   property("Model Transformation.Scaling", "0:0:0") + property("Grid.Major", "-4"));
    return "<HIERARCHY>" +
           object("Root", "CHierarchyRoot", "", object("Scene", "CBaseScene2D", "", physics + ropes + cloths + models)) +
           "</HIERARCHY>";
}
} // namespace Tovra::Fuzz
