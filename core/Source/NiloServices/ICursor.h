#pragma once
// The mouse cursor as the engine root sees it: named cursors requested per cursor type (the higher type
// wins), the game's own cursor images switched on or off by the player, the location's cursor object and
// the per-frame step of animated cursor images. Until the cursor system exists, `CCursor` keeps the
// requests and counts the animation time.

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace Tovra
{
class CHierarchyObject;

class ICursor
{
public:
    virtual ~ICursor() = default;

    // "system" shows the system cursor; the empty name withdraws the request of that type, so the cursor
    // falls back to the next one.
    virtual void SetCursor(int32_t priority, const std::string& name) = 0;
    // The name requested with the highest priority; empty when none.
    virtual std::string GetCurrentCursor() const = 0;
    // Whether the game's own cursor images are used; the current cursor is shown again in the new style.
    virtual void SetCustomCursorEnabled(bool enabled) = 0;
    virtual bool IsCustomCursorEnabled() const = 0;
    // The location's cursor object; an empty pointer says the location has none.
    virtual void SetCursorObject(const std::shared_ptr<CHierarchyObject>& object) = 0;
    // Advances an animated cursor image; the project passes 0 while a menu pauses the game.
    virtual void Update(float frameTime) = 0;
};

class CCursor : public ICursor
{
public:
    void SetCursor(int32_t priority, const std::string& name) override
    {
        if (name.empty())
            m_Requests.erase(priority);
        else
            m_Requests[priority] = name;
    }
    std::string GetCurrentCursor() const override
    {
        return m_Requests.empty() ? std::string() : m_Requests.rbegin()->second;
    }
    void SetCustomCursorEnabled(bool enabled) override { m_CustomCursor = enabled; }
    bool IsCustomCursorEnabled() const override { return m_CustomCursor; }
    void SetCursorObject(const std::shared_ptr<CHierarchyObject>& object) override { m_Object = object; }
    std::shared_ptr<CHierarchyObject> GetCursorObject() const { return m_Object.lock(); }
    void Update(float frameTime) override
    {
        m_LastFrameTime = frameTime;
        m_AnimationTime += frameTime;
    }
    float GetLastFrameTime() const { return m_LastFrameTime; }
    double GetAnimationTime() const { return m_AnimationTime; }

private:
    std::map<int32_t, std::string> m_Requests;
    bool m_CustomCursor = true;
    std::weak_ptr<CHierarchyObject> m_Object;
    float m_LastFrameTime = 0.0f;
    double m_AnimationTime = 0.0;
};
} // namespace Tovra
