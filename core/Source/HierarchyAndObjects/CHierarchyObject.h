#pragma once
// The node of every scene tree: a name, the owning hierarchy, a parent and an ordered child list. The child
// order is the order of update, of drawing and (reversed) of hit testing. Every scene object, widget, game
// object, action, condition and timer derives from it; the hierarchy owns them all, parents list their
// children by plain pointers.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Source/Base/NiloMath.h"
#include "core/Source/RTTI/CRttiClass.h"
#include "newrenderer/Source/Interfaces/IGfxOwner.h"

namespace Tovra
{
class CHierarchy;
class CHierarchyObject;
class CHierarchyObject2D;
class CHierarchyObjectCollection;
class CModifier;
class CSoundInstance;
class CVisibleObject;
class CWidget;
class IGfxObject2D;
class IGfxScene2D;
class IEditorModeListner;
class IHierarchyDialog;
class IHierarchyProject;
class IListAction;
class IListCondition;
struct SAchievementEvent;
struct SGestureEventInfo;
struct SFieldHandle;

// The running engine's editor-mode dispatcher, told of object changes; null before the engine root exists
// and while no editor listens to it.
IEditorModeListner* EditorDispatcher();

// One walk over a child list in progress; the hierarchy pools them.
struct SChildIteration
{
    // Shared, so children removed during the walk outlive it.
    std::vector<std::shared_ptr<CHierarchyObject>> m_Snapshot;
    bool m_Copied = false;
    size_t m_Cursor = 0;
    size_t m_End = 0;
};

// A parent's children by name: an open-addressed table (linear probing, at most half full) of child pointers
// with their names' hashes; names are compared on the children themselves. It says which child holds a name
// only while no two children share one; from the first shared name on, the parent's list is walked instead.
struct SChildNameIndex
{
    struct SEntry
    {
        CHierarchyObject* m_Child = nullptr;
        size_t m_Hash = 0;
    };
    std::vector<SEntry> m_Entries;
    size_t m_Count = 0;
    bool m_NameShared = false;
};

// A list of plain values whose first N lie in the list itself, for what a parent keeps for each child: most
// parents have a few children, and their records come with the parent's frame instead of as blocks of their
// own (a load made and a teardown freed two for every parent). It stays where it was made (its storage may
// be its own); a longer list moves to the heap once and stays there.
template <class T, size_t N>
class TInlineList
{
    static_assert(std::is_trivially_copyable_v<T>, "the values are moved as bytes");

public:
    TInlineList() = default;
    TInlineList(const TInlineList&) = delete;
    TInlineList& operator=(const TInlineList&) = delete;
    ~TInlineList()
    {
        if (m_pData != m_Inline)
            delete[] m_pData;
    }

    size_t size() const { return m_Size; }
    size_t capacity() const { return m_Capacity; }
    bool empty() const { return m_Size == 0; }
    T* data() { return m_pData; }
    const T* data() const { return m_pData; }
    T* begin() { return m_pData; }
    T* end() { return m_pData + m_Size; }
    T& operator[](size_t index) { return m_pData[index]; }
    const T& operator[](size_t index) const { return m_pData[index]; }

    void reserve(size_t capacity)
    {
        if (capacity <= m_Capacity)
            return;
        T* grown = new T[capacity];
        std::copy(m_pData, m_pData + m_Size, grown);
        if (m_pData != m_Inline)
            delete[] m_pData;
        m_pData = grown;
        m_Capacity = capacity;
    }
    // count copies of value at the end.
    void append(size_t count, const T& value)
    {
        if (m_Size + count > m_Capacity)
            reserve(std::max(m_Size + count, 2 * m_Capacity));
        std::fill(m_pData + m_Size, m_pData + m_Size + count, value);
        m_Size += count;
    }
    void push_back(const T& value) { append(1, value); }
    // The values after index move down one place.
    void erase_at(size_t index)
    {
        std::copy(m_pData + index + 1, m_pData + m_Size, m_pData + index);
        --m_Size;
    }
    void clear() { m_Size = 0; }

private:
    T* m_pData = m_Inline;
    size_t m_Size = 0;
    size_t m_Capacity = N;
    T m_Inline[N] = {};
};

// The draw orders a child's last pre-render took, kept by its parent beside the child's pointer, so that a
// pre-render that passes the child by hands on the counter without reading the child.
struct SChildFrameEntry
{
    int32_t m_FirstOrder = 0;
    uint16_t m_OrderCount = 0;
};

// Which of a parent's children a frame's walks may pass by: those whose subtree the update (or the
// pre-render) found nothing to do in at their last visit (objects of the scene's own walked functions, with
// nothing changed). One bit a child for each walk, the two words of 64 children side by side, so that a walk
// over a wide list of still children reads a bit of each, not an entry nor the child. A change clears the
// bits of the object and of its ancestors; the walks only ever set one right after visiting the child.
struct SChildIdleBits
{
    enum EWalk : uint8_t
    {
        kUpdate = 0,
        kRender = 1,
    };

