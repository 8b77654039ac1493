#pragma once
// A scene environment that answers as no engine root would (no device, no porting rules, no load
// information), for tests to derive from and answer the questions they are about, and a scope that puts an
// environment in place of the scene services' one and the old one back after it.

#include <memory>

#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra::Test
{
class CQuietSceneEnvironment : public ISceneEnvironment
{
public:
    int32_t GetPlatform() override { return -1; }
    float GetScreenDPI() override { return 96.0f; }
    std::shared_ptr<ILoadInfo> GetLoadInfo(bool) override { return nullptr; }
    IEditorModeListner* GetEditorModeDispatcher() override { return nullptr; }
    void SetApplicationActive(bool) override {}
    void RegisterShutdownCallback(void (*)()) override {}
};

class CSceneEnvironmentScope
{
public:
    explicit CSceneEnvironmentScope(ISceneEnvironment* environment) : m_Previous(SceneServices().m_Environment)
    {
        SceneServices().m_Environment = environment;
    }
    ~CSceneEnvironmentScope() { SceneServices().m_Environment = m_Previous; }
    CSceneEnvironmentScope(const CSceneEnvironmentScope&) = delete;
    CSceneEnvironmentScope& operator=(const CSceneEnvironmentScope&) = delete;

    // The environment that was in place before.
    ISceneEnvironment* Previous() const { return m_Previous; }

private:
    ISceneEnvironment* m_Previous;
};
} // namespace Tovra::Test
