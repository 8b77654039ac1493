#pragma once
// Scenes, render queues and viewports. A scene lists drawables it does not own (the scene objects hold the
// shared handles; a drawable leaves its scene's list when it dies) and links to scenes drawn with it. Each
// pass the renderer asks its scenes to put their renderable drawables into a render queue, sorts the queue
// by sort key and draws it.

#include <cstdint>
#include <memory>
#include <vector>

#include "newrenderer/Source/Interfaces/CGfxObject.h"
#include "newrenderer/Source/Interfaces/IGfxObject.h"

namespace Tovra
{
class IRenderer;

// Drawables of one pass in drawing order, collected as plain pointers so that filling and sorting touch no
// reference count.
struct SRenderQueue
{
    std::vector<CGfxObject*> objects;
    uint32_t minimumKey = 0;

    void Reset(uint32_t minimum)
    {
        objects.clear();
        minimumKey = minimum;
    }
    // By sort key, lower layers and then lower render orders first; equal keys in no defined order.
    void Sort();
    void PreRender(IRenderer* renderer);
    void Render(IRenderer* renderer);
};

class CGfxScene : public virtual IGfxScene
{
public:
    static constexpr uint32_t kInitialSoftLimit = 2048;
    static constexpr uint32_t kSoftLimitStep = 1024;

    CGfxScene() = default;
    ~CGfxScene() override;
    CGfxScene(const CGfxScene&) = delete;
    CGfxScene& operator=(const CGfxScene&) = delete;

    bool AddObject(const std::shared_ptr<IGfxObject>& object) override { return DoAddObject(object); }
    bool RemoveObject(const std::shared_ptr<IGfxObject>& object) override { return DoRemoveObject(object); }
    bool Clear() override { return DoClear(); }
    bool AddLinkedScene(const std::shared_ptr<IGfxScene>& scene) override;
    bool RemoveLinkedScene(const std::shared_ptr<IGfxScene>& scene) override;
    bool ClearLinkedScenes() override;
    // A scene reached twice (a cycle of links, or one scene linked through two others) is listed once.
    bool CollectLinkedScenes(std::vector<std::shared_ptr<IGfxScene>>& scenes) override;
    bool OnObjectCountGrown() override { return true; }

    virtual bool DoAddObject(const std::shared_ptr<IGfxObject>& object);
    virtual bool DoRemoveObject(const std::shared_ptr<IGfxObject>& object);
    virtual bool DoClear();

    // The listed drawables in the order they were added.
    const std::vector<CGfxObject*>& GetObjects() const
    {
        Compact();
        return m_Objects;
    }
    uint32_t GetSoftLimit() const { return m_SoftLimit; }

protected:
    void CollectLinked(std::vector<std::shared_ptr<IGfxScene>>& scenes,
                       std::vector<const CGfxScene*>& visited);
    // Closes the holes left by removed drawables, keeping the order of the others.
    void Compact() const;

    // Each listed drawable knows its slot here, so that leaving the list costs no search; a drawable that
    // leaves empties its slot, and the holes are closed in one pass before the list is read (or once they
    // are half of it), so tearing down a scene of N drawables costs N steps in whatever order they die.
    mutable std::vector<CGfxObject*> m_Objects;
    mutable size_t m_Holes = 0;
    std::vector<std::weak_ptr<CGfxScene>> m_LinkedScenes;
    uint32_t m_SoftLimit = kInitialSoftLimit;

private:
    friend class CGfxObject;
    // A dying drawable takes itself off the list; the scene is not told through any virtual operation.
    void Forget(CGfxObject* object);
    // Empties the drawable's slot; false when this scene does not list it.
    bool Unlist(CGfxObject* object);
};

class CGfxScene2D : public CGfxScene, public IGfxScene2D
{
public:
    // The pass renderer puts the drawables of such a scene into its main queue, else into the secondary
    // queue that draws on top.
    bool IsRoutedToMainQueue() const { return m_RouteToMainQueue; }
    void SetRouteToMainQueue(bool route) { m_RouteToMainQueue = route; }

    // This scene's drawables and those of every linked scene, each scene once.
    virtual void CollectAll(SRenderQueue& queue);
    // This scene's renderable drawables whose key is not below the queue's minimum.
    virtual void CollectObjects(SRenderQueue& queue);

private:
    void CollectAll(SRenderQueue& queue, std::vector<const CGfxScene*>& visited);

    bool m_RouteToMainQueue = true;
};

class CGfxViewport : public IGfxViewport
{
public:
    float GetX() override { return m_X; }
    float GetY() override { return m_Y; }
    float GetWidth() override { return m_Width; }
    float GetHeight() override { return m_Height; }
    bool SetRect(float x, float y, float width, float height) override;
    bool GetClear() override { return m_Clear; }
    bool SetClear(bool clear) override;
    color& GetClearColor() override { return m_ClearColor; }
    bool SetClearColor(const color& value) override;

private:
    color m_ClearColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 1.0f;
    float m_Height = 1.0f;
    bool m_Clear = true;
};
} // namespace Tovra
