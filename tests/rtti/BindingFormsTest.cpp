// Every value type, vector element type and function signature form that the game classes declare, on test
// classes of their own.

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CollectDescendants.h"
#include "Include/RTTI/FunctionDefImpl.h"
#include "Include/RTTI/RttiMacros.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"
#include "core/Source/RTTI/CGameLoader.h"
#include "core/Source/RTTI/CGameSaver.h"
#include "core/Source/RTTI/CObjectRegistry.h"
#include "core/Source/XMLParser/CXMLNodeEx.h"
#include "platform/Source/IO/MemoryStream.h"
#include "platform/Source/IO/StreamReader.h"
#include "platform/Source/IO/StreamWriter.h"
#include "tests/rtti/RttiTestSupport.h"

namespace Tovra::RttiTest
{
// Stands at the far end of the references and shared pointers under test. It registers no members,
// so the tests that use it depend on its class identity alone.
class CFormsTarget : public CRttiClass
{
    TV_RTTI_CLASS(CFormsTarget, CRttiClass)
};

// A sibling of CFormsTarget with no inheritance between them, used where a cast, a typed reference
// or a caller must turn an object down because of its class.
class CFormsOther : public CRttiClass
{
    TV_RTTI_CLASS(CFormsOther, CRttiClass)
};

// A class no holder is ever filled for: fields referring to it cannot resolve.
class CFormsUnregistered : public CRttiClass
{
public:
    // Both accessors answer null, which is how resolving code learns that the class has no type
    // record. Casts to it, fields that refer to it and functions that mention it are expected to
    // fail without a crash.
    static std::shared_ptr<CClassTypeInfo> GetStaticTypeInfo() { return {}; }
    static CClassTypeInfo* GetStaticTypeInfoPtr() { return nullptr; }
    void Poke() {}
};

// A plain record with no type info of its own. The holder reaches it through a pointer, and the
// fields registered for it name a member of the holder and then a member of the record.
struct SFormsRect
{
    vec2 m_TopLeft;
    vec2 m_BottomRight;
};

// Carries a member for the value and vector forms under test, so one object can be filled, saved,
// loaded and compared as a whole. A new member also needs a line in RegisterMembers, and in Fill
// and ExpectSameValues if the round trips are to cover it.
class CFormsHolder : public CRttiClass
{
    TV_RTTI_CLASS(CFormsHolder, CRttiClass)
public:
    // XML loading stamps this word into the references it reads, as the test that sets it to 6 and
    // loads a null reference shows.
    uint32_t GetPropertyInstanceTag() const override { return m_InstanceTag; }

    bool m_Bool = false;
    int32_t m_Int = 5;
    uint32_t m_UInt = 0;
    float m_Float = 0.0f;
    std::string m_String;
    vec2 m_Vec2;
    vec3 m_Vec3;
    color m_Color;
    quaternion m_Quat;
    reference_ptr<CFormsTarget> m_Ref;
    unsigned int m_Bits = 0;
    // Not owned, and null unless a test points it at m_RectStorage below. While it is null the two
    // "Visible rect" fields have no value address, though they stay registered.
    SFormsRect* m_pRect = nullptr;
    std::vector<char> m_Chars;
    std::vector<int32_t> m_Ints;
    std::vector<uint32_t> m_UInts;
    std::vector<float> m_Floats;
    std::vector<std::string> m_Strings;
    std::vector<NILO_GUID> m_Guids;
    std::vector<vec2> m_Points;
    std::vector<color> m_Colors;
    std::vector<reference_ptr<CFormsTarget>> m_Refs;
    reference_ptr<CFormsUnregistered> m_Lost;

    uint32_t m_InstanceTag = 0;
    SFormsRect m_RectStorage;
};

// Methods of every signature form the game classes register; each call is written to the log.
class CFormsCallee : public CRttiClass
{
    TV_RTTI_CLASS(CFormsCallee, CRttiClass)
public:
    void Plain() { m_Log += "Plain;"; }
    void WithInfo(const SEventCallInfo& info) { m_Log += info.m_Sender ? "Info(sender);" : "Info();"; }
    void Flag(bool on) { m_Log += on ? "Flag(1);" : "Flag(0);"; }
    void TakeItem(std::shared_ptr<CFormsTarget> item) { m_Log += item ? "TakeItem(item);" : "TakeItem();"; }
    void Text(const std::string& text) { m_Log += "Text(" + text + ");"; }
    void InfoDrag(const SEventCallInfo&, SDragGestureEventInfo* drag)
    {
        m_Log += drag ? "InfoDrag(p);" : "x";
    }
    bool Query() { return m_Answer; }
    void Point(vec2 at) { m_Log += "Point(" + Vec2ToString(at) + ");"; }
    void Drag(SDragGestureEventInfo* drag) { m_Log += drag ? "Drag(p);" : "Drag();"; }
    // A null item still logs "Insert;" and answers false, so a call with nothing in it can be told
    // from a call that did not happen.
    bool Insert(std::shared_ptr<CFormsTarget> item)
    {
        m_Log += "Insert;";
        return item != nullptr;
    }
    float Progress() const { return 0.75f; }
    void DragWidget(SDragGestureEventInfo*, std::shared_ptr<CFormsHolder> widget)
    {
        m_Log += widget ? "DragWidget(w);" : "DragWidget();";
    }
    void InfoGrab(const SEventCallInfo&, SGrabGestureEventInfo* grab)
    {
        m_Log += grab ? "InfoGrab(p);" : "x";
    }
    void Chars(const char* text) { m_Log += std::string("Chars(") + text + ");"; }
    // Lies above the int32 maximum of 2147483647. Text results write unsigned numbers through the
    // signed form, so it reads 4000000000 - 4294967296 = -294967296.
    unsigned int Count() { return 4000000000u; }
    void PointRef(const vec2& at) { m_Log += "PointRef(" + Vec2ToString(at) + ");"; }
    void Number(float value) { m_Log += "Number(" + FloatToString(value) + ");"; }
    void Tint(const color& value) { m_Log += "Tint(" + ColorToString(value) + ");"; }
    // Returned by reference: a handle must pass back the address of the member itself, and the
    // signature text marks the form with flag 4.
    vec2& Position() { return m_Position; }
    float Width() { return m_Width; }
    const color& GetColor() { return m_Color; }
    const matrix4& GetTransformation() { return m_Matrix; }
    bool IsActive() const { return m_Answer; }
    // The call information leads the list but is not counted as an argument: GetArgCount() gives 1
    // for this method, and a handle for a method of this kind leaves it out of its signature.
    void InfoFlag(const SEventCallInfo& info, bool on)
    {
        m_Log += std::string("InfoFlag(") + (on ? "1" : "0") + (info.m_Sender ? ",sender);" : ");");
    }
    void SetEnabled(bool on) { Flag(on); }

    std::string m_Log;
    bool m_Answer = true;
    float m_Width = 2.5f;
    vec2 m_Position{3.0f, 4.0f};
    color m_Color{0.5f, 0.25f, 1.0f, 1.0f};
    // Value-initialised, and the text test expects this to read as the identity, with ones at
    // indexes 0, 5, 10 and 15.
    matrix4 m_Matrix{};
};

// Derives from CHierarchyObject because the tree walk needs parents and children, and the creation
// test reads back the name it passed in.
class CFormsLabel : public CHierarchyObject
{
    TV_RTTI_CLASS(CFormsLabel, CHierarchyObject)
};

namespace
{
// Free functions have no object to log to, so they share this string. It is not locked and carries
// over between calls; a test clears it before the call it wants to check.
std::string s_FreeLog;
void FreeChars(const char* a)
{
    s_FreeLog += std::string("c(") + a + ")";
}
void FreePlain()
{
    s_FreeLog += "p";
}
void FreePoint(const vec2& at)
{
    s_FreeLog += "v(" + Vec2ToString(at) + ")";
}
void FreeInt(int value)
{
    s_FreeLog += "i(" + IntToString(value) + ")";
}
void FreeTwo(const char* a, const char* b)
{
    s_FreeLog += std::string("2(") + a + "," + b + ")";
}
void FreeThree(const char* a, const char* b, const char* c)
{
    s_FreeLog += std::string("3(") + a + "," + b + "," + c + ")";
}
void FreeFloat(float value)
{
    s_FreeLog += "f(" + FloatToString(value) + ")";
}
void FreeBool(bool value)
{
    s_FreeLog += value ? "b(1)" : "b(0)";
}
void FreeString(const std::string& text)
{
    s_FreeLog += "s(" + text + ")";
}
void FreeUInt(unsigned int value)
{
    s_FreeLog += "u(" + IntToString(static_cast<int32_t>(value)) + ")";
}
} // namespace

TV_RTTI_IMPLEMENT(CFormsTarget, 0)
bool CFormsTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

TV_RTTI_IMPLEMENT(CFormsOther, 0)
bool CFormsOther::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Same name and signature as the callee's, on an unrelated class.
    type->AddFunction(CreateFunctionDef("Plain", &CFormsCallee::Plain));
    return true;
}

TV_RTTI_IMPLEMENT(CFormsLabel, 0)
bool CFormsLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

