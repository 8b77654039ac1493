#pragma once
// The travel map as the back key sees it: found in a hierarchy, open or closed. Its locations, travel and
// fast-forward steps come with the travel-map subsystem.

#include "core/Source/Widgets/CWidget.h"

namespace Tovra
{
class CHierarchy;

class CGameMap : public CWidget
{
    TV_RTTI_CLASS(CGameMap, CWidget)

public:
    static std::shared_ptr<CGameMap> FindInHierarchy(const std::shared_ptr<CHierarchy>& hierarchy);
    bool IsOpen() const { return m_Open; }
    void Open();
    void Close();

    // How many map locations the map steps each frame: "SetHintPerFrame" (alias "SetHPS") stores it
    // clamped to 0.05 .. 30; 1 at start.
    static void SetHintPerFrame(float perFrame);
    static float GetHintPerFrame();

private:
    bool m_Open = false;
};

// A travel-map progress controller: the map reports its open-close progress to it.
class CProgressControler : public CHierarchyObject
{
    TV_RTTI_CLASS(CProgressControler, CHierarchyObject)

public:
    virtual float GetProgress() const { return 1.0f; }
    // The map's progress changed (or was fast-forwarded to an end); the reporter is the map's object.
    virtual void OnProgressChanged(float /*progress*/, float /*unused*/,
                                   const std::shared_ptr<CHierarchyObject>& /*reporter*/)
    {
    }
    bool IsActive() const { return m_Active; }

private:
    bool m_Active = true;
};
} // namespace Tovra
