#pragma once
// A visible scene object that occupies a rectangle on a 2-D scene: the base of every widget, panel, game
// object and minigame piece. It composes its absolute transformation from its transform fields and the 2-D
// parent chain, caches the absolute values, converts points between spaces, keeps its renderer drawables
// registered with its scene and passes colour, visibility, layer and draw order to them.

#include <array>
#include <memory>
#include <vector>

#include "core/Source/HierarchyAndObjects/CVisibleObject.h"

namespace Tovra
{
class CBaseScene2D;
class CObject2DFlight;
class IGfxObject2D;
class IGfxScene2D;

// Matrix helpers for row vectors (translation in the last row); products are the renderer's MatrixMultiply.
// The general inverse by cofactors; a matrix whose determinant is exactly 0 gives the all-zero matrix.
matrix4 InverseMatrix(const matrix4& matrix);
vec2 TransformPoint(const vec2& point, const matrix4& matrix);
vec2 TransformVector(const vec2& vector, const matrix4& matrix);

class CHierarchyObject2D : public CVisibleObject
{
    TV_RTTI_CLASS(CHierarchyObject2D, CVisibleObject)

public:
    static constexpr uint32_t kPivotInCenterBit = 0x2;
    static constexpr uint32_t kForceColorBit = 0x4;

    // Masks of the caches a change makes stale.
    enum ECacheMask : uint32_t
    {
        kCachePosition = 1,
        kCacheRotation = 2,
        kCacheColor = 4,
        kCacheTransformation = 8,
    };

    CHierarchyObject2D();
    ~CHierarchyObject2D() override;

    // ---- Transform fields
    virtual const vec2& GetPosition() const { return m_Position; }
    virtual const vec2& GetPivot() const { return m_Pivot; }
    virtual float GetRotation() const { return m_Rotation; }
    virtual const vec2& GetScale() const { return m_Scale; }
    virtual float GetWidth() const { return m_Width; }
    virtual float GetHeight() const { return m_Height; }
    virtual const color& GetColor() const { return m_Color; }
    virtual int32_t GetRenderOrder() const { return m_RenderOrder; }
    int32_t GetLayer() const { return m_Layer; }
    bool IsPivotInCenter() const { return (m_BoolFields & kPivotInCenterBit) != 0; }
    bool IsForceColor() const { return (m_BoolFields & kForceColorBit) != 0; }

    virtual void SetPosition(const vec2& position);
    virtual void SetPivot(const vec2& pivot);
    virtual void SetRotation(float rotation);
    virtual void SetScale(const vec2& scale);
    virtual void SetWidth(float width);
    virtual void SetHeight(float height);
    virtual void SetColor(const color& value);
    virtual void SetAlpha(float alpha);
    virtual void SetForceColor(bool force);
    virtual void SetPivotInCenter(bool center);

    // ---- Absolute values (recomputed on demand)
    const matrix4& GetTransformation() override;
    // Inline: a game reads the place of every piece it tests, each frame, mostly while nothing has moved.
    const vec2& GetPositionAbsolute()
    {
        if (m_PositionDirty)
            RefreshPositionAbsolute();
        return m_PositionAbsolute;
    }
    virtual float GetRotationAbsolute();
    virtual const color& GetColorAbsolute();
    // Whether the effective colour stands as last worked out, so that GetColorAbsolute would send nothing.
    bool IsColorAbsoluteKnown() const { return !m_ColorDirty; }
    matrix4 GetParentTransformation() const;
    vec2 GetParentPositionAbsolute() const;
    float GetParentRotationAbsolute() const;
    color GetParentColorAbsolute() const;
    vec2 GetParentPosition() const;
    float GetParentRotation() const;
    vec2 GetParentScale() const;
    CHierarchyObject2D* GetParent2D() const { return m_pParent2D; }
    matrix4 GetSceneTransformation() const;
    // The transformation composed without caches, from the identity above the top 2-D object.
    matrix4 CalculateSceneTransformation() const;

    // ---- Movement
    virtual void SetPositionAbsolute(const vec2& position);
    virtual void SetRotationAbsolute(float rotation);
    virtual void Move(const vec2& offset);
    virtual void Rotate(float angle);
    virtual void MovePivot(const vec2& offset);
    virtual void MoveAbsolute(const vec2& offset);
    virtual void RotateBy(float angle);
    virtual void MovePivotAbsolute(const vec2& offset);
    virtual void ScaleByHandle(const vec2& dragOffset, int32_t handle);
    virtual void ResizeByHandle(const vec2& dragOffset, int32_t handle);