TV_RTTI_IMPLEMENT(CFormsHolder, 0)
bool CFormsHolder::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // An empty first argument leaves the bare name, here "Bool"; with a group the lookup name is
    // joined by a dot, as in "Visible rect.Top left".
    type->AddField(CreateField("", "Bool", &CFormsHolder::m_Bool));
    type->AddField(CreateField("", "Int", &CFormsHolder::m_Int));
    type->AddField(CreateField("", "UInt", &CFormsHolder::m_UInt));
    type->AddField(CreateField("", "Float", &CFormsHolder::m_Float));
    type->AddField(CreateField("", "String", &CFormsHolder::m_String));
    type->AddField(CreateField("", "Vec2", &CFormsHolder::m_Vec2));
    type->AddField(CreateField("", "Vec3", &CFormsHolder::m_Vec3));
    type->AddField(CreateField("", "Color", &CFormsHolder::m_Color));
    type->AddField(CreateField("", "Quat", &CFormsHolder::m_Quat));
    type->AddField(CreateField("", "Ref", &CFormsHolder::m_Ref));
    type->AddField(CreateFlagField("", "Bit", &CFormsHolder::m_Bits, 0x4));
    // Two steps lead to the value: the pointer inside the holder, then the member inside the
    // record. The pointer is read at access time, so the same field follows whatever record the
    // holder points to at that moment.
    type->AddField(
        CreateIndirectField("Visible rect", "Top left", &CFormsHolder::m_pRect, &SFormsRect::m_TopLeft));
    type->AddField(CreateIndirectField("Visible rect", "Bottom right", &CFormsHolder::m_pRect,
                                       &SFormsRect::m_BottomRight));
    type->AddField(CreateVectorField("", "Chars", &CFormsHolder::m_Chars));
    type->AddField(CreateVectorField("", "Ints", &CFormsHolder::m_Ints));
    type->AddField(CreateVectorField("", "UInts", &CFormsHolder::m_UInts));
    type->AddField(CreateVectorField("", "Floats", &CFormsHolder::m_Floats));
    type->AddField(CreateVectorField("", "Strings", &CFormsHolder::m_Strings));
    type->AddField(CreateVectorField("", "Guids", &CFormsHolder::m_Guids));
    type->AddField(CreateVectorField("", "Points", &CFormsHolder::m_Points));
    type->AddField(CreateVectorField("", "Colors", &CFormsHolder::m_Colors));
    type->AddField(CreateVectorField("", "Refs", &CFormsHolder::m_Refs));
    // AddField turns this one down because the class it refers to has no type record. Its answer
    // is not looked at here, so the method still returns true and the other fields remain usable.
    type->AddField(CreateField("", "Lost", &CFormsHolder::m_Lost));
    return true;
}

TV_RTTI_IMPLEMENT(CFormsCallee, 0)
bool CFormsCallee::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    // Marks a function as open to CallWithStrings. Insert below is left without it, which gives
    // the tests a function that handles can call and texts cannot.
    constexpr uint32_t kText = kFunctionTextCallable;
    type->AddFunction(CreateFunctionDef("Plain", &CFormsCallee::Plain, kText));
    type->AddFunction(CreateFunctionDef("WithInfo", &CFormsCallee::WithInfo, kText));
    type->AddFunction(CreateFunctionDef("Flag", &CFormsCallee::Flag, kText));
    type->AddFunction(CreateFunctionDef("SetEnabled", &CFormsCallee::SetEnabled, kText));
    type->AddFunction(CreateFunctionDef("TakeItem", &CFormsCallee::TakeItem, kText));
    type->AddFunction(CreateFunctionDef("Text", &CFormsCallee::Text, kText));
    type->AddFunction(CreateFunctionDef("InfoDrag", &CFormsCallee::InfoDrag, kText));
    type->AddFunction(CreateFunctionDef("Query", &CFormsCallee::Query, kText));
    type->AddFunction(CreateFunctionDef("Point", &CFormsCallee::Point, kText));
    type->AddFunction(CreateFunctionDef("Drag", &CFormsCallee::Drag, kText));
    type->AddFunction(CreateFunctionDef("Insert", &CFormsCallee::Insert));
    type->AddFunction(CreateFunctionDef("Progress", &CFormsCallee::Progress, kText));
    type->AddFunction(CreateFunctionDef("DragWidget", &CFormsCallee::DragWidget, kText));
    type->AddFunction(CreateFunctionDef("InfoGrab", &CFormsCallee::InfoGrab, kText));
    type->AddFunction(CreateFunctionDef("Chars", &CFormsCallee::Chars, kText));
    type->AddFunction(CreateFunctionDef("Count", &CFormsCallee::Count, kText));
    type->AddFunction(CreateFunctionDef("PointRef", &CFormsCallee::PointRef, kText));
    type->AddFunction(CreateFunctionDef("Number", &CFormsCallee::Number, kText));
    type->AddFunction(CreateFunctionDef("Tint", &CFormsCallee::Tint, kText));
    type->AddFunction(CreateFunctionDef("Position", &CFormsCallee::Position, kText));
    type->AddFunction(CreateFunctionDef("Width", &CFormsCallee::Width, kText));
    type->AddFunction(CreateFunctionDef("GetColor", &CFormsCallee::GetColor, kText));
    type->AddFunction(CreateFunctionDef("GetTransformation", &CFormsCallee::GetTransformation, kText));
    type->AddFunction(CreateFunctionDef("IsActive", &CFormsCallee::IsActive, kText));
    type->AddFunction(CreateFunctionDef("InfoFlag", &CFormsCallee::InfoFlag, kText));
    // Free functions are found by name in the class they are added to, like its methods, but they
    // report IsStatic and are called without an object.
    type->AddFunction(CreateFunctionDef("FreeChars", &FreeChars, kText));
    type->AddFunction(CreateFunctionDef("FreePlain", &FreePlain, kText));
    type->AddFunction(CreateFunctionDef("FreePoint", &FreePoint, kText));
    type->AddFunction(CreateFunctionDef("FreeInt", &FreeInt, kText));
    type->AddFunction(CreateFunctionDef("FreeTwo", &FreeTwo, kText));
    type->AddFunction(CreateFunctionDef("FreeThree", &FreeThree, kText));
    type->AddFunction(CreateFunctionDef("FreeFloat", &FreeFloat, kText));
    type->AddFunction(CreateFunctionDef("FreeBool", &FreeBool, kText));
    type->AddFunction(CreateFunctionDef("FreeString", &FreeString, kText));
    type->AddFunction(CreateFunctionDef("FreeUInt", &FreeUInt, kText));
    return true;
}

namespace
{
// CreateInstance returns the base pointer; the static cast holds because T's own type record made
// the object. Registration lets references find it by identifier. The registry does not keep it
// alive, so the caller must hold the returned pointer. The default identifier is computed afresh
// for each call.
template <class T>
std::shared_ptr<T> Make(const std::string& name, const NILO_GUID& guid = NewNiloGuid())
{
    auto object = std::static_pointer_cast<T>(T::GetStaticTypeInfo()->CreateInstance(guid, name));
    CObjectRegistry::Get().RegisterObject(object);
    return object;
}

// The expectation reports the name and lets the test run on, so a null pointer can come back; the
// loop that reads and writes the field forms asserts on it before use.
std::shared_ptr<CClassField> HolderField(const char* name)
{
    auto field = CFormsHolder::GetStaticTypeInfo()->FindField(name);
    EXPECT_TRUE(field) << name;
    return field;
}

std::shared_ptr<CFunctionDef> CalleeFunction(const char* name)
{
    auto function = CFormsCallee::GetStaticTypeInfo()->FindFunction(name, nullptr);
    EXPECT_TRUE(function) << name;
    return function;
}

// Builds readable identifiers: Guid(5, 6) parses "5:2:3:4:5:6:7:8:9:10:11" and then sets Instance
// to 6. The word has to be set apart because the eleven-part text has no place for it, so
// identifiers that differ in it alone print the same.
NILO_GUID Guid(uint32_t a, uint32_t instance = 0)
{
    NILO_GUID guid = ParseGuid((IntToString(static_cast<int32_t>(a)) + ":2:3:4:5:6:7:8:9:10:11").c_str());
    guid.Instance = instance;
    return guid;
}

// Works on its own copy, so clearing the word does not touch the caller's identifier. Without the
// clearing, a null reference stamped with a word such as 6 would not compare equal to kNullGuid.
bool GuidPartIsZero(NILO_GUID guid)
{
    guid.Instance = 0;
    return guid == kNullGuid;
}

// Order matters: the saver is given its writer first, then the object is saved, and Finish() is
// called before the bytes are read. The string is a copy, so it outlives the stream.
std::string SaveBinary(CRttiClass& object)
{
    auto stream = MemoryStream::Create();
    CGameSaver saver;
    EXPECT_TRUE(saver.InitSaver(StreamWriter::Create(stream, false)));
    EXPECT_TRUE(object.Save(saver));
    EXPECT_TRUE(saver.Finish());
    return std::string(reinterpret_cast<const char*>(stream->GetData()), stream->GetSize());
}

// The && chain stops at the first failure: if InitLoader refuses the reader, the object is not
// touched. HasFailed() is asked last, so trouble noted by the loader counts even where Load()
// answered true. After a false answer the object may be partly filled.
bool LoadBinary(const std::string& bytes, CRttiClass& object)
{
    CGameLoader loader;
    auto reader = StreamReader::Create(
        MemoryStream::CreateFromData(bytes.data(), static_cast<uint32_t>(bytes.size()), false, true), true);
    return loader.InitLoader(reader) && object.Load(loader, nullptr) && !loader.HasFailed();
}

// Picks values that expose a wrong conversion: 0xFFFFFFFF and 0x80000000 do not fit a signed int,
// -7 and -3 need their sign, and "b c" holds a space. The rotation and the record pointer are left
// alone, and the comparison helper does not look at them.
void Fill(CFormsHolder& holder, const std::shared_ptr<CFormsTarget>& target)
{
    holder.m_Bool = true;
    holder.m_Int = -7;
    holder.m_UInt = 0xFFFFFFFFu;
    holder.m_Float = 0.125f;
    holder.m_String = "text";
    holder.m_Vec2 = {1.5f, -2.0f};
    holder.m_Vec3 = {1.0f, 2.0f, 3.0f};
    holder.m_Color = {1.0f, 0.0f, 0.2f, 0.6f};
    holder.m_Ref.Set(target);
    holder.m_Bits = 0x4;
    holder.m_Chars = {'a', -3};
    holder.m_Ints = {1, -2, 3};
    holder.m_UInts = {7, 0x80000000u};
    holder.m_Floats = {0.5f};
    holder.m_Strings = {"a", "b c"};
    holder.m_Guids = {Guid(9)};
    holder.m_Points = {{1.0f, 2.0f}, {3.0f, 4.0f}};
    holder.m_Colors = {{0.0f, 1.0f, 0.0f, 1.0f}};
    holder.m_Refs.emplace_back(target);
}

// The character vector is optional because XML does not bring it back. m_Bits is left to the
// callers, whose expectations differ: 0x4 after XML and 0 after the object stream. References are
// compared by identifier and so need not resolve here.
void ExpectSameValues(const CFormsHolder& a, const CFormsHolder& b, bool withChars)
{
    EXPECT_EQ(a.m_Bool, b.m_Bool);
    EXPECT_EQ(a.m_Int, b.m_Int);
    EXPECT_EQ(a.m_UInt, b.m_UInt);
    EXPECT_EQ(a.m_Float, b.m_Float);
    EXPECT_EQ(a.m_String, b.m_String);
    EXPECT_EQ(a.m_Vec2, b.m_Vec2);
    EXPECT_EQ(a.m_Vec3, b.m_Vec3);
    EXPECT_EQ(ColorToString(a.m_Color), ColorToString(b.m_Color));
    EXPECT_EQ(a.m_Ref.GetId(), b.m_Ref.GetId());
    if (withChars)
    {
        EXPECT_EQ(a.m_Chars, b.m_Chars);
    }
    EXPECT_EQ(a.m_Ints, b.m_Ints);
    EXPECT_EQ(a.m_UInts, b.m_UInts);
    EXPECT_EQ(a.m_Floats, b.m_Floats);
    EXPECT_EQ(a.m_Strings, b.m_Strings);
    EXPECT_EQ(a.m_Guids, b.m_Guids);
    EXPECT_EQ(a.m_Points, b.m_Points);
    // An ASSERT in a helper returns from the helper alone, here before m_Refs[0] is reached on
    // vectors of different length. Fill() gives one reference, so index 0 exists when the sizes
    // agree.
    ASSERT_EQ(a.m_Colors.size(), b.m_Colors.size());
    ASSERT_EQ(a.m_Refs.size(), b.m_Refs.size());
    EXPECT_EQ(a.m_Refs[0].GetId(), b.m_Refs[0].GetId());
}
} // namespace

