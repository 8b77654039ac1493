#include "core/Source/Cursor/CCursorPreset.h"

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/Cursor/CCursor.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CCursorPreset, 0)

namespace
{
// One value of one preset entry: "Hand", "Hand HotSpot"... reach into the entry of their cursor type.
template <class T>
class CCursorPresetEntryField final : public cClassSimpleFieldImpl<T, 0>
{
public:
    CCursorPresetEntryField(const std::string& name, int32_t type, T SCursorPresetEntry::*member)
        : cClassSimpleFieldImpl<T, 0>("", name, 0), m_Type(type), m_Member(member)
    {
    }
    void* GetMemberAddress(const CRttiClass* object) const override
    {
        auto* preset = static_cast<CCursorPreset*>(const_cast<CRttiClass*>(object));
        return preset != nullptr ? &(preset->Entry(m_Type).*m_Member) : nullptr;
    }

private:
    int32_t m_Type;
    T SCursorPresetEntry::*m_Member;
};

template <class T>
std::shared_ptr<CClassField> CreateCursorPresetField(const std::string& name, int32_t type,
                                                     T SCursorPresetEntry::*member)
{
    auto field = std::make_shared<CCursorPresetEntryField<T>>(name, type, member);
    field->SetSelf(field);
    return field;
}
} // namespace

bool CCursorPreset::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Custom Preset", &CCursorPreset::m_CustomPreset)) |
        FieldDescription("When this value is set, the preset will be marked as custom.");
    for (int32_t cursor = 0; cursor < kCursorTypeCount; ++cursor)
    {
        const std::string& name = CursorTypeToString(cursor);
        type->AddField(CreateCursorPresetField(name, cursor, &SCursorPresetEntry::image)) |
            FieldFileFilter("Cur (*.cur)") | FieldDescription("");
        type->AddField(CreateCursorPresetField(name + " HotSpot", cursor, &SCursorPresetEntry::hotSpot));
        type->AddField(
            CreateCursorPresetField(name + " Hint Context Offset", cursor, &SCursorPresetEntry::hintContextOffset));
        type->AddField(CreateCursorPresetField(name + " HotSpot Type", cursor, &SCursorPresetEntry::hotSpotType)) |
            FieldFlags(64);
    }
    return true;
}

bool CCursorPreset::ApplyToCursor(SCursorInfo& request) const
{
    const int32_t type = StringToCursorType(request);
    if (type == kUnknownCursorType)
        return false;
    const SCursorPresetEntry& entry = m_Entries[static_cast<size_t>(type)];
    request.image = entry.image;
    request.hotSpot = entry.hotSpot;
    request.hotSpotType = entry.hotSpotType;
    request.hintContextOffset = entry.hintContextOffset;
    return true;
}

void CCursorPreset::Register(bool withdraw)
{
    std::shared_ptr<ICursor> cursor = SceneServices().m_Cursor;
    if (!cursor)
        return;
    std::weak_ptr<CCursorPreset> self;
    if (!withdraw)
        self = GetSelfAs<CCursorPreset>();
    // A preset that was refused (a second one while the first lives) withdraws nothing: the registration
    // is the first one's.
    else if (auto* service = dynamic_cast<CCursor*>(cursor.get());
             service && service->GetPreset(m_CustomPreset).get() != this)
        return;
    if (m_CustomPreset)
        cursor->SetCustomCursorPreset(self);
    else
        cursor->SetCursorPreset(self);
}

void CCursorPreset::OnLoad()
{
    CHierarchyObject::OnLoad();
    Register(false);
}

void CCursorPreset::OnCreate(bool loading)
{
    CHierarchyObject::OnCreate(loading);
    if (!loading)
        Register(false);
}

void CCursorPreset::Destroy()
{
    CHierarchyObject::Destroy();
    Register(true);
}
} // namespace Tovra
