#pragma once
// The music-manager singleton: created at start-up, stopped and released at shutdown. Until the music
// system exists it keeps its switches and plays nothing.

#include <memory>

namespace Tovra
{
class CMusicManager
{
public:
    static void CreateInstance();
    static std::shared_ptr<CMusicManager> GetInstance();
    static void ReleaseInstance();

    // Silences the manager for the rest of the run ("NO_MUSIC").
    void Disable() { m_Disabled = true; }
    bool IsDisabled() const { return m_Disabled; }
    void SetActive(bool active) { m_Active = active; }
    bool IsActive() const { return m_Active; }
    void Stop() { m_Playing = false; }
    bool IsPlaying() const { return m_Playing; }

private:
    bool m_Disabled = false;
    bool m_Active = true;
    bool m_Playing = false;
};
} // namespace Tovra