// ---------------------------------------------------------------- static type identity and casts

TEST(BindingForms, CastsFollowTheClassTree)
{
    auto target = Make<CFormsTarget>("t");
    std::shared_ptr<CRttiClass> any = target;
    const long before = target.use_count();
    std::shared_ptr<CFormsTarget> same = DynamicCast<CFormsTarget>(any);
    EXPECT_EQ(same.get(), target.get());
    EXPECT_EQ(target.use_count(), before + 1);
    EXPECT_FALSE(DynamicCast<CFormsOther>(any));
    EXPECT_TRUE(DynamicCast<CRttiClass>(any));
    EXPECT_FALSE(DynamicCast<CFormsTarget>(std::shared_ptr<CRttiClass>()));
    // The holder of a class that never registered answers as for another class.
    EXPECT_FALSE(DynamicCast<CFormsUnregistered>(any));
    EXPECT_EQ(CFormsTarget::GetClassTypeInfo().get(), CFormsTarget::GetStaticTypeInfo().get());
}

TEST(BindingForms, TypedReferencesLockOnlyObjectsOfTheirClass)
{
    auto target = Make<CFormsTarget>("t");
    auto other = Make<CFormsOther>("o");
    // Building from an identifier checks nothing: wrong accepts the other class's identifier and
    // turns the object down at lock() instead.
    reference_ptr<CFormsTarget> good(target->GetGuid());
    reference_ptr<CFormsTarget> wrong(other->GetGuid());
    EXPECT_EQ(good.lock(), target);
    EXPECT_FALSE(wrong.lock());
    // The base keeps what it found: the next lock needs no lookup.
    EXPECT_TRUE(wrong.HasCachedObject());
    EXPECT_FALSE(reference_ptr<CFormsTarget>().lock());

    // Converting a reference resolves it as the new class.
    reference_ptr<CRttiClass> generic(other->GetGuid());
    // Unlike construction from a bare identifier, conversion from a reference to another class
    // looks the object up at once, and a mismatch leaves an empty reference.
    EXPECT_TRUE(reference_ptr<CFormsTarget>(generic).IsEmpty());
    reference_ptr<CRttiClass> toTarget(target->GetGuid());
    EXPECT_EQ(reference_ptr<CFormsTarget>(toTarget).GetId(), target->GetGuid());
    EXPECT_EQ(reference_ptr<CFormsTarget>(target).lock(), target);
    EXPECT_TRUE(reference_ptr<CFormsTarget>(std::shared_ptr<CFormsTarget>()).IsEmpty());
}

// A peek answers what lock() would, without a hold: the cached target while it lives, then whatever the
// identifier finds, never an object the reference was given before its identifier changed.
TEST(BindingForms, PeeksAnswerAsLocksWithoutHoldingTheTarget)
{
    auto target = Make<CFormsTarget>("t");
    auto other = Make<CFormsOther>("o");
    reference_ptr<CFormsTarget> good(target);
    // Taken after the reference was made, so a peek that took a lasting hold would show as a
    // difference.
    const long held = target.use_count();
    EXPECT_EQ(good.peek(), target.get());
    EXPECT_EQ(target.use_count(), held);
    EXPECT_EQ(reference_ptr<CFormsTarget>(other->GetGuid()).peek(), nullptr) << "another class";
    EXPECT_EQ(reference_ptr<CFormsTarget>().peek(), nullptr);

    auto second = Make<CFormsTarget>("t2");
    // The first target is still alive and cached here. SetId() has to drop it, or peek() would go
    // on answering with target though the identifier names second.
    good.SetId(second->GetGuid());
    EXPECT_EQ(good.peek(), second.get()) << "the identifier's object, not the one cached before";
    good.SetId(other->GetGuid());
    EXPECT_EQ(good.peek(), nullptr);
    good.SetId(second->GetGuid());
    ASSERT_EQ(good.peek(), second.get());
    // This is the last hold, so the object dies without being unregistered first. The identifier
    // is unchanged, but the lookup must not hand back the dead object.
    second.reset();
    EXPECT_EQ(good.peek(), nullptr) << "a target that is gone";
    EXPECT_FALSE(good.lock());
}

// A typed peek checks its target's class once, and that answer never outlives the target it was given for:
// not into a reference of another class made from it, nor to an object of another class that takes the
// identifier (and, as the allocator tends to, the address) of one checked before.
TEST(BindingForms, PeeksCheckTheClassOfEachTargetTheyAreGiven)
{
    const NILO_GUID guid = NewNiloGuid();
    auto target = Make<CFormsTarget>("t", guid);
    reference_ptr<CFormsTarget> typed(guid);
    ASSERT_EQ(typed.peek(), target.get());
    ASSERT_EQ(typed.peek(), target.get()) << "asked again";

    // Casting to the base hides which class the source was checked for. The remembered answer must
    // not travel with the copy, or copied would hand out a CFormsTarget as a CFormsOther.
    reference_ptr<CFormsOther> copied(static_cast<const base_reference_ptr&>(typed));
    EXPECT_EQ(copied.peek(), nullptr) << "a copy as another class";
    reference_ptr<CFormsOther> assigned;
    static_cast<base_reference_ptr&>(assigned) = typed;
    EXPECT_EQ(assigned.peek(), nullptr) << "assigned as another class";
    reference_ptr<CFormsOther> moved(std::move(static_cast<base_reference_ptr&>(copied)));
    EXPECT_EQ(moved.peek(), nullptr) << "moved as another class";
    EXPECT_EQ(typed.peek(), target.get()) << "the source keeps its own answer";

    // Kept for its address alone; it is compared after the object is gone and not dereferenced.
    const CRttiClass* before = target.get();
    // Unregistering comes first so that the replacement can take the same identifier. The
    // allocator may give it the same address too, so neither the identifier nor the address would
    // tell typed that its target changed.
    CObjectRegistry::Get().UnregisterObject(target.get());
    target.reset();
    auto replacement = Make<CFormsOther>("t", guid);
    EXPECT_EQ(typed.peek(), nullptr) << "the identifier's object is of another class now"
                                     << (replacement.get() == before ? " (at the old address)" : "");
    EXPECT_FALSE(typed.lock());
    reference_ptr<CFormsOther> asOther(guid);
    EXPECT_EQ(asOther.peek(), replacement.get());
}

TEST(BindingForms, CollectDescendantsWalksParentsBeforeChildren)
{
    // root (label) -> A (plain) -> A1 (label); root -> B (label)
    auto root = Make<CFormsLabel>("root");
    auto a = Make<CHierarchyObject>("A");
    auto a1 = Make<CFormsLabel>("A1");
    auto b = Make<CFormsLabel>("B");
    // A is not a label, yet A1 below it must be found: the walk filters what it collects, not
    // where it goes. A1 comes before B in the result because A's branch is finished before the
    // next child of root.
    root->AddChild(a.get());
    a->AddChild(a1.get());
    root->AddChild(b.get());
    std::vector<std::shared_ptr<CFormsLabel>> labels;
    CollectDescendants<CFormsLabel>(root.get(), labels);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0], root);
    EXPECT_EQ(labels[1], a1);
    EXPECT_EQ(labels[2], b);
    // Only appended to.
    CollectDescendants<CFormsLabel>(a, labels);
    EXPECT_EQ(labels.size(), 4u);
    std::vector<std::shared_ptr<CHierarchyObject>> all;
    CollectDescendants<CHierarchyObject>(root, all);
    EXPECT_EQ(all.size(), 4u);
    a->RemChildObject(a1.get());
    root->RemChildObject(a.get());
    root->RemChildObject(b.get());
}

