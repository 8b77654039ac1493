// Walks over every object of a hierarchy in pre-order: class queries, the plain object list, keyboard routing
// to widgets, font texts, the report of missing text keys and the resource report's gathering.
#include "core/Source/HierarchyAndObjects/CHierarchy.h"

#include "core/Source/Audio/ISoundManager.h"
#include "core/Source/Audio/SoundServices.h"
#include "core/Source/FileSystem/IFileSystem.h"
#include "core/Source/HierarchyAndObjects/CHierarchyIterator.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/HierarchyAndObjects/CHierarchyRoot.h"
#include "core/Source/HierarchyAndObjects/HierarchyLocks.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Localization/ILocaleSystem.h"
#include "core/Source/RTTI/CClassField.h"
#include "core/Source/RTTI/CRTTISystem.h"
#include "core/Source/Widgets/CWidget.h"
#include "platform/Source/Threads/CriticalSection.h"

namespace Tovra
{
namespace
{
// A localized value is tried as the name of a sound script only below this length: 199 characters
// are looked up, 200 are not.
constexpr size_t kLongestSoundKey = 200;
constexpr const char* kSoundScriptExtension = ".snd";

// Calls visit once for each object the iterator stands on, and ends at the first empty pointer.
// The iterator advances only after visit returns, so a visit that changes the tree does so under a
// running walk; GatherFontTexts takes a list first for that reason. No lock is taken here: the two
// class queries hold the structure lock around their call.
template <class Visit>
void WalkTree(CHierarchy& hierarchy, const Visit& visit)
{
    std::shared_ptr<CHierarchyRoot> root = hierarchy.GetRoot();
    for (CHierarchyIterator it(root); std::shared_ptr<CHierarchyObject> object = it.GetCurrent();
         it.Advance())
        visit(object);
}

// The field must belong to the object's own type, as it does for callers that take it from the
// object's type info. The text starts empty, so a field that writes nothing reads as an empty
// value.
std::string FieldText(const CClassField& field, const CRttiClass& object)
{
    std::string text;
    field.ToString(&object, text);
    return text;
}

// The widget's keyboard handlers, once the widget class has them.
template <class W>
bool KeyToWidget(W& widget, int32_t key, bool down)
{
    // Decided when W is compiled: both handlers must exist, or the call is left out and the key
    // counts as not handled. This needs W to be a template parameter, since naming a missing
    // member in a plain function would not compile.
    if constexpr (requires {
                      widget.KeyboardKeyDown(key);
                      widget.KeyboardKeyUp(key);
                  })
        return down ? widget.KeyboardKeyDown(key) : widget.KeyboardKeyUp(key);
    else
        return false;
}

template <class W>
bool CharToWidget(W& widget, int32_t character)
{
    // Tested apart from the key handlers, so a widget class may take characters without taking
    // keys.
    if constexpr (requires { widget.KeyboardChar(character); })
        return widget.KeyboardChar(character);
    else
        return false;
}

// The sound files a script names, then the script itself (a sample file names only itself).
void AddSoundScript(const std::string& script, std::vector<std::string>& soundFiles)
{
    ISoundManager* sounds = SoundServices().m_SoundManager.get();
    // The length test comes first because it keeps the offset from wrapping below zero. For
    // "door.snd" the length is 8 and the comparison starts at 4. A bare ".snd" is not expanded.
    if (sounds && script.size() > 4 && script.compare(script.size() - 4, 4, ".snd") == 0)
        sounds->GetSoundFiles(script, soundFiles, true);
    // Added in every case, also without a sound manager. Repeats are not filtered, so a script
    // used by two objects is listed twice.
    soundFiles.push_back(script);
}

// Without a file system each file counts as absent, and the gathering then adds no sounds.
bool ContentFileExists(const std::string& name)
{
    std::shared_ptr<IFileSystem> fileSystem = SceneServices().m_FileSystem;
    return fileSystem && fileSystem->FileExists(name);
}
} // namespace

// The result is never null: an empty type gives an empty collection, so callers can read it
// without a test.
std::shared_ptr<CHierarchyObjectCollection>
CHierarchy::FindObjectsOfType(const std::shared_ptr<CClassTypeInfo>& type)
{
    auto collection = std::make_shared<CHierarchyObjectCollection>();
    if (!type)
        return collection;
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
    WalkTree(*this,
             [&](const std::shared_ptr<CHierarchyObject>& object)
             {
                 if (object->IsKindOf(type))
                     collection->Add(object);
             });
    return collection;
}

std::shared_ptr<CHierarchyObjectCollection>
CHierarchy::FindObjectsOfTypes(const std::vector<std::shared_ptr<CClassTypeInfo>>& types)
{
    auto collection = std::make_shared<CHierarchyObjectCollection>();
    if (types.empty())
        return collection;
    // Held from the first object to the last, so that code taking the same lock on another thread
    // cannot change the tree halfway through the walk.
    const std::lock_guard<CRecursiveLock> lock(GetHierarchyStructureLock());
    WalkTree(*this,
             [&](const std::shared_ptr<CHierarchyObject>& object)
             {
                 // The loop goes on after a match, so an object is passed to Add once for each
                 // listed type it matches. Empty entries in the list are skipped.
                 for (const std::shared_ptr<CClassTypeInfo>& type : types)
                 {
                     if (type && object->IsKindOf(type))
                         collection->Add(object);
                 }
             });
    return collection;
}

std::shared_ptr<CHierarchyObjectCollection>
CHierarchy::FindObjectsOfClassOf(const std::shared_ptr<CRttiClass>& object)
{
    if (!object)
        return std::make_shared<CHierarchyObjectCollection>();
    // An object without type info needs no test here, because FindObjectsOfType answers an empty
    // type with an empty collection.
    return FindObjectsOfType(object->GetTypeInfo());
}

// The earlier content of the vector is dropped, unlike in the Gather methods, which append. The
// shared pointers keep the listed objects alive after the walk.
void CHierarchy::GetAllObjects(std::vector<std::shared_ptr<CHierarchyObject>>& objects)
{
    objects.clear();
    WalkTree(*this, [&](const std::shared_ptr<CHierarchyObject>& object) { objects.push_back(object); });
}

// False means only that there is no root; true says nothing about whether any text was added.
bool CHierarchy::GatherFontTexts(std::vector<std::pair<std::string, std::string>>& collector)
{
    if (!HasRoot())
        return false;
    // The list is taken first so that the walk stays stable while objects add to the collector.
    std::vector<std::shared_ptr<CHierarchyObject>> objects;
    GetAllObjects(objects);
    for (const std::shared_ptr<CHierarchyObject>& object : objects)
        object->GatherFontTexts(collector);
    return true;
}

// Appends one line for each localized field whose text is no known key: object path, field name
// and value, parted by a semicolon and a tab. The two closing line breaks are written even when
// nothing is missing.
void CHierarchy::ReportMissingTexts(std::string& report)
{
    std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem;
    WalkTree(*this,
             [&](const std::shared_ptr<CHierarchyObject>& object)
             {
                 for (const std::shared_ptr<CClassField>& field : object->GetTypeInfo()->GetFields())
                 {
                     if (!field || field->GetEditorKind() != kEditorKindLocalized)
                         continue;
                     const std::string value = FieldText(*field, *object);
                     // An empty field is not a missing text. Without a locale system no key can be
                     // confirmed, so every value that is not empty is reported.
                     if (value.empty() || (locale && locale->HasKey(value)))
                         continue;
                     report += object->GetPath() + ";\t";
                     report += field->GetFullName();
                     report += ";\t" + value + "\n";
                 }
             });
    report += "\n\n";
}

// Offers the key to every widget in the tree and tells whether at least one took it; a widget that
// handles the key does not stop the walk.
bool CHierarchy::DispatchKey(int32_t key, bool down)
{
    bool handled = false;
    WalkTree(*this,
             [&](const std::shared_ptr<CHierarchyObject>& object)
             {
                 if (object->IsKindOf(CWidget::GetStaticTypeInfo()))
                     handled = KeyToWidget(static_cast<CWidget&>(*object), key, down) || handled;
             });
    return handled;
}

bool CHierarchy::DispatchChar(int32_t character)
{
    bool handled = false;
    WalkTree(*this,
             [&](const std::shared_ptr<CHierarchyObject>& object)
             {
                 if (object->IsKindOf(CWidget::GetStaticTypeInfo()))
                     handled = CharToWidget(static_cast<CWidget&>(*object), character) || handled;
             });
    return handled;
}

// Localized fields feed the texts and, through a script of the same name, the sounds; file name
// fields feed the sounds only. All three lists are appended to, and repeats stay in.
void CHierarchy::GatherSoundsAndTexts(std::vector<std::string>& soundFiles, std::vector<std::string>& texts,
                                      std::vector<std::string>& htmlLines)
{
    std::shared_ptr<ILocaleSystem> locale = SceneServices().m_LocaleSystem;
    WalkTree(*this,
             [&](const std::shared_ptr<CHierarchyObject>& object)
             {
                 for (const std::shared_ptr<CClassField>& field : object->GetTypeInfo()->GetFields())
                 {
                     if (!field)
                         continue;
                     const int32_t kind = field->GetEditorKind();
                     if (kind == kEditorKindLocalized)
                     {
                         const std::string value = FieldText(*field, *object);
                         if (!value.empty() && !(locale && locale->HasKey(value)))
                             htmlLines.push_back("<b>" + value + "</b> (" + object->GetPath() + ")</br>");
                         // Every localized value goes in, including empty ones and those just
                         // listed as missing.
                         texts.push_back(value);
                         // A text key can have a sound script of its own name: the value "intro"
                         // adds "intro.snd" and the files it names, if that script exists.
                         if (value.size() < kLongestSoundKey)
                         {
                             const std::string script = value + kSoundScriptExtension;
                             if (ContentFileExists(script))
                                 AddSoundScript(script, soundFiles);
                         }
                     }
                     else if (kind == kEditorKindFileName)
                     {
                         const std::string value = FieldText(*field, *object);
                         // The extension may stand anywhere in the value here, while
                         // AddSoundScript expands a file only when its name ends with it.
                         if (value.find(kSoundScriptExtension) != std::string::npos && ContentFileExists(value))
                             AddSoundScript(value, soundFiles);
                     }
                 }
             });
}

// The two lists run in parallel: entry i of one belongs to entry i of the other. Each name must
// therefore be pushed together with its texture.
void CHierarchy::GatherItemTextures(std::vector<std::string>& itemNames,
                                    std::vector<std::string>& textureNames)
{
    // A field the class does not have reads as empty, so the loops below treat it like one left
    // blank.
    auto read = [](const std::shared_ptr<CHierarchyObject>& object, const char* name)
    {
        std::shared_ptr<CClassField> field = object->GetTypeInfo()->FindFieldInGroup("", name);
        return field ? FieldText(*field, *object) : std::string();
    };
    auto objectsOf = [this](const char* className)
    {
        std::shared_ptr<CClassTypeInfo> type = FindTypeInfo(className);
        // The other arm is a vector by value, so the objects are copied out before the temporary
        // collection goes away. A class name that is not registered gives an empty list.
        return type ? FindObjectsOfType(type)->GetObjects()
                    : std::vector<std::shared_ptr<CHierarchyObject>>();
    };
    for (const std::shared_ptr<CHierarchyObject>& object : objectsOf("CHOItem"))
    {
        const std::string name = read(object, "HO Item name");
        const std::string texture = read(object, "Texture Name");
        if (!name.empty() && !texture.empty())
        {
            itemNames.push_back(name);
            textureNames.push_back(texture);
        }
    }
    for (const std::shared_ptr<CHierarchyObject>& object : objectsOf("CItem"))
    {
        const std::string first = read(object, "Item name");
        const std::string second = read(object, "Item name (multiple instances)");
        const std::string texture = read(object, "Texture Name");
        // Without a texture neither name could be paired, so the item is left out whole.
        if (texture.empty())
            continue;
        // Each name that is set gets its own entry with the same texture: names "key" and "keys"
        // with texture "k" give the pairs key/k and keys/k.
        for (const std::string& name : {first, second})
        {
            if (!name.empty())
            {
                itemNames.push_back(name);
                textureNames.push_back(texture);
            }
        }
    }
    for (const std::shared_ptr<CHierarchyObject>& object : objectsOf("CItemV2Def"))
    {
        const std::string name = read(object, "Item Name");
        const std::string texture = read(object, "Default Texture Name");
        if (!name.empty() && !texture.empty())
        {
            itemNames.push_back(name);
            textureNames.push_back(texture);
        }
    }
}
} // namespace Tovra