    bool Test(EWalk walk, size_t index) const
    {
        return ((m_Words[2 * (index >> 6) + walk] >> (index & 63)) & 1) != 0;
    }
    void Set(EWalk walk, size_t index) { m_Words[2 * (index >> 6) + walk] |= uint64_t{1} << (index & 63); }
    void Reset(EWalk walk, size_t index)
    {
        if (2 * (index >> 6) < m_Words.size())
            m_Words[2 * (index >> 6) + walk] &= ~(uint64_t{1} << (index & 63));
    }
    void ResetBoth(size_t index)
    {
        Reset(kUpdate, index);
        Reset(kRender, index);
    }
    // The first child from "from" on (before end) that the walk must visit; end when there is none.
    size_t NextBusy(EWalk walk, size_t from, size_t end) const
    {
        while (from < end)
        {
            const uint64_t busy = ~m_Words[2 * (from >> 6) + walk] >> (from & 63);
            if (busy != 0)
                return std::min(end, from + static_cast<size_t>(__builtin_ctzll(busy)));
            from = (from | 63) + 1;
        }
        return end;
    }
    // Whether all of the first count children may be passed by.
    bool AllIdle(EWalk walk, size_t count) const;
    // A child appended at index (not idle); the words grow with the list.
    void Append(size_t index)
    {
        if (2 * (index >> 6) >= m_Words.size())
            m_Words.append(2, 0);
    }
    void Reserve(size_t children) { m_Words.reserve(2 * ((children + 63) >> 6)); }
    void ResetAll() { std::fill(m_Words.begin(), m_Words.end(), 0); }
    // The child at index left the list: the bits above it move down one place.
    void Erase(size_t index);
    void Swap(size_t first, size_t second);
    void Clear() { m_Words.clear(); }

    // Bits of children past the list's end are always clear. The words of the first 64 children lie here.
    TInlineList<uint64_t, 2> m_Words;
};

// What a parent keeps beside its child list for a frame's walks, made with its first child: most objects
// are leaves and carry only the pointer.
struct SChildFrame
{
    // The list's places may have changed (a child left or two changed places; one appended moves none).
    void MovePlaces()
    {
        // A child's remembered stamp could match again once the count wraps: no bit may then stand on it.
        if (++m_PlaceStamp == 0)
            m_Idle.ResetAll();
        m_BusyKnown = false;
    }

    // The child at slot has a clear bit now: it joins the busy children kept here, or, when they are full,
    // the walks read the list again.
    void NoteBusy(size_t slot, CHierarchyObject* child)
    {
        if (!m_BusyKnown)
            return;
        size_t at = m_BusyCount;
        while (at > 0 && m_BusySlots[at - 1] >= slot)
        {
            if (m_BusySlots[at - 1] == slot)
                return;
            --at;
        }
        if (m_BusyCount == kBusyCapacity || slot > UINT32_MAX)
        {
            m_BusyKnown = false;
            return;
        }
        for (size_t move = m_BusyCount; move > at; --move)
        {
            m_BusySlots[move] = m_BusySlots[move - 1];
            m_Busy[move] = m_Busy[move - 1];
        }
        m_BusySlots[at] = static_cast<uint32_t>(slot);
        m_Busy[at] = child;
        ++m_BusyCount;
    }
    // The first kept child from slot "from" on whose bit of the walk is clear: its place in the kept
    // children, or m_BusyCount when none is left. Only while m_BusyKnown.
    size_t NextKeptBusy(SChildIdleBits::EWalk walk, size_t from) const
    {
        size_t at = 0;
        while (at < m_BusyCount && (m_BusySlots[at] < from || m_Idle.Test(walk, m_BusySlots[at])))
            ++at;
        return at;
    }
    // The kept child at slot, or null (not kept, or nothing known).
    CHierarchyObject* KeptAt(size_t slot) const
    {
        if (m_BusyKnown)
        {
            for (size_t at = 0; at < m_BusyCount; ++at)
                if (m_BusySlots[at] == slot)
                    return m_Busy[at];
        }
        return nullptr;
    }
    // After a walk over the list in step with it: kept children both walks now pass by are dropped, or,
    // when none are known, they are counted from the bits and kept if they fit.
    void CollectBusy(const std::vector<CHierarchyObject*>& children);