    // ---- Point conversions; fromCorner measures local points from the upper left corner, else the pivot
    // Inline: a hit test converts the pointer for every widget it passes.
    vec2 WorldToLocal(const vec2& point, bool fromCorner)
    {
        if (!m_LocalFromWorldValid)
            RefreshLocalFromWorld();
        const float* r = m_LocalFromWorld;
        const vec2 local{point.x * r[0] + point.y * r[2] + r[4], point.x * r[1] + point.y * r[3] + r[5]};
        return fromCorner ? local : local - m_Pivot;
    }
    vec2 WorldVectorToLocal(const vec2& vector);
    vec2 LocalToWorld(const vec2& point, bool fromCorner);
    vec2 LocalVectorToWorld(const vec2& vector);
    vec2 WorldToParent(const vec2& point, bool fromCorner) const;
    vec2 WorldVectorToParent(const vec2& vector) const;
    vec2 ParentToWorld(const vec2& point, bool fromCorner) const;
    vec2 ParentVectorToWorld(const vec2& vector) const;

    // ---- Caches
    void InvalidateTransformation() override;
    void MarkCaches(uint32_t mask);
    void UpdateParent2D();
    virtual void OnTransformationChanged() {}

    // ---- Hit testing and overlap
    bool HitTest(const vec2& point) override;
    int32_t HitTestCode(const vec2& point);
    std::array<vec2, 4> GetLocalCorners() const;
    // Upper left, upper right, lower left, lower right.
    std::array<vec2, 4> GetWorldQuad();
    bool Intersects(const std::shared_ptr<CHierarchyObject2D>& other, bool containsOnly, float margin);

    // ---- Drawables, colour and draw order
    std::shared_ptr<IGfxObject2D> AddImage2D();
    std::shared_ptr<IGfxObject2D> AddText2D();
    std::shared_ptr<IGfxObject2D> AddCustom2D();
    std::shared_ptr<IGfxObject2D> AddAnimatedCustom2D();
    std::shared_ptr<IGfxObject2D> AddParticleEmitter2D();
    std::shared_ptr<IGfxObject2D> AddWideImage2D();
    std::shared_ptr<IGfxObject2D> AddGfx(int32_t kind) override;
    void RemoveGfx(const std::shared_ptr<IGfxObject2D>& drawable) override;
    void RemoveAllGfx() override;
    const std::vector<std::shared_ptr<IGfxObject2D>>& GetDrawables() const { return m_Drawables; }
    void SetRenderScene(const std::shared_ptr<IGfxScene2D>& scene, bool recurse) override;
    std::shared_ptr<IGfxScene2D> GetRenderScene() const { return m_RenderScene.lock(); }
    void SetLayer(int32_t layer);
    void SetLayerRecursive(int32_t layer);
    void SetLayerDeep(int32_t layer) { SetLayerRecursive(layer); }
    virtual void SetRenderOrder(int32_t order);
    virtual void UpdateGfx(bool unused = false);
    virtual void UpdateGfxColor();
    void RefreshRenderState() override;
    void OnVisibilityChange() override;
    void LoadResources() override;
    void UnloadResources() override;

    // ---- Flight
    // Flies the object along the path (a straight one when none is given), replacing a current flight
    // without finishing it; false, and no flight, when the path cannot start.
    bool StartFlight(const vec2& start, const vec2& end, float value, bool absolute, int32_t type,
                     const std::shared_ptr<CObject2DFlight>& path = {});
    void StopFlight();
    bool IsFlying() const;
    const std::shared_ptr<CObject2DFlight>& GetFlight() const { return m_Flight; }
    void NotifyFlightFinished();
    virtual void OnFlightFinishedHook() {}
    bool IsAnimating(float& remaining) override;
    void FastForward() override;

    // ---- Animated scale
    void ScaleTo(const vec2& scale, float seconds);

