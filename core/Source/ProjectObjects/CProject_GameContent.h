#pragma once
// One game content of a project (the standard game, the CE content or the extras): the maps of its locations
// and scenes, the zoom groups linked into them and its HUD, its play time, and its saved game. A content
// loads and saves either on the main thread or in one background task that the frame polls.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/Source/ProjectObjects/CProject_Hierarchy.h"

namespace Tovra
{
class CHierarchy;
class CHierarchyObject;
class CGameLoader;
class CProject;
class IAsyncTask;
class IStream;

class CProject_GameContent : public CProject_Group
{
    TV_RTTI_CLASS(CProject_GameContent, CProject_Group)

public:
    // One map of the content; entries stay when the game unloads, only their hierarchies go.
    struct SMapEntry
    {
        std::shared_ptr<CProject_Hierarchy> m_Node;
        bool m_Cached = false;
        std::shared_ptr<CHierarchy> m_Hierarchy;
        std::string m_Name;
        std::vector<std::string> m_ZoomLinks;
    };

    // What a save needs of the player, taken on the main thread so that a background save never reads the
    // profile while the player changes it.
    struct SSaveTarget
    {
        std::string m_Folder;
        std::string m_SaveName;
        bool m_Backups = true;
        // The main file could not be read when the game was loaded: it must not become the backup.
        bool m_MainUnreadable = false;
    };

    CProject_GameContent();
    ~CProject_GameContent() override;

    static const char* GetContentTypeName(int32_t contentType);
    int32_t GetContentType() const { return m_ContentType; }
    void SetContentType(int32_t contentType) { m_ContentType = contentType; }
    bool IsSaveDisabled() const { return m_SaveDisabled; }
    void SetSaveDisabled(bool disabled) { m_SaveDisabled = disabled; }

    void Update(float frameTime) override;

    // ---- Maps, zooms and the HUD
    void CacheMaps();
    const std::vector<SMapEntry>& GetMaps() const { return m_Maps; }
    SMapEntry* FindMap(const CProject_Hierarchy* node);
    std::shared_ptr<CHierarchy> GetHierarchyOfNode(const CProject_Hierarchy* node) const;
    void LoadLinks(const std::shared_ptr<CHierarchy>& map, const CProject_Hierarchy* node,
                   std::vector<std::string>& links);
    void RestoreLinks(const std::shared_ptr<CHierarchy>& map, const CProject_Hierarchy* node,
                      std::vector<std::string>& links);
    void DoLoadHUD();
    std::shared_ptr<CHierarchy> GetHUDHierarchy() const { return m_HUDHierarchy; }
    // The HUD scene has moved into a location: the HUD hierarchy is no longer needed.
    void ReleaseHUDHierarchy();
    const std::string& GetHUDFileName() const { return m_HUDFileName; }
    const std::string& GetHUDLoadPath() const { return m_HUDLoadPath; }
    std::shared_ptr<CHierarchyObject> GetRestoredHUDScene() const { return m_RestoredHUDScene.lock(); }
    std::shared_ptr<CHierarchyObject> FindZoomGroup(const std::string& fileName) const;

    // ---- Game life cycle
    void UnloadGame();
    void GameStarted();
    void GameFinished();
    bool IsGameLoaded() const { return m_GameLoaded; }
    bool IsGameCompleted() const { return m_GameCompleted; }
    uint32_t GetPlayTime() const { return m_PlayTime; }
    void SetPlayTime(uint32_t milliseconds) { m_PlayTime = milliseconds; }
    void SetPaused(bool paused);
    float GetLoadProgress() const { return m_LoadProgress.load(std::memory_order_relaxed); }

