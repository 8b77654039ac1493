#pragma once
// What a hierarchy and its scene objects need of the project that owns them. The project class implements
// it; a hierarchy without a project skips every step that would need one.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class CFaderScenario;
class CHierarchyObject;
class IAchievementSink;

class IHierarchyProject
{
public:
    virtual ~IHierarchyProject() = default;

    // A dialog opened on one of the project's hierarchies; first is true when it is the only open one.
    virtual void OnDialogShown(bool first) = 0;
    // A dialog left a hierarchy's stack; noneLeft is true when the stack became empty.
    virtual void OnDialogHidden(bool noneLeft) = 0;
    // Appends to the deferred-destroy list that the project's next update carries out.
    virtual void DestroyObjectLater(const std::weak_ptr<CHierarchyObject>& object) = 0;
    // The project's fast-forward flag.
    virtual bool IsFastForward() const = 0;
    // Plays a mechanics sound; false when it does not exist or the project has no mechanics sounds.
    virtual bool PlayGameSound(const std::string& name) = 0;
    // Creates the named mechanics-sound entry when missing.
    virtual void RegisterMechanicsSound(const std::string& name) = 0;
    // The template object of that name among the project's template hierarchies of the content kind (5:
    // the project's current kind); empty when there is none.
    virtual std::shared_ptr<CHierarchyObject> FindTemplate(const std::string& /*name*/,
                                                           int32_t /*contentKind*/)
    {
        return {};
    }
    // The project's achievements node; empty until the project has loaded one.
    virtual std::shared_ptr<IAchievementSink> GetAchievements() const { return {}; }
    // A fader scenario of one of the project's hierarchies joins, or leaves, the faders the project plays.
    virtual void RegisterFader(const std::shared_ptr<CFaderScenario>& /*fader*/) {}
    virtual void UnregisterFader(const std::shared_ptr<CFaderScenario>& /*fader*/) {}
};

// The project's record of one hierarchy.
class IHierarchyProjectNode
{
public:
    virtual ~IHierarchyProjectNode() = default;
    // The node's "Is Main Menu" flag.
    virtual bool IsMainMenu() const = 0;
    // Its hierarchy was entered as a location.
    virtual void OnLocationEntered() {}
};
} // namespace Tovra