TEST(BindingForms, SlotsTakeTheFormBitsAndTheUnderlyingRecord)
{
    // The member order carries the test: m_Slot is initialised before m_Resolved, whose
    // initialiser calls ResolveTypeInfo on that very slot. With the order reversed, the slot would
    // be written before its own initialisation and the result wiped.
    struct SCase
    {
        STypeSlot m_Slot;
        bool m_Resolved;
        uint32_t m_Flags;
        std::shared_ptr<CTypeInfo> m_Type;
    };
    auto item = CFormsTarget::GetClassTypeInfo();
    // The array is used inside its own initialiser, which works because elements are initialised
    // in order. Each row must name its own index, so inserting a row means renumbering those after
    // it. Flags add up by form: const std::string& is 0x4 + 0x2 = 0x6, const char* is 0x10 + 0x2 =
    // 0x12, and a vector of references is 0x100 + 0x80 = 0x180. The type is that of the underlying
    // value, so const char* gives the char record.
    SCase cases[] = {
        {{}, ResolveTypeInfo<vec3>(cases[0].m_Slot), 0x0, g_TypeInfoVec3},
        {{}, ResolveTypeInfo<std::shared_ptr<CFormsTarget>>(cases[1].m_Slot), 0x20, item},
        {{}, ResolveTypeInfo<reference_ptr<CFormsTarget>>(cases[2].m_Slot), 0x80, item},
        {{}, ResolveTypeInfo<std::vector<reference_ptr<CFormsTarget>>>(cases[3].m_Slot), 0x180, item},
        {{}, ResolveTypeInfo<std::vector<int32_t>>(cases[4].m_Slot), 0x100, g_TypeInfoInt32},
        {{}, ResolveTypeInfo<const char*>(cases[5].m_Slot), 0x12, g_TypeInfoChar},
        {{}, ResolveTypeInfo<const std::string&>(cases[6].m_Slot), 0x6, g_TypeInfoString},
        {{}, ResolveTypeInfo<vec2&>(cases[7].m_Slot), 0x4, g_TypeInfoVec2},
        {{}, ResolveTypeInfo<SDragGestureEventInfo*>(cases[8].m_Slot), 0x10, g_TypeInfoSDragGestureEventInfo},
    };
    for (SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Flags);
        EXPECT_TRUE(c.m_Resolved);
        EXPECT_EQ(c.m_Slot.m_Flags, c.m_Flags);
        EXPECT_EQ(c.m_Slot.m_Type.lock(), c.m_Type);
        // Resolving again resets the word rather than accumulating it.
        c.m_Slot.m_Flags |= 0x400;
        EXPECT_TRUE(ResolveTypeInfo<vec3>(c.m_Slot));
        EXPECT_EQ(c.m_Slot.m_Flags, 0u);
    }
    STypeSlot slot;
    std::shared_ptr<CTypeInfo> out;
    GetTypeInfo<std::shared_ptr<CFormsTarget>>(out, slot);
    EXPECT_EQ(out, item);
    EXPECT_EQ(slot.m_Flags, 0x20u);
}

// ---------------------------------------------------------------- registration glue

TEST(BindingForms, GlueCreatesByNameAndCountsLiveInstances)
{
    std::shared_ptr<CClassTypeInfo> type = FindTypeInfo("CFormsTarget");
    ASSERT_TRUE(type);
    // Earlier tests may have made instances of the class, so the counts are compared with these
    // starting values. Inside the scope both rise by one; on leaving it the live count falls back
    // and the total stays.
    const uint32_t live = type->GetLiveInstances();
    const uint32_t total = type->GetTotalInstances();
    const NILO_GUID guid = Guid(77, 3);
    {
        std::shared_ptr<CRttiClass> object = type->CreateInstance(guid, "named");
        ASSERT_TRUE(object);
        EXPECT_TRUE(object->IsExactly(type.get()));
        EXPECT_EQ(object->GetGuid(), guid);
        EXPECT_EQ(object->GetSelf(), object);
        EXPECT_EQ(type->GetLiveInstances(), live + 1);
        EXPECT_EQ(type->GetTotalInstances(), total + 1);
    }
    EXPECT_EQ(type->GetLiveInstances(), live);
    EXPECT_EQ(type->GetTotalInstances(), total + 1);

    // The name goes through SetName, an empty one too.
    std::shared_ptr<CRttiClass> label = FindTypeInfo("CFormsLabel")->CreateInstance(guid, "");
    EXPECT_EQ(label->GetName(), "");
    std::shared_ptr<CRttiClass> named = FindTypeInfo("CFormsLabel")->CreateInstance(guid, "Label");
    EXPECT_EQ(named->GetName(), "Label");
    EXPECT_EQ(FindTypeInfo("CFormsLabel")->GetBaseType().get(), CHierarchyObject::GetStaticTypeInfo().get());
}

// ---------------------------------------------------------------- held values and variants

TEST(BindingForms, HeldValuesWriteAndReadEveryTextForm)
{
    struct SCase
    {
        std::shared_ptr<IValue> m_Value;
        const char* m_Input;
        const char* m_Written;
    };
    // The inputs show how text is read: "|4||5|" loses its empty parts and gives 4|5, " -12abc"
    // stops at the first letter, "-1" becomes 0xFFFFFFFF in an unsigned value and is written back
    // as -1, "yes" counts as false, and an incomplete vector or identifier, such as "5" for a
    // vec2, becomes zeros without an error.
    const SCase cases[] = {
        {std::make_shared<CSimpleValue<int32_t>>(), " -12abc", "-12"},
        {std::make_shared<CSimpleValue<uint32_t>>(), "-1", "-1"},
        {std::make_shared<CSimpleValue<bool>>(), "TRUE", "1"},
        {std::make_shared<CSimpleValue<bool>>(), "yes", "0"},
        {std::make_shared<CSimpleValue<float>>(), "0.5", "0.5"},
        {std::make_shared<CSimpleValue<std::string>>(), "a|b", "a|b"},
        {std::make_shared<CSimpleValue<vec2>>(), "1.5:-2", "1.5:-2"},
        {std::make_shared<CSimpleValue<vec2>>(), "5", "0:0"},
        {std::make_shared<CSimpleValue<vec3>>(), "1:2:3", "1:2:3"},
        {std::make_shared<CSimpleValue<color>>(), "1:0.5:0:1", "1:0.5:0:1"},
        {std::make_shared<CSimpleValue<reference_ptr<CFormsTarget>>>(), "1:2:3:4:5:6:7:8:9:10:11",
         "1:2:3:4:5:6:7:8:9:10:11"},
        {std::make_shared<CVectorValue<int32_t>>(), "|4||5|", "4|5"},
        {std::make_shared<CVectorValue<uint32_t>>(), "-1|2", "-1|2"},
        {std::make_shared<CVectorValue<float>>(), "0.25|1e+20", "0.25|1e+20"},
        {std::make_shared<CVectorValue<std::string>>(), "a||b", "a|b"},
        {std::make_shared<CVectorValue<NILO_GUID>>(), "1:2:3:4:5:6:7:8:9:10:11", "1:2:3:4:5:6:7:8:9:10:11"},
        {std::make_shared<CVectorValue<vec2>>(), "1:2|3:4", "1:2|3:4"},
        {std::make_shared<CVectorValue<color>>(), "0:0:0:1", "0:0:0:1"},
        {std::make_shared<CVectorValue<reference_ptr<CFormsTarget>>>(), "1:2:3:4:5:6:7:8:9:10:11|1:2:3",
         "1:2:3:4:5:6:7:8:9:10:11|0:0:0:0:0:0:0:0:0:0:0"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Input);
        EXPECT_TRUE(c.m_Value->FromString(c.m_Input, 0));
        std::string text;
        EXPECT_TRUE(c.m_Value->ToString(text));
        EXPECT_EQ(text, c.m_Written);
        // A clone writes the same text.
        std::string cloned;
        EXPECT_TRUE(c.m_Value->Clone()->ToString(cloned));
        EXPECT_EQ(cloned, text);
    }

    // A rotation's text is its four numbers; a vector of characters has no text input.
    CSimpleValue<quaternion> rotation;
    std::string text;
    EXPECT_TRUE(rotation.FromString("1:2:3:4", 0));
    EXPECT_TRUE(rotation.ToString(text));
    EXPECT_EQ(text, "1:2:3:4");
    // Characters are written as numbers, so {1, -2} gives "1|-2". Both text inputs refuse and must
    // leave the two elements as they were.
    CVectorValue<char> chars(std::vector<char>{1, -2});
    EXPECT_TRUE(chars.ToString(text));
    EXPECT_EQ(text, "1|-2");
    EXPECT_FALSE(chars.FromString("3", 0));
    EXPECT_FALSE(chars.PushBackFromString("3"));
    EXPECT_EQ(chars.GetSize(), 2u);
    CVectorValue<int32_t> empty;
    EXPECT_TRUE(empty.ToString(text));
    EXPECT_EQ(text, "");
}

TEST(BindingForms, ReferenceValuesTakeTheInstanceWordAndDropTheirCache)
{
    auto target = Make<CFormsTarget>("t", Guid(40, 2));
    reference_ptr<CFormsTarget> resolved(target);
    ASSERT_TRUE(resolved.HasCachedObject());

    CSimpleValue<reference_ptr<CFormsTarget>> single;
    // The source carries word 2 and the value takes 7, the one passed with the call. The cached
    // object is dropped as well, so the next lock has to look up the changed identifier.
    EXPECT_TRUE(single.Set(&resolved, 7));
    // Refers into single, so the checks after the later FromString see the new content without
    // asking for the data again.
    const auto& held = *static_cast<reference_ptr<CFormsTarget>*>(single.GetData());
    EXPECT_EQ(std::memcmp(&held.GetId(), &target->GetGuid(), 16), 0);
    EXPECT_EQ(held.GetId().Instance, 7u);
    EXPECT_FALSE(held.HasCachedObject());

    // Three of eleven parts do not make an identifier: the text gives zeros, the call still
    // succeeds, and the word 9 is set even so.
    EXPECT_TRUE(single.FromString("1:2:3", 9));
    EXPECT_TRUE(GuidPartIsZero(held.GetId()));
    EXPECT_EQ(held.GetId().Instance, 9u);

    // A whole vector: every element takes the word.
    CVectorValue<reference_ptr<CFormsTarget>> many;
    std::vector<reference_ptr<CFormsTarget>> source{resolved, resolved};
    EXPECT_TRUE(many.Set(&source, 5));
    reference_ptr<CFormsTarget> element;
    for (uint32_t i = 0; i < 2; ++i)
    {
        EXPECT_TRUE(many.GetElement(i, &element));
        EXPECT_EQ(element.GetId().Instance, 5u);
        EXPECT_FALSE(element.HasCachedObject());
    }
    // Text elements keep the word the text gives (0).
    EXPECT_TRUE(many.PushBackFromString(GuidToString(target->GetGuid()).c_str()));
    EXPECT_TRUE(many.GetElement(2, &element));
    EXPECT_EQ(element.GetId().Instance, 0u);

    CGuidReplacer replacer;
    replacer.Add(element.GetId(), Guid(99, 4));
    many.RemapGuids(replacer);
    EXPECT_TRUE(many.GetElement(2, &element));
    EXPECT_EQ(element.GetId(), Guid(99, 4));
}