    // Entry for entry with the child list; those of a parent of up to eight children lie here.
    static constexpr size_t kInlineEntries = 8;
    TInlineList<SChildFrameEntry, kInlineEntries> m_Entries;
    SChildIdleBits m_Idle;
    // Counts the changes of place, so that a child's remembered place is known good without a look at the
    // list (a read of the parent's array for each child a change clears).
    uint32_t m_PlaceStamp = 0;
    // What the children the last walk of each kind visited needed read (kSeen... bits), so that the next
    // fetches ahead only those lines: a 2-D object's own beyond the node's, the table's line of an object
    // called through it, the reference counts of one its hierarchy does not hold.
    enum ESeen : uint8_t
    {
        kSeen2D = 1,
        kSeenTable = 2,
        kSeenCounts = 4,
        kSeenAll = kSeen2D | kSeenTable | kSeenCounts,
    };
    uint8_t m_ChildrenSeen[2] = {kSeenAll, kSeenAll};

    // The children with a clear bit, in list order, when they are few and known: a walk then reaches the
    // ones it visits without reading the list's lines, which in a large scene are a miss each for a child
    // that moved. Known from a walk that went over the whole list until a change of places, a child
    // appended, or more busy children than fit. The update goes by them alone, so every update bit cleared
    // meanwhile notes its child here; the pre-render goes by its bits and only takes the pointers.
    static constexpr size_t kBusyCapacity = 8;
    bool m_BusyKnown = false;
    uint8_t m_BusyCount = 0;
    uint32_t m_BusySlots[kBusyCapacity] = {};
    CHierarchyObject* m_Busy[kBusyCapacity] = {};
};

// As an IGfxOwner it is the object its drawables follow.
class CHierarchyObject : public CRttiClass, public IGfxOwner
{
    TV_RTTI_CLASS(CHierarchyObject, CRttiClass)

public:
    CHierarchyObject();
    ~CHierarchyObject() override;

    // Names and paths.
    const std::string& GetName() const override { return m_Name; }
    // Assigns without checks; Rename keeps sibling names unique.
    void SetName(const std::string& name) override;
    virtual bool Rename(const std::string& name);
    std::string GetPath() const;

    // Links.
    std::shared_ptr<CHierarchy> GetHierarchy() const;
    CHierarchy* GetHierarchyPtr() const { return m_pHierarchy; }
    std::shared_ptr<CHierarchyObject> GetParent() const;
    CHierarchyObject* GetParentPtr() const { return m_pParent; }
    CHierarchyObject2D* GetAs2D() const { return m_pAs2D; }
    CVisibleObject* GetAsVisible() const { return m_pAsVisible; }
    std::shared_ptr<IHierarchyProject> GetProject() const;
    // Whether the object plays in a project, without taking a reference to it (visibility asks it often).
    bool HasProject() const;

    // Children.
    uint32_t GetChildCount() const { return static_cast<uint32_t>(m_Children.size()); }
    // Empty, with an error line, for an index at or past the child count.
    std::shared_ptr<CHierarchyObject> GetChild(uint32_t index) const;
    CHierarchyObject* GetChildPtr(uint32_t index) const;
    int32_t GetChildIndex(const CHierarchyObject* child) const;
    std::shared_ptr<CHierarchyObject> FindChild(const std::string& name) const;
    CHierarchyObject* FindChildPtr(std::string_view name) const;
    const std::vector<CHierarchyObject*>& GetChildren() const { return m_Children; }
    int32_t GetIndex(const CHierarchyObject* object) const;
    int32_t GetIndex() const { return GetIndex(this); }
    // True when the object is this object's parent.
    bool IsChildOf(const CHierarchyObject* object) const;
    // True when the object is an ancestor of this object.
    bool IsDescendantOf(const CHierarchyObject* object) const;
    std::shared_ptr<CHierarchyObject> FindAncestorOfType(const CTypeInfo* type) const;
    std::shared_ptr<CHierarchyObjectCollection> CollectDescendantsOfType(const CTypeInfo* type) const;
    // This object and its descendants, parents before children.
    void CollectSubtree(std::vector<std::shared_ptr<CHierarchyObject>>& objects) const;
    // The nearest ancestor that is a 2-D scene.
    std::shared_ptr<CHierarchyObject> GetScene() const;
    // This object or the nearest ancestor that is a "CZoomContent".
    std::shared_ptr<CHierarchyObject> GetEnclosingZoomContent() const;
    std::shared_ptr<CHierarchyObject> GetZoomContent() const { return GetEnclosingZoomContent(); }
    bool IsKindOfObject(const CRttiClass* other) const;
    bool IsFirstEnter() const;

