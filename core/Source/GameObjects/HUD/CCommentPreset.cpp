/*
 * Keeps the project's comment styles in one table node and finds them by name from anywhere in the
 * game. A table puts itself in a weak static slot when it is initialised, and the static lookup
 * reads that slot, so a search before that, or after the table is destroyed, gives nothing. The
 * styles are the objects in the table's "Presets" list field.
 */
#include "core/Source/GameObjects/HUD/CCommentPreset.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCommentPreset, 0)
TV_RTTI_IMPLEMENT(CProject_CommentPresets, 0)

namespace
{
constexpr const char* kPresetsField = "Presets";

std::weak_ptr<CProject_CommentPresets>& RegisteredPresetTable()
{
    static std::weak_ptr<CProject_CommentPresets> table;
    return table;
}
} // namespace

bool CCommentPreset::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Preset Name", &CCommentPreset::m_PresetName));
    type->AddField(CreateField("", "Font Name", &CCommentPreset::m_FontName));
    type->AddField(CreateField("", "Font Color", &CCommentPreset::m_FontColor));
    return true;
}

void CProject_CommentPresets::Initialize(const std::shared_ptr<CHierarchy>& hierarchy)
{
    CHierarchyObject::Initialize(hierarchy);
    RegisteredPresetTable() = GetSelfAs<CProject_CommentPresets>();
}

void CProject_CommentPresets::Destroy()
{
    // Compared with this object because a table initialised later has taken the slot, and the
    // older one must not empty it.
    if (RegisteredPresetTable().lock().get() == this)
        RegisteredPresetTable().reset();
    CHierarchyObject::Destroy();
}

std::shared_ptr<CCommentPreset> CProject_CommentPresets::FindCommentPreset(const std::string& name)
{
    std::shared_ptr<CProject_CommentPresets> table = RegisteredPresetTable().lock();
    if (!table)
        return nullptr;
    std::shared_ptr<CClassField> field = table->GetTypeInfo()->FindFieldInGroup("", kPresetsField);
    std::shared_ptr<CHierarchyObjectCollection> presets = CollectListFieldObjects(table.get(), field.get());
    for (uint32_t i = 0; i < presets->GetCount(); ++i)
    {
        std::shared_ptr<CCommentPreset> preset = DynamicCast<CCommentPreset>(presets->GetAt(i));
        if (preset && preset->GetPresetName() == name)
            return preset;
    }
    return nullptr;
}

bool CProject_CommentPresets::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // No member stands behind this field: it is custom, and FindCommentPreset collects its objects
    // by looking the field up under the same name.
    type->AddField(SetFieldFlags(CreateField("", kPresetsField), kFieldCustom));
    return true;
}
} // namespace Tovra
