/*
 * Public calls on a target are answered by the base class, which passes sizes, redraw requests and
 * user values on to protected Do methods that the texture and the window override. Both hold their
 * low-level target in a shared pointer that may be empty: ReleaseResources drops it while the
 * object itself, its name, size or window handle live on. Validity and drawing both go through
 * GetLowLevelTarget, so code that uses a target has to expect null between a release and the next
 * creation.
 */
#pragma once
// Render targets over the low-level renderer's targets: the game window (or another native window) and
// render textures that register under their name with the image manager, so images can show them. Every
// target is in a process-wide registry that the renderer walks when it replaces or resets the low-level
// renderer.

#include <cstdint>
#include <memory>
#include <string>

#include "newrenderer/Source/Interfaces/IGfxRenderTarget.h"

namespace Tovra
{
class cRenderTarget;

class CGfxRenderTarget : public virtual IGfxRenderTarget
{
public:
    CGfxRenderTarget();
    ~CGfxRenderTarget() override;
    CGfxRenderTarget(const CGfxRenderTarget&) = delete;
    CGfxRenderTarget& operator=(const CGfxRenderTarget&) = delete;

    bool ReservedCall1(const std::shared_ptr<void>& value) override { return DoReservedCall1(value); }
    bool ReservedCall2(const std::shared_ptr<void>& value) override { return DoReservedCall2(value); }
    int32_t ReservedQuery() override { return DoReservedQuery(); }
    int32_t GetWidth() override { return DoGetWidth(); }
    int32_t GetHeight() override { return DoGetHeight(); }
    bool RequestRender() override { return DoRequestRender(); }
    bool IsOverlayEnabled() override { return m_OverlayEnabled; }
    bool SetOverlayEnabled(bool enabled) override
    {
        m_OverlayEnabled = enabled;
        return true;
    }
    int32_t GetUserValue() override { return DoGetUserValue(); }
    bool SetUserValue(int32_t value) override { return DoSetUserValue(value); }
    // Nothing is cached here: the answer turns false as soon as ReleaseResources drops the
    // low-level target and true again once one is made.
    bool IsValid() override { return GetLowLevelTarget() != nullptr; }

    virtual std::shared_ptr<cRenderTarget> GetLowLevelTarget() = 0;
    // The view transform of the passes drawn into the target.
    virtual const matrix4& GetTransform();
    virtual void ReleaseResources() = 0;
    virtual void RestoreResources() = 0;

    // Called by the code that makes the target, straight after make_shared, since no shared
    // pointer owns the object yet while its constructor runs. The pointer is weak so that a target
    // does not keep itself alive.
    void SetSelf(const std::weak_ptr<CGfxRenderTarget>& self) { m_Self = self; }

protected:
    virtual bool DoReservedCall1(const std::shared_ptr<void>&) { return false; }
    virtual bool DoReservedCall2(const std::shared_ptr<void>&) { return false; }
    virtual int32_t DoReservedQuery() { return 0; }
    virtual int32_t DoGetWidth() = 0;
    virtual int32_t DoGetHeight() = 0;
    virtual bool DoRequestRender();
    // The base refuses a user value and reports 0. The window overrides both methods and stores
    // the value, the texture does not.
    virtual bool DoSetUserValue(int32_t) { return false; }
    virtual int32_t DoGetUserValue() { return 0; }

    std::weak_ptr<CGfxRenderTarget> m_Self;
    bool m_OverlayEnabled = false;
};

class CGfxRenderTexture : public CGfxRenderTarget, public IGfxRenderTexture
{
public:
    CGfxRenderTexture(const std::string& name, int32_t width, int32_t height, uint8_t flags);
    ~CGfxRenderTexture() override;

    const std::string& GetName() override { return m_Name; }
    bool SetTransform(const matrix4& transform) override
    {
        m_Transform = transform;
        return true;
    }
    bool LoadResources() override;
    bool UnloadResources() override;
    bool IsLoaded() override { return m_Loaded; }

    std::shared_ptr<cRenderTarget> GetLowLevelTarget() override { return m_Target; }
    const matrix4& GetTransform() override { return m_Transform; }
    // Gives up this object's reference only, so the low-level target lives on while another holder
    // has it. The loaded flag is left as it was.
    void ReleaseResources() override { m_Target.reset(); }
    // Makes nothing, so after a release GetLowLevelTarget stays null until some other call creates
    // the texture's target.
    void RestoreResources() override {}

protected:
    // Taken from the members, so the size can be asked while there is no low-level target.
    int32_t DoGetWidth() override { return m_Width; }
    int32_t DoGetHeight() override { return m_Height; }

private:
    bool m_Loaded = false;
    uint8_t m_Flags = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    std::string m_Name;
    std::shared_ptr<cRenderTarget> m_Target;
    matrix4 m_Transform;
};

class CGfxRenderWindow : public CGfxRenderTarget, public IGfxRenderWindow
{
public:
    CGfxRenderWindow();

    intptr_t GetWindowHandle() override { return m_WindowHandle; }
    bool SetWindowHandle(intptr_t handle) override;
    bool SetSize(int32_t width, int32_t height) override;

    std::shared_ptr<cRenderTarget> GetLowLevelTarget() override { return m_Target; }
    void ReleaseResources() override { m_Target.reset(); }
    void RestoreResources() override;

protected:
    int32_t DoGetWidth() override;
    int32_t DoGetHeight() override;
    bool DoSetUserValue(int32_t value) override
    {
        m_UserValue = value;
        return true;
    }
    int32_t DoGetUserValue() override { return m_UserValue; }

private:
    void CreateWindowTarget();

    std::shared_ptr<cRenderTarget> m_Target;
    intptr_t m_WindowHandle = 0;
    int32_t m_UserValue = 0;
};

void ReleaseAllTargets();
void RestoreAllTargets();
} // namespace Tovra