TEST(BindingForms, VectorValueElementEditsCheckTheirEnds)
{
    CVectorValue<std::string> names(std::vector<std::string>{"a", "b", "c"});
    // Traced: MoveUp(2) turns a, b, c into a, c, b; InsertDefault(0) puts an empty string in
    // front; inserting at 4, one past the last index, appends z. Moving the last element down or
    // the first one up is refused.
    EXPECT_FALSE(names.MoveDown(2));
    EXPECT_FALSE(names.MoveUp(0));
    EXPECT_TRUE(names.MoveUp(2));
    EXPECT_TRUE(names.InsertDefault(0));
    EXPECT_TRUE(names.InsertFromString(4, "z"));
    std::string text;
    names.ToString(text);
    // The inserted empty element still takes its place in the joined text.
    EXPECT_EQ(text, "|a|c|b|z");
    EXPECT_EQ(names.GetSize(), 5u);
    EXPECT_TRUE(names.RemoveAt(0));
    // After RemoveAt(0) four names remain, and Resize(1) leaves "a". The first PopBack empties the
    // vector and the second finds nothing to remove, yet answers true, so its result does not tell
    // whether an element went away.
    EXPECT_TRUE(names.Resize(1));
    EXPECT_TRUE(names.PopBack());
    EXPECT_TRUE(names.PopBack());
    EXPECT_EQ(names.GetSize(), 0u);
    const std::string add = "x";
    EXPECT_TRUE(names.PushBack(&add));
    EXPECT_TRUE(names.InsertAt(0, &add));
    EXPECT_EQ(names.GetSize(), 2u);
    CSimpleValue<int32_t> one;
    EXPECT_FALSE(one.PopBack());
    EXPECT_EQ(one.GetSize(), 0u);
}

TEST(BindingForms, VariantsConvertAsTheTableGives)
{
    // The variants below look at these locals through pointers and hold no copies, so the locals
    // must outlive them.
    int32_t minus = -2;
    uint32_t big = 0xFFFFFFFFu;
    float half = -2.75f;
    std::string text = "3:4";
    CVariantImpl<int32_t> fromInt(&minus);
    CVariantImpl<uint32_t> fromUInt(&big);
    CVariantImpl<float> fromFloat(&half);
    CVariantImpl<std::string> fromText(&text);

    int64_t wide = 0;
    EXPECT_TRUE(fromInt.AsInt64(wide));
    EXPECT_EQ(wide, -2);
    // Widened as unsigned, to 4294967295, while the text form below goes through the signed one
    // and reads -1. In the same table -2 cut to a byte is 0xFE, and -2.75 is cut toward zero to
    // -2.
    EXPECT_TRUE(fromUInt.AsInt64(wide));
    EXPECT_EQ(wide, 0xFFFFFFFFll);
    uint8_t byte = 0;
    EXPECT_TRUE(fromInt.AsByte(byte));
    EXPECT_EQ(byte, 0xFE);
    std::string out;
    EXPECT_TRUE(fromUInt.AsString(out));
    EXPECT_EQ(out, "-1");
    double asDouble = 0;
    EXPECT_TRUE(fromUInt.AsDouble(asDouble));
    EXPECT_EQ(asDouble, 4294967295.0);
    int32_t truncated = 0;
    EXPECT_TRUE(fromFloat.AsInt32(truncated));
    EXPECT_EQ(truncated, -2);
    bool flag = false;
    EXPECT_TRUE(fromFloat.AsBool(flag));
    EXPECT_TRUE(flag);
    vec2 point;
    EXPECT_TRUE(fromText.AsVec2(point));
    EXPECT_EQ(point, (vec2{3.0f, 4.0f}));
    int8_t letter = 0;
    EXPECT_FALSE(fromText.AsChar(letter));
    quaternion rotation;
    EXPECT_FALSE(fromText.AsQuaternion(rotation));

    // A reference gives its text and id, never a number.
    reference_ptr<CFormsTarget> reference(Guid(5, 6));
    CVariantImpl<reference_ptr<CFormsTarget>> fromReference(&reference);
    EXPECT_TRUE(fromReference.AsString(out));
    EXPECT_EQ(out, "5:2:3:4:5:6:7:8:9:10:11");
    // Set before the refused call to show that a failed conversion leaves the output as it was.
    float number = 1.0f;
    EXPECT_FALSE(fromReference.AsFloat(number));
    EXPECT_EQ(number, 1.0f);
    NILO_GUID id;
    EXPECT_TRUE(fromReference.AsGuid(id));
    EXPECT_EQ(id, Guid(5, 6));

    // Quaternions answer only themselves.
    quaternion q;
    CVariantImpl<quaternion> fromQuaternion(&q);
    EXPECT_TRUE(fromQuaternion.AsQuaternion(rotation));
    EXPECT_FALSE(fromQuaternion.AsString(out));
    EXPECT_TRUE(fromQuaternion.Clone());

    // A clone outlives the viewed value.
    std::shared_ptr<IVariant> clone;
    {
        // The source dies at the end of this scope, so a clone that kept the pointer would read a
        // dead variable.
        int32_t local = 42;
        clone = CVariantImpl<int32_t>(&local).Clone();
    }
    int32_t cloned = 0;
    EXPECT_TRUE(clone->AsInt32(cloned));
    EXPECT_EQ(cloned, 42);

    unsigned int word = 0x4;
    // The variant answers for the bit and not for the word: with 0x4 set, the number is 1 and not
    // 4.
    CFlagVariantImpl<unsigned int> bit(&word, 0x4);
    EXPECT_TRUE(bit.AsFloat(number));
    EXPECT_EQ(number, 1.0f);
    bool cloneBit = false;
    EXPECT_TRUE(bit.Clone()->AsBool(cloneBit));
    EXPECT_TRUE(cloneBit);
}

// ---------------------------------------------------------------- field bindings

TEST(BindingForms, EveryFieldFormReadsWritesAndComparesWithItsDefault)
{
    auto holder = Make<CFormsHolder>("h");
    struct SCase
    {
        const char* m_Field;
        const char* m_Text;
        const char* m_Written;
    };
    // Each field is named once, because the loop first expects the default value and then changes
    // it on the one shared holder. Chars and Quat are handled after the loop, and the indirect
    // fields have a test of their own.
    const SCase cases[] = {
        {"Bool", "True", "1"},
        {"Int", "12", "12"},
        {"UInt", "-1", "-1"},
        {"Float", "0.25", "0.25"},
        {"String", "a b", "a b"},
        {"Vec2", "1:2", "1:2"},
        {"Vec3", "1:2:3", "1:2:3"},
        {"Color", "0:1:0:1", "0:1:0:1"},
        {"Ref", "1:2:3:4:5:6:7:8:9:10:11", "1:2:3:4:5:6:7:8:9:10:11"},
        {"Bit", "1", "1"},
        {"Ints", "1|2", "1|2"},
        {"UInts", "-1", "-1"},
        {"Floats", "0.5", "0.5"},
        {"Strings", "a|b", "a|b"},
        {"Guids", "1:2:3:4:5:6:7:8:9:10:11", "1:2:3:4:5:6:7:8:9:10:11"},
        {"Points", "1:2|3:4", "1:2|3:4"},
        {"Colors", "1:1:1:1", "1:1:1:1"},
        {"Refs", "1:2:3:4:5:6:7:8:9:10:11", "1:2:3:4:5:6:7:8:9:10:11"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Field);
        auto field = HolderField(c.m_Field);
        ASSERT_TRUE(field);
        EXPECT_TRUE(field->IsDefault(holder.get()));
        // 3 is the instance word. The reference fields take it, while the plain identifier vector
        // keeps 0, as checked after the loop.
        EXPECT_TRUE(field->SetFromString(holder.get(), c.m_Text, 3));
        EXPECT_FALSE(field->IsDefault(holder.get()));
        std::string text;
        EXPECT_TRUE(field->ToString(holder.get(), text));
        EXPECT_EQ(text, c.m_Written);
        EXPECT_TRUE(field->CreateValue());
        if (!field->IsVector())
        {
            // Variants over the member and over its value compare equal.
            std::unique_ptr<IVariant> variant = field->CreateVariant(holder.get());
            ASSERT_TRUE(variant);
            EXPECT_TRUE(field->IsEqualToVariant(holder.get(), *variant->Clone()));
        }
        // Vectors are never compared.
        EXPECT_EQ(field->IsEqual(holder.get(), field.get(), holder.get()), !field->IsVector());
    }
    // The reference took the instance word it was given; the text leaves it out.
    EXPECT_EQ(holder->m_Ref.GetId().Instance, 3u);
    EXPECT_EQ(holder->m_Refs[0].GetId().Instance, 3u);
    EXPECT_EQ(holder->m_Guids[0].Instance, 0u);

    // The default is what the constructor left: 5.
    auto intField = HolderField("Int");
    int32_t five = 5;
    EXPECT_TRUE(intField->SetValue(holder.get(), &five, 0));
    EXPECT_TRUE(intField->IsDefault(holder.get()));

    // Forms without text input.
    auto chars = HolderField("Chars");
    EXPECT_FALSE(chars->SetFromString(holder.get(), "1", 0));
    EXPECT_FALSE(chars->AppendElementFromString(holder.get(), "1", 0));
    // A rotation has both forms (it used to have neither and was silently never saved).
    auto quat = HolderField("Quat");
    EXPECT_TRUE(quat->SetFromString(holder.get(), "1:2:3:4", 0));
    EXPECT_EQ(holder->m_Quat, (quaternion{1.0f, 2.0f, 3.0f, 4.0f}));
    std::string text;
    EXPECT_TRUE(quat->ToString(holder.get(), text));
    EXPECT_EQ(text, "1:2:3:4");
    // An incomplete rotation is accepted and replaces the earlier 1:2:3:4 with the default
    // quaternion; the two numbers given are not kept.
    EXPECT_TRUE(quat->SetFromString(holder.get(), "1:2", 0));
    EXPECT_EQ(holder->m_Quat, quaternion{});
}