    // ---- Saved game (CProject_GameContent_Save.cpp)
    bool SaveGame(bool deferred);
    std::shared_ptr<CProject_Hierarchy> LoadGame(bool useSave);
    // The player's save in place of the running game, if any, as UnloadGame and LoadGame(true) would load
    // it, but nothing is let go of for a save that cannot take its place. A running game gives way once the
    // save or its backup has been found whole as far as it can be without making its objects (damage a load
    // finds beyond that falls back as LoadGame(true) does); a content that runs none reads the save whole
    // first. False when both are refused: the running game goes on as it was, and a content that ran none
    // runs none (LoadGame(true) would start it anew).
    bool ReloadGame();
    // The location the loaded game continues in (the map holding the HUD scene), if any.
    const std::shared_ptr<CProject_Hierarchy>& GetSavedLocationNode() const { return m_SavedLocationNode; }
    void PollAsyncLoading();
    void PollAsyncSaving();
    void WaitForAsyncTask();
    bool IsLoadRunning() const;
    bool IsSaveRunning() const;
    // Set when neither the save nor its backup could be read: saving stays off so that they are never
    // overwritten, until the player starts the content anew.
    bool IsSaveBlocked() const { return m_SaveBlocked; }
    // The save steps that read the player's state: stores the play time in the profile, checks whether
    // this content saves at all and names the files. False when nothing is to be written.
    bool PrepareSave(bool deferred, SSaveTarget& target);
    // Writes the save package for a prepared target; touches no profile state, so it may run on a worker.
    bool WriteSave(const SSaveTarget& target);
    // Test seam standing for a process that dies during a save: the hook is asked at stage 0 (the new
    // package is complete under its temporary name) and stage 1 (the previous save has become the backup);
    // a false answer ends the save right there.
    static void SetSaveInterruptHook(bool (*hook)(int32_t stage));

private:
    std::shared_ptr<CProject> GetOwningProject() const;
    std::shared_ptr<CHierarchy> CreateMapHierarchy() const;
    void SearchHUDScene(SMapEntry& entry);
    void BuildLinks(SMapEntry& entry, bool restore);
    // A save's object stream decoded and opened at its first map, with the number of maps it lists.
    struct SOpenedSave
    {
        std::shared_ptr<IStream> m_Plain;
        std::shared_ptr<CGameLoader> m_Loader;
        uint32_t m_MapCount = 0;
    };
    bool OpenSave(const std::string& prefix, SOpenedSave& save) const;
    // The mounted save's stream walked from chunk to chunk, no object made: false where a load would find
    // the stream or a map's chunk damaged.
    bool CheckSaveFraming(const std::string& prefix) const;
    bool ReadSave(const std::string& prefix,
                  std::vector<std::pair<std::string, std::shared_ptr<CHierarchy>>>& maps);
    // The save read whole into maps, else its backup, the one read left mounted; anyFile tells whether
    // either is on disk.
    bool ReadSaveOrBackup(const std::string& saveName,
                          std::vector<std::pair<std::string, std::shared_ptr<CHierarchy>>>& maps,
                          bool& anyFile);
    // A load whose save the caller has read already (readMaps, taken) or that reads it itself (null).
    std::shared_ptr<CProject_Hierarchy>
    LoadGameWith(bool useSave, std::vector<std::pair<std::string, std::shared_ptr<CHierarchy>>>* readMaps);

    // Reflected.
    int32_t m_ContentType = 0;
    bool m_SaveDisabled = false;

    // Run-time state.
    uint32_t m_PlayTime = 0;
    uint32_t m_LastTick = 0;
    bool m_Paused = false;
    std::vector<SMapEntry> m_Maps;
    std::shared_ptr<CProject_Hierarchy> m_SavedLocationNode;
    bool m_GameLoaded = false;
    bool m_GameCompleted = false;
    std::shared_ptr<CProject_HUD> m_HUDNode;
    std::string m_HUDFileName;
    std::string m_HUDLoadPath;
    std::shared_ptr<CHierarchy> m_HUDHierarchy;
    std::weak_ptr<CHierarchyObject> m_RestoredHUDScene;
    bool m_SearchHUDScene = true;
    std::map<std::string, std::weak_ptr<CHierarchyObject>> m_ZoomTable;
    std::shared_ptr<IAsyncTask> m_LoadTask;
    // The analytics and achievement reports of a finished load: bit 0 the load, bit 1 a game just started.
    // A load on the worker thread leaves them to the main thread, which reports when the task has ended.
    uint32_t m_PendingLoadReports = 0;
    bool m_DeferLoadReports = false;
    void ReportLoadEvents();
    std::shared_ptr<IAsyncTask> m_SaveTask;
    std::atomic<float> m_LoadProgress{0.0f};
    bool m_SaveBlocked = false;
    // True while the links of a map come from a mounted save package.
    bool m_SaveMounted = false;
    // The last load found the main save unreadable and used the backup.
    bool m_MainSaveUnreadable = false;
    // The size of the last save's object stream: the next one starts with that much room.
    std::atomic<uint32_t> m_LastSaveStreamSize{0};
    // The memory of the last save (its streams and its compressed container), taken up again by the next:
    // a save as large as the one before then touches no fresh pages. Let go of with the game, by a save
    // much smaller than the largest it served, and when no save has used it for a while (see Update).
    struct SSaveBuffers;
    std::shared_ptr<SSaveBuffers> m_SaveBuffers;
    std::mutex m_SaveBuffersLock;
    std::shared_ptr<SSaveBuffers> TakeSaveBuffers();
    void KeepSaveBuffers(std::shared_ptr<SSaveBuffers> buffers);
    bool WriteSaveWith(const SSaveTarget& target, SSaveBuffers& buffers);
    // Lets go of kept buffers that no save has used for a while (all of them when idleMs is 0); never waits
    // for a save that is running.
    void ReleaseSaveBuffers(uint32_t idleMs);
};
} // namespace Tovra