    // Tree edits (the hierarchy calls these; content uses MoveTo and the hierarchy's operations).
    virtual void SetParent(CHierarchyObject* parent);
    virtual void AddChild(CHierarchyObject* child);
    // Refuses, with an error line, an index at or past the child count.
    virtual void RemChild(uint32_t index);
    virtual void RemChildObject(CHierarchyObject* child);
    // Every child leaves at once, in order, as when this object goes with its whole subtree: one lock and no
    // shift of the rest per child. A class that keeps lists of its children empties them here as well.
    virtual std::vector<CHierarchyObject*> DetachAllChildren();
    // Whether the class's tree edits above are the scene's own: a class that overrides one keeps a list of
    // its own over its children.
    bool KeepsPlainChildList() const;
    virtual bool MoveChildUp(CHierarchyObject* child);
    virtual bool MoveChildDown(CHierarchyObject* child);
    bool MoveUp();
    bool MoveDown();
    // After all its siblings, drawn above them: what MoveDown repeated until it reports no move does, with
    // one look-up and one lock of the list. True when it moved.
    bool MoveDownToLast();
    bool MoveTo(const std::shared_ptr<CHierarchyObject>& newParent, bool keepAbsolutePosition);
    std::shared_ptr<CHierarchyObject> CreateChildByClassName(const std::string& className,
                                                             const std::string& objectName);

    // Life cycle.
    virtual void Initialize(const std::shared_ptr<CHierarchy>& hierarchy);
    virtual void Destroy();
    virtual void Update(float frameTime);
    // A class with an update of its own that can tell when it has nothing to do answers both: an object of
    // exactly the class (whose update is the one answered for, so that a subclass with an update of its own
    // is not taken for it), and whether that update would now do no more than the scene's own. The frames
    // then pass the object by until it changes (ClearFrameIdle), so whatever gives that update work again
    // must clear it.
    virtual const CHierarchyObject* UpdateIdleReference() const { return nullptr; }
    virtual bool IsOwnUpdateIdle() { return false; }
    // The same for the pre-render, of a class whose own pre-render keeps the scene's drawable numbering:
    // while it answers idle, the walks number its drawables as their own and may pass it by.
    virtual const CHierarchyObject* RenderIdleReference() const { return nullptr; }
    virtual bool IsOwnRenderIdle() { return false; }
    // The hierarchy tells every descendant of a moved object, depth 1 for the moved object's children.
    virtual void OnParentMoved(CHierarchyObject* moved, int32_t depth);
    virtual void EnterLocation() {}
    virtual void LeaveLocation() {}
    // A cheat text typed in cheat mode, handed to every object of the active location; most ignore it.
    virtual void ExecuteCheat(const std::string& /*text*/) {}
    virtual void OnCreate(bool /*loading*/) {}
    virtual void OnLoad() {}
    virtual void LoadResources() {}
    virtual void UnloadResources() {}
    virtual void OnLoadResources() {}
    virtual bool SkipsResourceLoading() const { return false; }
    virtual bool IsVisible() const { return true; }
    virtual bool IsEnabled() const { return true; }
    // The hook the hierarchy's CallRootHook reaches on its root.
    virtual void RootHook() {}
    // Animations that finish at once on fast-forward answer true while they run and write the time they
    // still need.
    virtual bool IsAnimating(float& /*remaining*/) { return false; }
    virtual void FastForward() {}
    // Before a binary save walks the tree: an object may turn children into data of its own, flag them
    // kObjectLeftOutOfStream and hand them over; the save leaves them out and destroys them afterwards.
    virtual void PrepareBinarySave(std::vector<std::shared_ptr<CHierarchyObject>>& /*leftOut*/) {}