TEST(BindingForms, SizeHintsFollowTheValueType)
{
    struct SCase
    {
        const char* m_Field;
        uint32_t m_Size;
    };
    // A vec2 is two floats, 8 bytes, and a reference is 16 identifier bytes plus a 4-byte word,
    // 20. Color gives 4 although the member has four float components, so the hint is not simply
    // the size of the member. A string and a vector, whose lengths vary, share one fixed hint.
    const SCase cases[] = {{"Bool", 1},
                           {"Int", 4},
                           {"UInt", 4},
                           {"Float", 4},
                           {"String", 0x1FFFFF},
                           {"Vec2", 8},
                           {"Vec3", 12},
                           {"Color", 4},
                           {"Quat", 16},
                           {"Ref", 20},
                           {"Visible rect.Top left", 8},
                           {"Refs", 0x1FFFFF}};
    for (const SCase& c : cases)
    {
        EXPECT_EQ(HolderField(c.m_Field)->GetSizeHint(), c.m_Size) << c.m_Field;
    }
}

TEST(BindingForms, ReferenceFieldsMapIdentifiersAndTakeTheLoadsInstanceWord)
{
    auto holder = Make<CFormsHolder>("h");
    auto ref = HolderField("Ref");
    auto refs = HolderField("Refs");
    CGuidReplacer replacer;
    // One pair is known. Loading maps the identifier and stamps word 7 on the result, so Guid(1)
    // becomes Guid(50, 7); Guid(2) has no entry and keeps its number, but still takes the 7.
    replacer.Add(Guid(1), Guid(50));
    EXPECT_TRUE(ref->LoadFromString(holder.get(), GuidToString(Guid(1)).c_str(), 7, &replacer));
    EXPECT_EQ(holder->m_Ref.GetId(), Guid(50, 7));
    EXPECT_TRUE(refs->LoadFromString(
        holder.get(), (GuidToString(Guid(1)) + "|" + GuidToString(Guid(2))).c_str(), 7, &replacer));
    ASSERT_EQ(holder->m_Refs.size(), 2u);
    EXPECT_EQ(holder->m_Refs[0].GetId(), Guid(50, 7));
    EXPECT_EQ(holder->m_Refs[1].GetId(), Guid(2, 7));

    // A whole vector set through the field takes the word on every element.
    std::vector<reference_ptr<CFormsTarget>> source{reference_ptr<CFormsTarget>(Guid(3, 1))};
    EXPECT_TRUE(refs->SetValue(holder.get(), &source, 8));
    EXPECT_EQ(holder->m_Refs[0].GetId(), Guid(3, 8));

    // The null reference still takes the word of the object being loaded.
    holder->m_Ref.Reset();
    // The Load call below is given no replacer and no explicit word, so the 6 has to come from
    // GetPropertyInstanceTag().
    holder->m_InstanceTag = 6;
    // Built by hand in the shape Load() reads: a PROPERTY child whose NAME attribute picks the
    // field and whose text is the value.
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->SetName("SCHEMA");
    std::shared_ptr<IXMLNode> property = node->AddChild();
    property->SetName("PROPERTY");
    property->SetAttribute("NAME", "Ref");
    property->SetText("0:0:0:0:0:0:0:0:0:0:0");
    ASSERT_TRUE(holder->Load(node.get(), nullptr));
    EXPECT_TRUE(GuidPartIsZero(holder->m_Ref.GetId()));
    EXPECT_EQ(holder->m_Ref.GetId().Instance, 6u);
}

// Its only field refers to a class that is not registered; no other test asks for its members.
class CFormsStray : public CRttiClass
{
    TV_RTTI_CLASS(CFormsStray, CRttiClass)
public:
    reference_ptr<CFormsUnregistered> m_Lost;
};

TV_RTTI_IMPLEMENT(CFormsStray, 0)
bool CFormsStray::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Lost", &CFormsStray::m_Lost));
    return true;
}

TEST(BindingForms, FieldOfAnUnregisteredClassIsRefused)
{
    EXPECT_FALSE(CFormsHolder::GetStaticTypeInfo()->FindField("Lost"));
    // The refusal is logged when the class's members are built, the first time they are asked for.
    const char* const refusal = "Can't init field Lost type";
    EXPECT_EQ(std::find(StartupLog().begin(), StartupLog().end(), refusal), StartupLog().end());
    // The capture has to be in place before the next FindField: members are built at the first
    // request, so the refusal is logged then and a later capture would miss it.
    CCapturedLog capture;
    EXPECT_FALSE(CFormsStray::GetStaticTypeInfo()->FindField("Lost"));
    EXPECT_EQ(CFormsStray::GetStaticTypeInfo()->GetFieldCount(), 0u);
    EXPECT_TRUE(capture.HasLine(refusal));
}

namespace
{
// Not called by the tests; the signature is what they need, with the unregistered class as its
// result. FormsLostArgument puts the same class in the argument list.
CFormsUnregistered* FormsLostResult()
{
    return nullptr;
}
void FormsLostArgument(CFormsUnregistered*) {}
} // namespace

TEST(BindingForms, FunctionsOverAnUnregisteredClassAreRefused)
{
    // (definition, the end of the line that refuses it)
    const std::pair<std::shared_ptr<CFunctionDef>, const char*> cases[] = {
        {CreateFunction("LostResult", &FormsLostResult), "can't resolve return type"},
        {CreateFunction("LostArgument", &FormsLostArgument), "can't resolve arg type"},
        {CreateFunction("Poke", &CFormsUnregistered::Poke), "can't resolve scope class"},
    };
    for (const auto& [function, reason] : cases)
    {
        SCOPED_TRACE(function->GetName());
        // Made anew per case, so a line from an earlier definition cannot satisfy the check.
        CCapturedLog capture;
        EXPECT_FALSE(function->InitDef());
        EXPECT_FALSE(function->IsInitialized());
        EXPECT_EQ(function->GetArgSlots(), nullptr);
        EXPECT_TRUE(function->GetIdentifier().empty());
        EXPECT_TRUE(capture.HasLine("Failed to init function def " + function->GetName() + " - " + reason));
        // A class never takes a definition that does not initialise.
        EXPECT_FALSE(CFormsHolder::GetStaticTypeInfo()->AddFunction(function));
        EXPECT_FALSE(CFormsHolder::GetStaticTypeInfo()->FindFunction(function->GetName()));
    }
}

TEST(BindingForms, IndirectFieldIsAbsentWhileItsRecordIs)
{
    auto holder = Make<CFormsHolder>("h");
    auto topLeft = HolderField("Visible rect.Top left");
    ASSERT_TRUE(topLeft);
    // No record: default, not settable, written as the stored default, read past.
    EXPECT_TRUE(topLeft->IsDefault(holder.get()));
    EXPECT_FALSE(topLeft->SetFromString(holder.get(), "1:2", 0));
    EXPECT_EQ(topLeft->GetValueAddress(holder.get()), nullptr);
    EXPECT_FALSE(topLeft->CreateVariant(holder.get()));
    std::string text;
    EXPECT_FALSE(topLeft->ToString(holder.get(), text));
    EXPECT_FALSE(topLeft->StoreDefault(holder.get()));
    vec2 anything{9.0f, 9.0f};
    CVariantImpl<vec2> variant(&anything);
    EXPECT_TRUE(topLeft->IsEqualToVariant(holder.get(), variant));
    auto stream = MemoryStream::Create();
    auto writer = StreamWriter::Create(stream, false);
    // Eight bytes, the size of a vec2, go into the stream even without a record, and loading skips
    // the same eight. Were the field left out, whatever follows it in a stream would be read from
    // the wrong place.
    EXPECT_EQ(topLeft->SaveBinary(holder.get(), *writer), 8u);
    stream->Seek(0, 0);
    auto reader = StreamReader::Create(stream, false);
    EXPECT_EQ(topLeft->LoadBinary(holder.get(), *reader), 8u);

    // With the record the value lies inside it.
    holder->m_pRect = &holder->m_RectStorage;
    EXPECT_TRUE(HolderField("Visible rect.Bottom right")->SetFromString(holder.get(), "640:480", 0));
    EXPECT_EQ(holder->m_RectStorage.m_BottomRight, (vec2{640.0f, 480.0f}));
    EXPECT_TRUE(topLeft->IsDefault(holder.get()));
    EXPECT_FALSE(HolderField("Visible rect.Bottom right")->IsDefault(holder.get()));
    holder->m_pRect = nullptr;
}

TEST(BindingForms, EveryFieldFormRoundTripsThroughXml)
{
    auto target = Make<CFormsTarget>("t");
    auto source = Make<CFormsHolder>("source");
    Fill(*source, target);
    std::shared_ptr<CXMLNodeEx> node = CXMLNodeEx::Create();
    node->SetName("SCHEMA");
    source->SaveSchema(*node);
    // A second object starts from the defaults, so values equal to those of source must have come
    // through the XML.
    auto loaded = Make<CFormsHolder>("loaded");
    ASSERT_TRUE(loaded->Load(node.get(), nullptr));
    // char vectors have no text input, so they do not come back from XML.
    ExpectSameValues(*source, *loaded, false);
    EXPECT_EQ(loaded->m_Bits, 0x4u);
    EXPECT_TRUE(loaded->m_Chars.empty());
    // The loaded reference finds its object again by identifier through the registry, where Make()
    // put it, so target must still be held here.
    EXPECT_EQ(loaded->m_Ref.lock(), target);
}

