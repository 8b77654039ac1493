/*
 * Publishes a table of cursor-type entries as named fields and copies one entry at a time into a
 * cursor request. The fields share one class that reaches the table through the preset's Entry,
 * while requests are filled straight from the array. Loading, creation and destruction lead to a
 * single registration routine, which hands the cursor service a weak pointer to this object, or an
 * empty one to withdraw it.
 */
#include "core/Source/Cursor/CCursorPreset.h"

#include <cstring>
#include <string_view>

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
    CCursorPresetEntryField(std::string_view name, int32_t type, T SCursorPresetEntry::*member)
        : cClassSimpleFieldImpl<T, 0>("", name, 0), m_Type(type), m_Member(member)
    {
    }
    // Entry moves the entries' stamp on, so merely asking for the address counts as a change, even
    // if the caller only reads. The object must be a CCursorPreset, since the cast is unchecked;
    // null gives null.
    void* GetMemberAddress(const CRttiClass* object) const override
    {
        auto* preset = static_cast<CCursorPreset*>(const_cast<CRttiClass*>(object));
        return preset != nullptr ? &(preset->Entry(m_Type).*m_Member) : nullptr;
    }

private:
    int32_t m_Type;
    T SCursorPresetEntry::*m_Member;
};

// A field's name is copied when it is made: the cursor's name and the value's suffix are put together in a
// buffer on the stack, not in a string for each of the preset's 160 fields.
template <class T>
std::shared_ptr<CClassField> CreateCursorPresetField(std::string_view cursor, std::string_view suffix,
                                                     int32_t type, T SCursorPresetEntry::*member)
{
    char buffer[64];
    // Declared out here because the view may point into it: it has to live until the field is
    // made.
    std::string name;
    std::string_view joined;
    // The view carries its length, so no terminator is needed and exactly 64 characters still fit.
    // "Hand" with " HotSpot" takes 4 + 8 = 12.
    if (cursor.size() + suffix.size() <= sizeof(buffer))
    {
        std::memcpy(buffer, cursor.data(), cursor.size());
        std::memcpy(buffer + cursor.size(), suffix.data(), suffix.size());
        joined = std::string_view(buffer, cursor.size() + suffix.size());
    }
    else
    {
        name.append(cursor).append(suffix);
        joined = name;
    }
    return FieldDetail::MakeField<CCursorPresetEntryField<T>>(joined, type, member);
}
} // namespace

bool CCursorPreset::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Custom Preset", &CCursorPreset::m_CustomPreset)) |
        FieldDescription("When this value is set, the preset will be marked as custom.");
    for (int32_t cursor = 0; cursor < kCursorTypeCount; ++cursor)
    {
        const std::string& name = CursorTypeToString(cursor);
        type->AddField(CreateCursorPresetField(name, "", cursor, &SCursorPresetEntry::image)) |
            FieldFileFilter("Cur (*.cur)") | FieldDescription("");
        type->AddField(CreateCursorPresetField(name, " HotSpot", cursor, &SCursorPresetEntry::hotSpot));
        type->AddField(CreateCursorPresetField(name, " Hint Context Offset", cursor,
                                               &SCursorPresetEntry::hintContextOffset));
        type->AddField(
            CreateCursorPresetField(name, " HotSpot Type", cursor, &SCursorPresetEntry::hotSpotType)) |
            FieldFlags(64);
    }
    return true;
}

bool CCursorPreset::ApplyToCursor(SCursorInfo& request) const
{
    return ApplyTypeToCursor(StringToCursorType(request), request);
}

bool CCursorPreset::ApplyTypeToCursor(int32_t type, SCursorInfo& request) const
{
    // Unknown names arrive as 41, which is past the last type, 39, and leave the request
    // untouched.
    if (type < 0 || type >= kCursorTypeCount)
        return false;
    // Read directly, not through Entry, so that filling a request leaves the stamp alone.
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
    // Stays empty on withdrawal, and the empty pointer is what clears the registration.
    std::weak_ptr<CCursorPreset> self;
    if (!withdraw)
        self = GetSelfAs<CCursorPreset>();
    // A preset that was refused (a second one while the first lives) withdraws nothing: the registration
    // is the first one's.
    else if (auto* service = dynamic_cast<CCursor*>(cursor.get());
             service && service->GetPreset(m_CustomPreset).get() != this)
        return;
    // The flag chooses the slot both times, so it must be the same at withdrawal as at
    // registration.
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
    // While loading, registration is left to OnLoad.
    if (!loading)
        Register(false);
}

void CCursorPreset::Destroy()
{
    CHierarchyObject::Destroy();
    Register(true);
}
} // namespace Tovra