    // Rendering and geometry hooks; 2-D objects implement them, plain nodes forward to their children.
    virtual void RefreshRenderState();
    virtual void SetRenderScene(const std::shared_ptr<IGfxScene2D>& scene, bool recurse);
    virtual void InvalidateTransformation();
    const matrix4& GetTransformation() override;
    // A drawable that had nothing to advance has: the frames visit the object again.
    void OnDrawableNeedsUpdate() override
    {
        m_DrawablesStill = false;
        ClearFrameIdle();
    }
    virtual bool HitTest(const vec2& /*point*/) { return true; }

    // Input hooks: what the widgets input manager tells an object registered as its input listener. The
    // object's own versions do nothing; listeners override the ones they need. handled says whether a widget
    // consumed the key; mouse buttons arrive as key codes 1 to 3.
    virtual void OnInputKeyDown(int32_t /*key*/, int32_t /*modifiers*/, bool /*handled*/) {}
    virtual void OnInputKeyUp(int32_t /*key*/, int32_t /*modifiers*/, bool /*handled*/) {}
    virtual void OnInputCharacter(int32_t /*character*/, bool /*handled*/) {}
    virtual void OnInputMouseDown(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/,
                                  int32_t /*key*/)
    {
    }
    virtual void OnInputMouseUp(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/,
                                int32_t /*key*/)
    {
    }
    virtual void OnInputMouseMove(const std::shared_ptr<CWidget>& /*hovered*/, const vec2& /*position*/,
                                  int32_t /*modifiers*/)
    {
    }
    virtual void OnInputMouseWheel(const std::shared_ptr<CWidget>& /*widget*/, float /*delta*/,
                                   int32_t /*modifiers*/)
    {
    }
    virtual void OnInputClick(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/, int32_t /*key*/)
    {
    }
    virtual void OnInputTap(const std::shared_ptr<CWidget>& /*widget*/, const vec2& /*position*/) {}
    virtual void OnInputGestureStart(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* /*gesture*/) {}
    virtual void OnInputGestureUpdate(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* /*gesture*/)
    {
    }
    virtual void OnInputGestureEnd(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* /*gesture*/) {}
    virtual void OnInputGestureCancel(const std::shared_ptr<CWidget>& /*target*/, SGestureEventInfo* /*gesture*/)
    {
    }
    virtual void OnInputGestureRecognized(const std::shared_ptr<CWidget>& /*target*/,
                                          SGestureEventInfo* /*gesture*/)
    {
    }
    // The topmost object under the point in this subtree; hit is set when the subtree claimed the point.
    virtual std::shared_ptr<CHierarchyObject> HitTestChildren(const vec2& point, bool force, bool& hit);
    virtual std::shared_ptr<IGfxObject2D> AddGfx(int32_t kind);
    virtual void RemoveGfx(const std::shared_ptr<IGfxObject2D>& drawable);
    virtual void RemoveAllGfx();