TEST(BindingForms, EveryFieldFormRoundTripsThroughTheObjectStream)
{
    auto target = Make<CFormsTarget>("t");
    auto source = Make<CFormsHolder>("source");
    Fill(*source, target);
    const std::string bytes = SaveBinary(*source);
    auto loaded = Make<CFormsHolder>("loaded");
    ASSERT_TRUE(LoadBinary(bytes, *loaded));
    ExpectSameValues(*source, *loaded, true);
    // A flag field transfers nothing itself: only the object's own bool word travels with the object.
    EXPECT_EQ(loaded->m_Bits, 0u);
    EXPECT_EQ(loaded->m_Ref.lock(), target);
}

TEST(BindingForms, FlagScratchBytesArePerThread)
{
    auto holder = Make<CFormsHolder>("h");
    holder->m_Bits = 0x4;
    auto bit = HolderField("Bit");
    // A single bit has no address of its own, so the pointer leads to a scratch copy of it and not
    // into m_Bits.
    const bool* mine = static_cast<const bool*>(bit->GetValueAddress(holder.get()));
    EXPECT_TRUE(*mine);
    const void* theirs = nullptr;
    // join() ends the thread before the comparison. Its scratch byte may be gone by then, so
    // theirs is compared as an address and not read.
    std::thread([&] { theirs = bit->GetValueAddress(holder.get()); }).join();
    EXPECT_NE(theirs, static_cast<const void*>(mine));
}

// ---------------------------------------------------------------- functions

TEST(BindingForms, SignatureTextsShowFlagsAndTypeNames)
{
    // The number before a type is its flag word in decimal: 18 is 0x12, pointer plus const, for
    // const char*; 6 is a const reference and 4 a plain one; 16 is a pointer and 32 a shared
    // pointer. The result type stands in front of the name.
    EXPECT_EQ(CalleeFunction("SetEnabled")->GetIdentifier(), "0.void SetEnabled(0.bool)");
    EXPECT_EQ(CalleeFunction("GetColor")->GetIdentifier(), "6.color GetColor()");
    EXPECT_EQ(CalleeFunction("Position")->GetIdentifier(), "4.vec2 Position()");
    EXPECT_EQ(CalleeFunction("Chars")->GetIdentifier(), "0.void Chars(18.char)");
    EXPECT_EQ(CalleeFunction("DragWidget")->GetIdentifier(),
              "0.void DragWidget(16.SDragGestureEventInfo,32.CFormsHolder)");
    EXPECT_EQ(CalleeFunction("InfoFlag")->GetArgCount(), 1u);
    EXPECT_TRUE(CalleeFunction("Progress")->IsConst());
    EXPECT_TRUE(CalleeFunction("FreeTwo")->IsStatic());
    // A second InitDef changes nothing.
    EXPECT_TRUE(CalleeFunction("Plain")->InitDef());
}

TEST(BindingForms, EveryTextCallableFormConvertsItsTexts)
{
    auto callee = Make<CFormsCallee>("c");
    struct SCase
    {
        const char* m_Function;
        std::vector<const char*> m_Texts;
        bool m_Called;
        const char* m_Log;
        const char* m_Result;
    };
    // A null m_Result means that the result string must keep "before", which holds for void
    // functions that ran as well as for refused calls. Surplus texts are ignored, as with the
    // three for Flag, while too few refuse the call. "5" is no full vec2, so Point receives 0:0.
    // WithInfo and InfoFlag get call information without a sender.
    const SCase cases[] = {
        {"Plain", {}, true, "Plain;", nullptr},
        {"WithInfo", {}, true, "Info();", nullptr},
        {"Flag", {"t", "x", "y"}, true, "Flag(1);", nullptr},
        {"Flag", {""}, true, "Flag(0);", nullptr},
        {"Text", {"some text"}, true, "Text(some text);", nullptr},
        {"Point", {"5"}, true, "Point(0:0);", nullptr},
        {"PointRef", {"1.5:2"}, true, "PointRef(1.5:2);", nullptr},
        {"Number", {" -2.5x"}, true, "Number(-2.5);", nullptr},
        {"Tint", {"1:0:0:1"}, true, "Tint(1:0:0:1);", nullptr},
        {"Chars", {"abc"}, true, "Chars(abc);", nullptr},
        {"InfoFlag", {"1"}, true, "InfoFlag(1);", nullptr},
        {"Query", {}, true, "", "1"},
        {"IsActive", {}, true, "", "1"},
        {"Count", {}, true, "", "-294967296"},
        {"Progress", {}, true, "", "0.75"},
        {"Width", {}, true, "", "2.5"},
        {"Position", {}, true, "", "3:4"},
        {"GetColor", {}, true, "", "0.5:0.25:1:1"},
        {"GetTransformation", {}, true, "", "1:0:0:0:0:1:0:0:0:0:1:0:0:0:0:1"},
        // No text conversion for shared pointers and gesture records.
        {"TakeItem", {"1"}, false, "", nullptr},
        {"Drag", {"1"}, false, "", nullptr},
        {"InfoDrag", {"1"}, false, "", nullptr},
        {"InfoGrab", {"1"}, false, "", nullptr},
        {"DragWidget", {"1", "2"}, false, "", nullptr},
        // Registered without the text flag.
        {"Insert", {"1"}, false, "", nullptr},
        // Too few texts.
        {"Text", {}, false, "", nullptr},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Function);
        // Log and result are reset per case, so an empty log shows that a refused call did not
        // reach the method.
        callee->m_Log.clear();
        std::string result = "before";
        const bool called = CalleeFunction(c.m_Function)
                                ->CallWithStrings(c.m_Texts.data(), static_cast<uint32_t>(c.m_Texts.size()),
                                                  callee.get(), &result);
        EXPECT_EQ(called, c.m_Called);
        EXPECT_EQ(callee->m_Log, c.m_Log);
        EXPECT_EQ(result, c.m_Result != nullptr ? c.m_Result : "before");
    }
    // An object of another class is refused.
    auto other = Make<CFormsTarget>("o");
    // A member function needs an object of its own class: another class and a null object are both
    // refused, while free functions accept null.
    EXPECT_FALSE(CalleeFunction("Plain")->CallWithStrings(nullptr, 0, other.get(), nullptr));
    EXPECT_FALSE(CalleeFunction("Plain")->CallWithStrings(nullptr, 0, nullptr, nullptr));
}

// A returned number reads as every other text of the engine writes it ("%g" per component), in the forms the
// plain values above do not reach: exponents, negative zero, infinity, the float's extremes.
TEST(BindingForms, ReturnedNumbersAreWrittenAsTheEngineWritesNumbers)
{
    auto callee = Make<CFormsCallee>("c");
    const float infinity = std::numeric_limits<float>::infinity();
    // Each row gives three inputs and their texts. Six significant digits decide the form: 100000
    // is written in full, 1000000 becomes 1e+06, and 2/3 is rounded to 0.666667. 1e-45f is stored
    // as the smallest denormal float, which reads 1.4013e-45.
    const struct
    {
        float m_Width;
        vec2 m_Position;
        color m_Color;
        const char* m_WidthText;
        const char* m_PositionText;
        const char* m_ColorText;
    } cases[] = {
        {1e-7f,
         {123456789.0f, -0.0f},
         {infinity, 1e20f, -3.5f, 0.1f},
         "1e-07",
         "1.23457e+08:-0",
         "inf:1e+20:-3.5:0.1"},
        {-0.0f,
         {1e-45f, 100000.0f},
         {-infinity, 1000000.0f, 0.0f, 1.0f},
         "-0",
         "1.4013e-45:100000",
         "-inf:1e+06:0:1"},
        {std::numeric_limits<float>::max(),
         {-1.5e-5f, 2.0f / 3.0f},
         {0.999999f, 1e-4f, 65536.0f, -1.0f},
         "3.40282e+38",
         "-1.5e-05:0.666667",
         "0.999999:0.0001:65536:-1"},
    };
    auto call = [&](const char* function)
    {
        std::string result;
        EXPECT_TRUE(CalleeFunction(function)->CallWithStrings(nullptr, 0, callee.get(), &result)) << function;
        return result;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.m_WidthText);
        callee->m_Width = c.m_Width;
        callee->m_Position = c.m_Position;
        callee->m_Color = c.m_Color;
        EXPECT_EQ(call("Width"), c.m_WidthText);
        EXPECT_EQ(call("Position"), c.m_PositionText);
        EXPECT_EQ(call("GetColor"), c.m_ColorText);
        // The result is compared with the shared conversion helper as well as with the fixed text,
        // so the two writers cannot drift apart unnoticed.
        EXPECT_EQ(call("Width"), FloatToString(c.m_Width));
        EXPECT_EQ(call("Position"), Vec2ToString(c.m_Position));
        EXPECT_EQ(call("GetColor"), ColorToString(c.m_Color));
    }
    callee->m_Matrix = matrix4{};
    // The text follows the order of the array: index 1 is the second number and index 14 the
    // fifteenth. The sign of a negative zero must survive.
    callee->m_Matrix.m[1] = -0.0f;
    callee->m_Matrix.m[14] = 1e-7f;
    EXPECT_EQ(call("GetTransformation"), "1:-0:0:0:0:1:0:0:0:0:1:0:0:0:1e-07:1");
    EXPECT_EQ(call("GetTransformation"), Matrix4ToString(callee->m_Matrix));
}

