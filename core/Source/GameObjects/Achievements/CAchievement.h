#pragma once
// One achievement: its progress from 0 to 1, complete at 1. It registers with the container above it in
// its hierarchy as soon as it is placed there. The achievement kinds and their progress rules come with the
// achievements subsystem; this is what the container and the console's listing rely on.

#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CAchievement : public CHierarchyObject
{
    TV_RTTI_CLASS(CAchievement, CHierarchyObject)

public:
    float GetProgress() const { return m_Progress; }
    // Kept within 0..1; without force the progress never goes down. A change runs OnProgressChanged.
    virtual void SetProgress(float progress, bool force = false);
    virtual bool IsCompleted() const { return m_Progress == 1.0f; }

    // Registers once it has a place below its container (objects get their parent after their creation).
    void SetParent(CHierarchyObject* parent) override;
    void OnLoad() override;

protected:
    virtual void OnProgressChanged() {}

private:
    void RegisterWithContainer();

    float m_Progress = 0.0f;
    bool m_Registered = false;
};

// An achievement the player collects piece by piece in the scenes.
class CCollectible : public CAchievement
{
    TV_RTTI_CLASS(CCollectible, CAchievement)
};
} // namespace Tovra
