#pragma once
// The file map: one entry per known content file (packaged or loose), keyed by the lower-cased bare name,
// plus the list of every entry in the order it was first added.
//
// Entries are shared and never change once they are in the map: a package stream keeps its entry (and
// through it the package) alive, so a refresh that rebuilds the map cannot pull the bytes from under it.
// Replacing a file's entry puts a new entry in the old one's place in the list.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Tovra
{
class CPackageLoader;

struct SFileMapEntry
{
    // The map's key is the bare name lower-cased with ASCII tolower, compared as it is lowered rather than
    // kept as a copy: a package's names are mostly past the strings' inner room, and a copy of each was an
    // allocation at start and a release at exit.
    // HashFNV1aString of the key: its hash in the file map.
    uint32_t nameHash = 0;
    // For a packaged file the entry's name as stored in the package; for a loose file the path it was
    // found under (search directory, "/", name).
    std::string path;
    // Where in path the bare name starts (letter case as stored); what a stream reports as its name.
    size_t bareNameOffset = 0;
    uint32_t size = 0;
    // Empty for a loose file.
    std::shared_ptr<CPackageLoader> package;
    // Absolute offset of the content in the package file (0 for loose files).
    uint32_t offset = 0;

    const char* GetBareName() const { return path.c_str() + bareNameOffset; }
    std::string_view GetBareNameView() const { return std::string_view(path).substr(bareNameOffset); }
    // The key itself, for messages and tests.
    std::string GetLowerName() const;
};

// Whether two names are the same key: equal once lower-cased with ASCII tolower.
bool SameFileKey(std::string_view name, std::string_view other);
// Where the part after the last "/" or "\" starts (0 without either).
size_t BareNameOffset(const std::string& path);
// The part after the last "/" or "\".
std::string BareFileName(const std::string& path);
// A new entry for the path, keyed by its bare name.
std::shared_ptr<SFileMapEntry> MakeFileMapEntry(std::string path, uint32_t size,
                                                const std::shared_ptr<CPackageLoader>& package,
                                                uint32_t offset);
// The same for a path whose bare name's start (BareNameOffset) the caller has found already.
std::shared_ptr<SFileMapEntry> MakeFileMapEntry(std::string path, size_t bareNameOffset, uint32_t size,
                                                const std::shared_ptr<CPackageLoader>& package,
                                                uint32_t offset);

// The entries of one package directory in one allocation instead of one each: every entry it makes shares
// the block, which goes with the last of them. Past its capacity it makes entries of their own.
class CFileMapEntryBlock
{
public:
    explicit CFileMapEntryBlock(size_t capacity);
    // MakeFileMapEntry's entry, in the block while it has room.
    std::shared_ptr<SFileMapEntry> Make(std::string path, size_t bareNameOffset, uint32_t size,
                                        const std::shared_ptr<CPackageLoader>& package, uint32_t offset);

private:
    // Reserved once and never grown past that: the entries handed out point into it.
    std::shared_ptr<std::vector<SFileMapEntry>> m_Entries;
    size_t m_Capacity;
};

class CFileMap
{
public:
    // The entry that holds the name, which may be in any letter case (ASCII): the key is lowered as it is
    // hashed and compared, not copied.
    std::shared_ptr<SFileMapEntry> Find(std::string_view name) const;
    // Appends the entry to the list and, unless the key is taken, to the map; false when the key was taken
    // (the earlier entry stays in the map, the new one only in the list).
    bool Add(const std::shared_ptr<SFileMapEntry>& entry);
    // Puts the replacement in the old entry's place, in the map and in the list.
    void Replace(const std::shared_ptr<SFileMapEntry>& old,
                 const std::shared_ptr<SFileMapEntry>& replacement);
    // Takes the entry out of the map and the list.
    void Remove(const std::shared_ptr<SFileMapEntry>& entry);
    void Clear();

    size_t GetCount() const { return m_Count; }
    bool IsEmpty() const { return m_Count == 0; }

    // Every listed entry in list order.
    template <typename TFunction>
    void ForEach(TFunction&& function) const
    {
        for (const auto& entry : m_List)
        {
            if (entry)
                function(entry);
        }
    }
    size_t GetListSize() const { return m_Listed; }

private:
    static constexpr uint32_t kNoPosition = 0xFFFFFFFFu;
    // A key's hash (the entry's nameHash) and the list position of the entry that holds it.
    struct SSlot
    {
        uint32_t hash;
        uint32_t position;
    };

    // The slot of the key, or of the empty slot where it would go.
    size_t FindSlot(std::string_view name, uint32_t hash) const;
    // The entry's list position, or kNoPosition when it is not listed.
    uint32_t PositionOf(const std::shared_ptr<SFileMapEntry>& entry) const;
    // The key's entry stands at the position from now on (a new key when it had none).
    void Index(const SFileMapEntry& entry, uint32_t position);
    void Unindex(size_t slot);
    void Grow();
    // Drops the list's holes once they outnumber its entries, and places the keys again.
    void Compact();

    // The list in the order entries were first added; a removed entry leaves a null until Compact. An
    // entry goes in with one append and its key with one probe of m_Slots: a package's directory fills the
    // map at start, and node containers cost an allocation or three for every file.
    std::vector<std::shared_ptr<SFileMapEntry>> m_List;
    // Open addressing over a power of two of slots, at most half used; empty slots hold kNoPosition.
    std::vector<SSlot> m_Slots;
    size_t m_Count = 0;
    size_t m_Listed = 0;
};
} // namespace Tovra