TEST(BindingForms, EveryFreeFunctionFormIsCalledWithoutAnObject)
{
    struct SCase
    {
        const char* m_Function;
        std::vector<const char*> m_Texts;
        const char* m_Log;
    };
    const SCase cases[] = {
        {"FreeChars", {"a"}, "c(a)"},      {"FreePlain", {}, "p"},
        {"FreePoint", {"1:2"}, "v(1:2)"},  {"FreeInt", {"-4"}, "i(-4)"},
        {"FreeTwo", {"a", "b"}, "2(a,b)"}, {"FreeThree", {"a", "b", "c"}, "3(a,b,c)"},
        {"FreeFloat", {"0.5"}, "f(0.5)"},  {"FreeBool", {"T"}, "b(1)"},
        {"FreeString", {"s"}, "s(s)"},     {"FreeUInt", {"12"}, "u(12)"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Function);
        s_FreeLog.clear();
        EXPECT_TRUE(CalleeFunction(c.m_Function)
                        ->CallWithStrings(c.m_Texts.data(), static_cast<uint32_t>(c.m_Texts.size()), nullptr,
                                          nullptr));
        EXPECT_EQ(s_FreeLog, c.m_Log);
    }
    // The free caller has no target: its id is all zero and setting one changes nothing.
    Function<void()> callable;
    ASSERT_TRUE(CalleeFunction("FreePlain")->CreateCaller(&callable, Guid(1, 1)));
    EXPECT_EQ(callable.GetObjectGuid(), kNullGuid);
    callable.GetCaller(false)->SetTarget(Guid(2, 2));
    EXPECT_EQ(callable.GetObjectGuid(), kNullGuid);
    EXPECT_TRUE(callable.IsValid());
    s_FreeLog.clear();
    callable.Call(SEventCallInfo{});
    EXPECT_EQ(s_FreeLog, "p");
}

TEST(BindingForms, HandlesOfEverySignatureCallAndReturnTheirResults)
{
    auto callee = Make<CFormsCallee>("c");
    auto item = Make<CFormsTarget>("item");
    auto widget = Make<CFormsHolder>("widget");
    const NILO_GUID id = callee->GetGuid();
    // One int lends its address to both gesture records. That is enough because the methods merely
    // test the pointer against null; reading a record through it would not be valid.
    int drag = 0;
    auto* dragRecord = reinterpret_cast<SDragGestureEventInfo*>(&drag);
    auto* grabRecord = reinterpret_cast<SGrabGestureEventInfo*>(&drag);

    Function<void()> plain;
    ASSERT_TRUE(callee->BindFunction("Plain", plain));
    // Call() also accepts an object pointer in place of full call information; here it is null,
    // and Plain takes neither.
    plain.Call(std::shared_ptr<CRttiClass>());
    Function<void(vec2)> point;
    ASSERT_TRUE(callee->BindFunction("Point", point));
    point.Call(SEventCallInfo{}, vec2{1.0f, 2.0f});
    Function<void(SDragGestureEventInfo*)> dragged;
    ASSERT_TRUE(callee->BindFunction("Drag", dragged));
    dragged.Call(SEventCallInfo{}, dragRecord);
    Function<void(SGrabGestureEventInfo*)> grabbed;
    // InfoGrab also takes call information, yet the handle's signature lists the gesture pointer
    // alone; the information is the first argument of Call().
    ASSERT_TRUE(callee->BindFunction("InfoGrab", grabbed));
    grabbed.Call(SEventCallInfo{}, grabRecord);
    Function<void(bool)> flag;
    ASSERT_TRUE(callee->BindFunction("Flag", flag));
    flag.Call(SEventCallInfo{}, true);
    Function<void(std::shared_ptr<CFormsTarget>)> use;
    ASSERT_TRUE(callee->BindFunction("TakeItem", use));
    use.Call(SEventCallInfo{}, item);
    Function<bool(std::shared_ptr<CFormsTarget>)> insert;
    ASSERT_TRUE(callee->BindFunction("Insert", insert));
    EXPECT_TRUE(insert.Call(SEventCallInfo{}, item));
    // The null item is passed on rather than stopped by the handle, so this call logs a second
    // "Insert;" and returns the method's own false.
    EXPECT_FALSE(insert.Call(SEventCallInfo{}, std::shared_ptr<CFormsTarget>()));
    Function<float()> progress;
    ASSERT_TRUE(callee->BindFunction("Progress", progress));
    EXPECT_EQ(progress.Call(SEventCallInfo{}), 0.75f);
    Function<void(SDragGestureEventInfo*, std::shared_ptr<CFormsHolder>)> remote;
    ASSERT_TRUE(callee->BindFunction("DragWidget", remote));
    remote.Call(SEventCallInfo{}, dragRecord, widget);
    Function<void(const std::string&)> send;
    ASSERT_TRUE(callee->BindFunction("Text", send));
    send.Call(SEventCallInfo{}, "value");
    Function<bool()> query;
    ASSERT_TRUE(callee->BindFunction("Query", query));
    // The answer is switched between two calls to show that the handle asks the live object each
    // time.
    callee->m_Answer = true;
    EXPECT_TRUE(query.Call(SEventCallInfo{}));
    callee->m_Answer = false;
    EXPECT_FALSE(query.Call(SEventCallInfo{}));

    EXPECT_EQ(callee->m_Log, "Plain;Point(1:2);Drag(p);InfoGrab(p);Flag(1);TakeItem(item);Insert;Insert;"
                             "DragWidget(w);Text(value);");
    EXPECT_EQ(query.GetFunctionName(), "Query");
    EXPECT_EQ(query.GetObjectGuid(), id);

    // A reference result comes back as the member itself.
    Function<vec2&()> position;
    ASSERT_TRUE(callee->BindFunction("Position", position));
    EXPECT_EQ(&position.Call(SEventCallInfo{}), &callee->m_Position);
}

TEST(BindingForms, HandleAcceptsOnlyCallersOfItsSignature)
{
    auto callee = Make<CFormsCallee>("c");
    Function<void()> plain;
    ASSERT_TRUE(callee->BindFunction("Plain", plain));
    // Other argument types, or another result type: refused, the binding stays.
    EXPECT_FALSE(CalleeFunction("Text")->CreateCaller(&plain, callee->GetGuid()));
    EXPECT_FALSE(CalleeFunction("Query")->CreateCaller(&plain, callee->GetGuid()));
    EXPECT_FALSE(callee->BindFunction("Flag", plain));
    EXPECT_EQ(plain.GetFunctionName(), "Plain");
    Function<bool()> query;
    EXPECT_FALSE(CalleeFunction("Progress")->CreateCaller(&query, callee->GetGuid()));
    EXPECT_FALSE(query.IsValid());
    Function<float()> progress;
    // Width returns float and fits, so the right side is reached; Query returns bool, is refused
    // and makes the whole expression false.
    EXPECT_FALSE(CalleeFunction("Width")->CreateCaller(&progress, callee->GetGuid()) &&
                 CalleeFunction("Query")->CreateCaller(&progress, callee->GetGuid()));
    // A null caller unbinds and answers true.
    EXPECT_TRUE(plain.Bind(nullptr));
    EXPECT_FALSE(plain.IsValid());
    EXPECT_EQ(plain.GetFunctionName(), "");
    EXPECT_FALSE(CalleeFunction("Plain")->CreateCaller(nullptr, callee->GetGuid()));
}

TEST(BindingForms, UnboundHandlesAnswerZeroAndCallNothing)
{
    Function<bool()> query;
    Function<float()> progress;
    Function<void(bool)> flag;
    EXPECT_FALSE(query.IsValid());
    EXPECT_EQ(query.GetFunctionName(), "");
    EXPECT_EQ(query.GetObjectGuid(), kNullGuid);
    EXPECT_FALSE(query.Call(SEventCallInfo{}));
    EXPECT_EQ(progress.Call(SEventCallInfo{}), 0.0f);
    flag.Call(SEventCallInfo{}, true);
    // The signature type follows from the template argument, so it is known before anything is
    // bound and is the same for handles of one signature.
    EXPECT_EQ(query.GetFunctionType(), GetSignatureType<bool()>());
    Function<bool()> another;
    EXPECT_EQ(another.GetFunctionType(), query.GetFunctionType());
}

TEST(BindingForms, CallerOfAGoneOrRetypedTargetIsSkippedNeverCalled)
{
    const NILO_GUID id = NewNiloGuid();
    // Declared outside the block so that they outlive the object. They keep its identifier and no
    // hold on it, otherwise the object would stay alive past the block.
    Function<bool()> query;
    Function<void()> plain;
    {
        auto callee = Make<CFormsCallee>("c", id);
        ASSERT_TRUE(callee->BindFunction("Query", query));
        ASSERT_TRUE(callee->BindFunction("Plain", plain));
        EXPECT_TRUE(query.IsValid());
        EXPECT_TRUE(query.Call(SEventCallInfo{}));
        // Taken out of the registry before the last pointer goes, which frees the identifier for
        // the objects created below.
        CObjectRegistry::Get().UnregisterObject(callee.get());
    }
    // Gone: not valid, the zero result, no call; the name and id remain.
    EXPECT_FALSE(query.IsValid());
    EXPECT_FALSE(query.Call(SEventCallInfo{}));
    plain.Call(SEventCallInfo{});
    EXPECT_EQ(query.GetFunctionName(), "Query");
    EXPECT_EQ(query.GetObjectGuid(), id);

    // Another class under the same id is never called.
    auto impostor = Make<CFormsOther>("o", id);
    EXPECT_FALSE(plain.IsValid());
    plain.Call(SEventCallInfo{});
    EXPECT_FALSE(query.Call(SEventCallInfo{}));
    CObjectRegistry::Get().UnregisterObject(impostor.get());

    // Back again under the same id and class: the same handle calls it.
    auto back = Make<CFormsCallee>("c", id);
    EXPECT_TRUE(plain.IsValid());
    // The handle was not bound again: identifier and class match once more, which makes the old
    // binding work. The log holds a single "Plain;", because the calls skipped earlier are not
    // stored and repeated.
    plain.Call(SEventCallInfo{});
    EXPECT_EQ(back->m_Log, "Plain;");
    CObjectRegistry::Get().UnregisterObject(back.get());
}
} // namespace Tovra::RttiTest