    // Action lists, condition lists and timers.
    bool FireActions(const std::string& eventName);
    bool CheckConditions(const std::string& listName, bool requireAll);
    // CheckConditions for a caller that knows its class has the list's field: the walk without the field's
    // look-up by name.
    bool CheckConditionsOfListField(const std::string& listName, bool requireAll);
    // The object as a member of an event list or of a condition list; null for any other object (the
    // game's action and condition bases answer themselves). One call where a cast would search the classes:
    // lists are walked every frame.
    virtual IListAction* AsListAction() { return nullptr; }
    virtual IListCondition* AsListCondition() { return nullptr; }
    // The object as a dialog the hierarchy's stack can show; null for every other object (the game's dialog
    // class answers itself), so scene code finds dialogs without knowing the game's class.
    virtual IHierarchyDialog* AsHierarchyDialog() { return nullptr; }
    void StopTimer(const std::string& timerName);
    void StartTimer(const std::string& timerName, const std::string& functionName, float seconds,
                    bool useFastForward);
    std::shared_ptr<CModifier> CreateModifierTimer(const std::string& timerName, float seconds);
    bool PlayGameSound(const std::string& soundName);
    void RegisterMechanicsSound(const std::string& soundName);
    // Plays the named sound script or sample on behalf of the object and returns the playing copy; empty
    // when the name is empty or names no sound.
    std::shared_ptr<CSoundInstance> FindSound(const std::string& soundName) const;
    // Queues an achievement event with the achievements node of this object's project (nothing without
    // one). The time is in seconds; a negative time leaves the stamping to the node.
    void ReportAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event, int32_t category,
                                float time = -1.0f) const;
    void ReportAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event, int32_t category,
                                const std::shared_ptr<CRttiClass>& subject, float time = -1.0f) const;
    void ReportAchievementEvent(const std::shared_ptr<CRttiClass>& source, int32_t event, int32_t attribute,
                                int32_t category, const std::shared_ptr<CRttiClass>& subject,
                                float time = -1.0f) const;

    // Every setter of a reflected field ends here, so OnPropertyChange learns which field changed.
    void NotifyFieldChanged(const SFieldHandle& handle);
    void NotifyFieldChanged(const CClassField* field);
    uint32_t GetPropertyInstanceTag() const override;

    // Raises a reflected event of the object (the trigger of that name).
    int32_t FireEvent(const std::string& triggerName);

    // ---- Debug output and font texts (CHierarchyObject_Debug.cpp)
    void log(const char* prefix) override;
    static void PrintDebugDataFor(const std::shared_ptr<CHierarchyObject>& object);
    void PrintDebugData();
    void PrintDebugDataWithParents();
    virtual void GetTextFontName(const std::string& textName, int32_t contentKind, std::vector<std::string>& fonts,
                                 const std::string& extra);
    virtual void GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector);
    // Appends the names of files the object reads beyond its reflected fields (a packager ships them too).
    virtual void GatherResourceFiles(std::vector<std::string>& /*files*/) {}
    static std::string GetContentTypeSuffix(int32_t contentKind);

protected:
    friend class CHierarchy;
    friend class CHierarchyIterator;

    // Copies the child list into a walk in progress before the list changes, so that walk goes on over
    // the old list.
    void ProtectIteration();
    // Sets the name, keeping the parent's name index (when it has one) in step; the caller holds the child
    // list's lock when there is an index.
    void AssignName(const std::string& name);
    // Calls visit(child, context) for every child in list order, as the update does. When the list changes
    // meanwhile, the rest of the walk goes over a copy taken before the change, so every child reached is
    // alive; while it stays as it was, no reference is taken per child.
    using ChildVisitor = void (*)(CHierarchyObject& child, void* context);
    void WalkChildrenForUpdate(ChildVisitor visit, void* context);
    void QueueAchievementEvent(SAchievementEvent& event, float time) const;
    // The object has changed in a way a frame's walks must see: its parent visits it again in both. Caches
    // alone marked (cachesOnly) leave the next update free to say the pre-render need not visit it.
    void ClearFrameIdle(bool cachesOnly = false);

    // What a frame's walks read of an object they visit comes last, so that it lies together with a 2-D
    // object's own (which its class puts first): the rest are read by names, loads and edits.
    std::string m_Name;
    // The children by name once the list is long, so that asking whether a name is taken (once per object
    // a load makes) does not walk a wide parent's children; kept with the list under its lock.
    std::unique_ptr<SChildNameIndex> m_pNameIndex;
    CVisibleObject* m_pAsVisible = nullptr;
    SChildIteration* m_pIterationGuard = nullptr;

    CHierarchy* m_pHierarchy = nullptr;
    std::vector<CHierarchyObject*> m_Children;
    CHierarchyObject* m_pParent = nullptr;
    CHierarchyObject2D* m_pAs2D = nullptr;