    // ---- Overrides of the node
    void Initialize(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
    void Update(float frameTime) override;
    void SetParent(CHierarchyObject* parent) override;
    void OnParentMoved(CHierarchyObject* moved, int32_t depth) override;
    void OnLoad() override;
    void OnPropertyChange(const CClassField* field) override;
    // A class whose OnPropertyChange adds nothing to the scene's own for the position, rotation, scale and
    // colour fields answers an object of exactly the class (so that a subclass with a change of its own is
    // not taken for it): their setters then mark the caches without asking it, as for a plain 2-D object.
    virtual const CHierarchyObject2D* PropertyChangeReference() const { return nullptr; }

    static SFieldHandle s_PositionField;
    static SFieldHandle s_PivotField;
    static SFieldHandle s_ScaleField;
    static SFieldHandle s_RotationField;
    static SFieldHandle s_WidthField;
    static SFieldHandle s_HeightField;
    static SFieldHandle s_ColorField;
    static SFieldHandle s_ForceColorField;
    static SFieldHandle s_PivotInCenterField;

protected:
    // Whether the last update found no drawable with anything to advance and none has told otherwise since:
    // no animation of the object's can have looped or ended in it.
    bool AreDrawablesKnownStill() const { return m_DrawablesStill; }
    // Whether this class's update would do nothing at all: no flight, nothing to work out again, every
    // drawable known still and the children passed by on this object's own bits.
    bool IsUpdateSettled() const
    {
        return !m_Flight && !m_TransformationDirty && !m_ColorDirty && m_DrawablesStill && ChildrenPassedBy();
    }
    void CalculateTransformation();
    void CalculateColorAbsolute();
    color GetInheritedColor() const;
    std::shared_ptr<IGfxObject2D> AttachDrawable(const std::shared_ptr<IGfxObject2D>& drawable,
                                                 bool checkOwner);
    // The nearest scene above, the one GetScene gives, without a reference taken on it.
    CBaseScene2D* FindSceneSource() const;

    // What a frame reads and writes of a 2-D object it visits comes first, right after the node's walked
    // members: its caches' state, draw order, drawables and flight, and what a move works the
    // transformation out of, with the transformation.
    bool m_TransformationDirty = true;
    bool m_RotationDirty = true;
    bool m_PositionDirty = true;
    bool m_ColorDirty = true;
    int32_t m_RenderOrder = 0;
    std::vector<std::shared_ptr<IGfxObject2D>> m_Drawables;
    std::shared_ptr<CObject2DFlight> m_Flight;
    CHierarchyObject2D* m_pParent2D = nullptr;
    vec2 m_Position{0.0f, 0.0f};
    float m_Rotation = 0.0f;
    vec2 m_Pivot{0.0f, 0.0f};
    vec2 m_Scale{1.0f, 1.0f};
    // Whether m_LocalFromWorld is worked out for the present transformation.
    bool m_LocalFromWorldValid = false;
    matrix4 m_Transformation;
    float m_Width = 100.0f;
    float m_Height = 100.0f;
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    vec2 m_PositionAbsolute{0.0f, 0.0f};
    float m_RotationAbsolute = 0.0f;
    color m_ColorAbsolute{1.0f, 1.0f, 1.0f, 1.0f};
    vec2 m_PreviousPivot{0.0f, 0.0f};
    // The inverse of m_Transformation as far as a point needs it (the linear part and the offset), worked
    // out at the first conversion after the transformation changes: a hit test takes the pointer into the
    // space of every widget it passes, for every move of the mouse.
    float m_LocalFromWorld[6] = {};
    void RefreshLocalFromWorld();
    void RefreshPositionAbsolute();
    int32_t m_Layer = 7;
    std::weak_ptr<IGfxScene2D> m_RenderScene;

private:
    friend class CHierarchyObject;

    // The scene a move in absolute terms found above an object with no 2-D parent, and the child-list stamp
    // then: while no list has changed, no ancestor has, and a flight's move each frame need not look again.
    CBaseScene2D* m_pMoveScene = nullptr;
    uint32_t m_MoveSceneStamp = 0;
    CBaseScene2D* FindSceneSourceForMove();

    // Gives the drawables the next draw orders, as UpdateGfx does, without telling the frame's walks: the
    // pre-render calls it on its own visit.
    void NumberDrawables();
    // What a setter of a field whose change only marks caches does once the value is stored: tells
    // OnPropertyChange, then marks them.
    void FieldChanged(const SFieldHandle& field, uint32_t mask);
    // Nothing of its own left for a frame's walk: no stale cache, and for the update no flight and no
    // drawable to advance.
    bool IsSettledForFrame(bool update) const
    {
        return !m_TransformationDirty && !m_ColorDirty &&
               (!update || (!m_Flight && (m_Drawables.empty() || m_DrawablesStill || AreDrawablesStill())));
    }
    // Whether no drawable has anything to advance in its update.
    bool AreDrawablesStill() const;
};
} // namespace Tovra
