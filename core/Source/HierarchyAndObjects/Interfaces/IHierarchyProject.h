#pragma once
// What a hierarchy and its scene objects need of the project that owns them. The project class implements
// it; a hierarchy without a project skips every step that would need one. The project the game runs is
// also the scene services' current project, whose screen the scenes lay themselves out for.

#include <cstdint>
#include <memory>
#include <string>

namespace Tovra
{
class CFaderScenario;
class CHierarchyObject;
class IAchievementSink;

// A size in whole pixels.
struct SScreenSize
{
    int32_t m_Width = 0;
    int32_t m_Height = 0;
};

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
    // Whether the in-game menu is open: scenes take no zoom or drag of the player meanwhile.
    virtual bool IsInGameMenuShown() const { return false; }
    // Whether every scene of the project may be stretched out of its aspect ("Override Scene Deformation").
    virtual bool IsOverrideSceneDeformation() const { return false; }

    // The screen the project lays its scenes out for: the resolution its content was painted for, the back
    // buffer and the wide-screen area within it (zero until the project computed them), and how fast a scene
    // scrolls while something is carried near a screen edge, in pixels a second. Asked of the current
    // project through the functions below.
    virtual SScreenSize GetProjectNativeResolution() const { return kNoProjectScreen; }
    virtual const SScreenSize& GetBackBufferSize() const { return kNoProjectScreen; }
    virtual const SScreenSize& GetWidescreenSize() const { return kNoProjectScreen; }
    virtual float GetProjectScrollSpeed() const { return kNoProjectScrollSpeed; }

    // What the screen is taken to be while no project runs.
    static constexpr SScreenSize kNoProjectScreen{1024, 768};
    static constexpr float kNoProjectScrollSpeed = 300.0f;
};

// The current project's screen (SceneServices().m_Project); the stand-ins above while there is none.
SScreenSize CurrentProjectNativeResolution();
const SScreenSize& CurrentProjectBaseScreenSize();
const SScreenSize& CurrentProjectWideScreenSize();
float CurrentProjectScrollSpeed();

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