private:
    friend class CHierarchyObject2D;

    // Made with the first child.
    std::unique_ptr<SChildFrame> m_pChildFrame;
    // Where the parent's list held this object when a bit of it was last set, and the parent's place
    // stamp then: a hint, checked.
    uint32_t m_FrameSlot = 0;
    uint32_t m_FrameSlotStamp = 0;
    // Whether the parent's bits may say idle (cleared with them).
    bool m_FrameIdleNoted : 1 = false;
    // Whether, since the pre-render last passed the object by (or recorded it), only caches were marked, its
    // own or those of objects below it (a move, a turn, a new scale or colour): once the update has worked
    // them out again and left every child idle for both walks, the pre-render would take the same orders for
    // it and set nothing new, so the update may leave it idle for both.
    bool m_RenderClearedForCaches : 1 = false;
    // Whether PassIdleChildrenBy answered yes with nothing left to note, and nothing below has changed since
    // (cleared with m_ChildrenUpdateIdle): the update passes the children by on this object's own bits,
    // without reading the record.
    bool m_ChildrenPassedBy : 1 = false;
    // A 2-D object's: whether every drawable said after its last update that it had nothing to advance, and
    // none has told otherwise nor been attached since; the update then reads none of them.
    bool m_DrawablesStill : 1 = false;
    // Whether the last walk of each kind found every child's bit idle (cleared with any change below).
    bool m_ChildrenUpdateIdle = false;
    bool m_ChildrenRenderIdle = false;
    uint8_t m_WalkTraits = 0;

protected:
    // Where the owning hierarchy keeps the object's reference, so that leaving it needs no look-up.
    uint32_t m_OwnerIndex = UINT32_MAX;

private:
    // Bits of m_WalkTraits: what the object's class does with the functions the frame's walks call.
    enum EWalkTraits : uint8_t
    {
        kWalkTraitsKnown = 1,
        // The class's update and pre-render (and a 2-D object's drawable ordering) are the scene's own,
        // which do nothing for a leaf that has not changed.
        kWalkKeepsUpdate = 2,
        kWalkKeepsRender = 4,
        // A 2-D object's OnPropertyChange is the scene's own, which only marks the caches of a moved,
        // turned, scaled or coloured object, or one PropertyChangeReference answers for: its setters mark
        // them once without asking it.
        kWalkKeepsPropertyChange = 8,
        // A 2-D object's OnTransformationChanged is the scene's own, which does nothing: a transformation
        // worked out again need not be told through the table.
        kWalkKeepsTransformationHook = 16,
        // The class's own update is the one its UpdateIdleReference answers for.
        kWalkUpdateAnswered = 32,
        // The class's own pre-render is the one its RenderIdleReference answers for, and its drawable
        // numbering is the scene's own.
        kWalkRenderAnswered = 64,
    };

    void WalkChildren(ChildVisitor visit, void* context, bool skipIdle);
    // PassIdleChildrenBy's answer from this object's own bits alone, when they give it (false otherwise).
    bool ChildrenPassedBy() const
    {
        return m_ChildrenPassedBy && m_ChildrenUpdateIdle &&
               (!m_RenderClearedForCaches || m_ChildrenRenderIdle) && m_pHierarchy != nullptr;
    }
    // Whether an update's walk would pass every child by, told from the record alone (every child left idle
    // and none kept busy for the update); what that walk notes at its end is noted. A widget with a list of
    // conditions below it walks them at every frame for nothing otherwise.
    bool PassIdleChildrenBy();
    void RefreshChildrenRenderState();
    uint8_t GetWalkTraits();
    bool IsIdleForUpdate();
    bool MayIdleForRender();
    bool IsIdleForRender();
    // Where the members a walk reads begin, from the object's start (the same for every object).
    ptrdiff_t WalkedOffset() const
    {
        return reinterpret_cast<const char*>(&m_pHierarchy) - reinterpret_cast<const char*>(this);
    }
    // The place this object has in its parent's list, found through the place it was last seen at;
    // SIZE_MAX when the parent does not list it or keeps no bits.
    size_t FindFrameSlot();
    // The record of the children when it is in step with their list; null otherwise.
    SChildFrame* ChildFrameInStep() const
    {
        SChildFrame* frame = m_pChildFrame.get();
        return frame != nullptr && frame->m_Entries.size() == m_Children.size() ? frame : nullptr;
    }
};

// The members of a list field: the children of the owner's child named after the field, then the owner's
// children named after the field followed by "_". Never an empty pointer.
std::shared_ptr<CHierarchyObjectCollection> CollectListFieldObjects(const CHierarchyObject* owner,
                                                                    const CClassField* field);
// The event name of the outermost FireActions call in progress; empty when none runs.
std::string GetCurrentFiringEvent();
// The same without a copy, for the firing path itself; valid until the outermost firing ends.
const std::string& GetCurrentFiringEventName();
// How often an event's list field has been looked up in its class since the process began; a class is asked
// once for each event while the type registry stays the same.
uint64_t CountEventFieldLookups();
} // namespace Tovra
