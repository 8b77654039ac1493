// Visibility, the 2-D transform, hit tests, action and condition lists, named timers, dialogs, locations,
// resources, the root's events and fast-forward.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "HierarchyTestSupport.h"
#include "Include/RTTI/ClassFieldImpl.h"
#include "tests/support/AllocationCounter.h"
#include "core/Source/GameObjects/Dialogs/CDialog.h"
#include "core/Source/Input/CActiveWidgetsFilter.h"
#include "core/Source/Input/IInput.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "core/Source/Objects/CBaseScene2D.h"
#include "core/Source/Objects/CTimer.h"
#include "core/Source/Widgets/CPanel.h"
#include "core/Source/Widgets/CWidget.h"

namespace Tovra::Test
{
namespace
{
void ExpectNear(const vec2& actual, const vec2& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}
} // namespace

// A 2-D object that hears its field changes as an editor's property panel does; it hands them on to the
// scene's own handling or keeps them to itself.
class CFieldListener : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CFieldListener, CHierarchyObject2D)
public:
    void OnPropertyChange(const CClassField* field) override
    {
        m_Heard.emplace_back(field->GetName());
        if (m_HandsOn)
            CHierarchyObject2D::OnPropertyChange(field);
    }

    std::vector<std::string> m_Heard;
    bool m_HandsOn = true;
    float m_Level = 0.0f;
};

TV_RTTI_IMPLEMENT(CFieldListener, 0)

bool CFieldListener::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// The same above a panel, whose own change the setters may pass by: a class below it that has one of its
// own must still hear every change.
class CPanelFieldListener : public CPanel
{
    TV_RTTI_CLASS(CPanelFieldListener, CPanel)
public:
    void OnPropertyChange(const CClassField* field) override
    {
        m_Heard.emplace_back(field->GetName());
        CPanel::OnPropertyChange(field);
    }

    std::vector<std::string> m_Heard;
};

TV_RTTI_IMPLEMENT(CPanelFieldListener, 0)

bool CPanelFieldListener::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Each setter of a field that enters the caches, on an object of the scene's own class and on listeners:
// a listener hears one change once and a repeated value not at all, and every way leaves the caches of the
// object and of a child it carries stale, so the next reads (and the next frame) see the change.
TEST(SceneTransform, EachSetterIsHeardOnceAndMarksTheSubtreeStale)
{
    struct SCase
    {
        const char* m_Name;
        const char* m_Field;
        void (*m_Apply)(CHierarchyObject2D& parent);
        // Whether applying it again gives the same value.
        bool m_Repeatable;
        vec2 m_ChildAbsolute;
        float m_ChildAlpha;
    };
    const SCase cases[] = {
        {"SetPosition", "Position",
         [](CHierarchyObject2D& o) {
             o.SetPosition(vec2{30.0f, 40.0f});
         },
         true, vec2{35.0f, 40.0f}, 1.0f},
        {"Move", "Position",
         [](CHierarchyObject2D& o) {
             o.Move(vec2{1.0f, 2.0f});
         },
         false, vec2{16.0f, 22.0f}, 1.0f},
        {"MoveAbsolute", "Position",
         [](CHierarchyObject2D& o) {
             o.MoveAbsolute(vec2{-4.0f, 3.0f});
         },
         false, vec2{11.0f, 23.0f}, 1.0f},
        {"SetPositionAbsolute", "Position",
         [](CHierarchyObject2D& o) {
             o.SetPositionAbsolute(vec2{100.0f, 50.0f});
         },
         true, vec2{105.0f, 50.0f}, 1.0f},
        {"SetRotation", "Rotation",
         [](CHierarchyObject2D& o) { o.SetRotation(static_cast<float>(M_PI / 2)); }, true, vec2{10.0f, 25.0f},
         1.0f},
        {"RotateBy", "Rotation", [](CHierarchyObject2D& o) { o.RotateBy(static_cast<float>(M_PI / 2)); },
         false, vec2{10.0f, 25.0f}, 1.0f},
        {"SetScale", "Scale",
         [](CHierarchyObject2D& o) {
             o.SetScale(vec2{2.0f, 3.0f});
         },
         true, vec2{20.0f, 20.0f}, 1.0f},
        {"SetForceColor", "Force Color", [](CHierarchyObject2D& o) { o.SetForceColor(true); }, true,
         vec2{15.0f, 20.0f}, 0.5f},
    };
    enum EKind
    {
        kSceneClass,
        kHandingOn,
        kKeepingToItself,
        kPanel,
        kPanelListener,
    };
    for (const SCase& c : cases)
    {
        for (const EKind kind : {kSceneClass, kHandingOn, kKeepingToItself, kPanel, kPanelListener})
        {
            SCOPED_TRACE(std::string(c.m_Name) + ", kind " + std::to_string(kind));
            SHierarchyHolder hierarchy;
            std::shared_ptr<CHierarchyObject2D> parent;
            CFieldListener* listener = nullptr;
            CPanelFieldListener* panelListener = nullptr;
            if (kind == kSceneClass)
            {
                parent = Make<CHierarchyObject2D>(*hierarchy.m_Hierarchy, "Parent", nullptr);
            }
            else if (kind == kPanel)
            {
                parent = Make<CPanel>(*hierarchy.m_Hierarchy, "Parent", nullptr);
            }
            else if (kind == kPanelListener)
            {
                auto made = Make<CPanelFieldListener>(*hierarchy.m_Hierarchy, "Parent", nullptr);
                panelListener = made.get();
                parent = made;
            }
            else
            {
                auto made = Make<CFieldListener>(*hierarchy.m_Hierarchy, "Parent", nullptr);
                made->m_HandsOn = kind == kHandingOn;
                listener = made.get();
                parent = made;
            }
            auto child = Make<CHierarchyObject2D>(*hierarchy.m_Hierarchy, "Child", parent);
            parent->SetPosition(vec2{10.0f, 20.0f});
            parent->SetAlpha(0.5f);
            child->SetPosition(vec2{5.0f, 0.0f});
            // The caches worked out before the change, as a frame would have left them.
            ExpectNear(child->GetPositionAbsolute(), vec2{15.0f, 20.0f});
            ASSERT_FLOAT_EQ(child->GetColorAbsolute().a, 1.0f);
            ASSERT_FLOAT_EQ(parent->GetColorAbsolute().a, 0.5f);
            if (listener != nullptr)
                listener->m_Heard.clear();
            if (panelListener != nullptr)
                panelListener->m_Heard.clear();

            c.m_Apply(*parent);
            if (listener != nullptr)
                EXPECT_EQ(listener->m_Heard, (std::vector<std::string>{c.m_Field}));
            if (panelListener != nullptr)
                EXPECT_EQ(panelListener->m_Heard, (std::vector<std::string>{c.m_Field}));
            ExpectNear(child->GetPositionAbsolute(), c.m_ChildAbsolute);
            EXPECT_FLOAT_EQ(child->GetColorAbsolute().a, c.m_ChildAlpha);
            if (c.m_Repeatable)
            {
                c.m_Apply(*parent);
                if (listener != nullptr)
                    EXPECT_EQ(listener->m_Heard.size(), 1u) << "a repeated value was heard";
                if (panelListener != nullptr)
                    EXPECT_EQ(panelListener->m_Heard.size(), 1u) << "a repeated value was heard";
            }

            // After a frame has worked the caches out and found the tree still, a move is seen again.
            hierarchy.m_Hierarchy->Update(1.0f / 60.0f);
            hierarchy.m_Hierarchy->PreRender();
            parent->SetPosition(parent->GetPosition() + vec2{1.0f, 0.0f});
            ExpectNear(child->GetPositionAbsolute(), c.m_ChildAbsolute + vec2{1.0f, 0.0f});
        }
    }
}

// A notice given through a handle reaches the object with the field the handle was last set to, and only
// while that field lives: the notice skipped through a handle not yet set (or set to no field) leaves the
// handle set afterwards heard at the next change, and a field gone with its class while the handle still
// names it is no longer told of, nor read, until the handle is set again.
TEST(SceneFieldNotice, AHandleTellsOfItsLiveFieldOnly)
{
    SHierarchyHolder hierarchy;
    auto listener = Make<CFieldListener>(*hierarchy.m_Hierarchy, "Listener", nullptr);
    listener->m_HandsOn = false;
    // Fields of two classes of their own, one of them taken away below with its field.
    auto kept = CreateClassTypeInfo("CNoticeKept", sizeof(CFieldListener), nullptr, nullptr, nullptr, 0);
    auto taken = CreateClassTypeInfo("CNoticeTaken", sizeof(CFieldListener), nullptr, nullptr, nullptr, 0);
    const std::shared_ptr<CClassField> level =
        kept->AddField(CreateField("", "Level", &CFieldListener::m_Level));
    // A field without a value, as the class's list of timers is, tells of no change.
    const std::shared_ptr<CClassField> plain = kept->AddField(CreateField("", "Plain"));
    std::weak_ptr<CClassField> gone = taken->AddField(CreateField("", "Gone", &CFieldListener::m_Level));
    ASSERT_TRUE(level && plain && !gone.expired());
    SFieldHandle handle;
    struct SStep
    {
        const char* m_Name;
        std::function<void()> m_Before;
        const char* m_Heard; // null: nothing heard
    };
    const SStep steps[] = {
        {"a handle never set", [] {}, nullptr},
        {"set after the notice it skipped", [&] { handle.Set(level); }, "Level"},
        {"set to another field", [&] { handle.Set(gone.lock()); }, "Gone"},
        {"its field gone with its class",
         [&] {
             taken.reset();
             EXPECT_TRUE(gone.expired()) << "the class kept its field";
         },
         nullptr},
        {"set again after its field went", [&] { handle.Set(level); }, "Level"},
        {"set to no field", [&] { handle.Set(nullptr); }, nullptr},
        {"set to a field without a value", [&] { handle.Set(plain); }, nullptr},
    };
    for (const SStep& step : steps)
    {
        SCOPED_TRACE(step.m_Name);
        listener->m_Heard.clear();
        step.m_Before();
        listener->NotifyFieldChanged(handle);
        if (step.m_Heard == nullptr)
            EXPECT_TRUE(listener->m_Heard.empty());
        else
            EXPECT_EQ(listener->m_Heard, (std::vector<std::string>{step.m_Heard}));
    }
}

// A 2-D object whose class has its own hook for a new transformation; it keeps the offsets it was told of.
class CTransformListener : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CTransformListener, CHierarchyObject2D)
public:
    void OnTransformationChanged() override { m_Told.push_back(m_Transformation.m[12]); }

    std::vector<float> m_Told;
};

TV_RTTI_IMPLEMENT(CTransformListener, 0)

bool CTransformListener::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// The scene's own classes are not told of a new transformation, whose hook does nothing; a class with its
// own hook is told of each one, worked out by a read or by a frame, moved itself or with its parent, beside
// siblings of the scene's own class that the same frames work out.
TEST(SceneTransform, AClassWithItsOwnHookIsToldOfEachNewTransformation)
{
    SHierarchyHolder hierarchy;
    auto parent = Make<CHierarchyObject2D>(*hierarchy.m_Hierarchy, "Parent", nullptr);
    auto before = Make<CHierarchyObject2D>(*hierarchy.m_Hierarchy, "Before", parent);
    auto listener = Make<CTransformListener>(*hierarchy.m_Hierarchy, "Listener", parent);
    auto after = Make<CHierarchyObject2D>(*hierarchy.m_Hierarchy, "After", parent);
    listener->SetPosition(vec2{5.0f, 0.0f});
    ASSERT_FLOAT_EQ(listener->GetTransformation().m[12], 5.0f);
    ASSERT_FALSE(listener->m_Told.empty());
    EXPECT_FLOAT_EQ(listener->m_Told.back(), 5.0f);
    listener->m_Told.clear();
    const float frame = 1.0f / 60.0f;
    hierarchy.m_Hierarchy->Update(frame);
    EXPECT_TRUE(listener->m_Told.empty()) << "told of a transformation that did not change";

    parent->SetPosition(vec2{10.0f, 0.0f});
    before->SetPosition(vec2{1.0f, 0.0f});
    after->SetPosition(vec2{2.0f, 0.0f});
    hierarchy.m_Hierarchy->Update(frame);
    hierarchy.m_Hierarchy->PreRender();
    listener->SetPosition(vec2{6.0f, 0.0f});
    hierarchy.m_Hierarchy->Update(frame);
    hierarchy.m_Hierarchy->PreRender();
    EXPECT_EQ(listener->m_Told, (std::vector<float>{15.0f, 16.0f}));
    EXPECT_FLOAT_EQ(after->GetTransformation().m[12], 12.0f);
}

TEST(SceneVisibility, FollowsTheNearestVisibleAncestorAcrossPlainNodes)
{
    SHierarchyHolder hierarchy;
    auto top = Make(*hierarchy.m_Hierarchy, "Top", nullptr);
    auto plain = Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "Plain", top);
    auto child = Make(*hierarchy.m_Hierarchy, "Child", plain);
    EXPECT_TRUE(child->IsVisible());
    top->Hide();
    EXPECT_FALSE(child->IsVisible());
    EXPECT_TRUE(child->IsVisibleLocal());
    top->Show();
    EXPECT_TRUE(child->IsVisible());
}

TEST(SceneVisibility, ShowAndHideFireOnlyOnAChange)
{
    SHierarchyHolder hierarchy;
    auto lamp = Make(*hierarchy.m_Hierarchy, "Lamp", nullptr);
    auto watcher = Make(*hierarchy.m_Hierarchy, "Watcher", nullptr);
    ASSERT_TRUE(lamp->ConnectTriggerTo("OnShow", watcher.get(), "Shown"));
    Journal().clear();
    lamp->Show();
    EXPECT_TRUE(Journal().empty());
    lamp->Hide();
    lamp->Hide();
    lamp->Show();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Watcher.Shown"}));
}

TEST(SceneTransform, ComposesPivotScaleRotationPositionAndParent)
{
    SHierarchyHolder hierarchy;
    auto parent = Make(*hierarchy.m_Hierarchy, "Parent", nullptr);
    auto child = Make(*hierarchy.m_Hierarchy, "Child", parent);
    EXPECT_EQ(child->GetTransformation(), matrix4());

    parent->SetPosition(vec2{10.0f, 20.0f});
    EXPECT_FLOAT_EQ(parent->GetTransformation().m[12], 10.0f);
    EXPECT_FLOAT_EQ(parent->GetTransformation().m[13], 20.0f);

    parent->SetPivot(vec2{10.0f, 20.0f});
    // Setting the pivot keeps the pixels: the position moved by the pivot change.
    ExpectNear(parent->GetPosition(), vec2{20.0f, 40.0f});
    ExpectNear(parent->LocalToWorld(vec2{0.0f, 0.0f}, true), vec2{10.0f, 20.0f});
    // A child at (0, 0) sits on the parent's pivot.
    ExpectNear(child->GetPositionAbsolute(), parent->GetPositionAbsolute());

    child->SetPosition(vec2{5.0f, 0.0f});
    child->SetPivot(vec2{0.0f, 0.0f});
    child->SetScale(vec2{2.0f, 3.0f});
    child->SetRotation(static_cast<float>(M_PI / 2));
    // p' = ((p - pivot) * S * R + position + parent pivot) * P
    const vec2 local{1.0f, 0.0f};
    const vec2 expected{20.0f + 5.0f + 0.0f, 40.0f + 2.0f};
    ExpectNear(child->LocalToWorld(local, true), expected);
    ExpectNear(child->WorldToLocal(expected, true), local);
    EXPECT_NEAR(child->GetRotationAbsolute(), static_cast<float>(M_PI / 2), 1e-6f);
}

// Moving into a scene with another view, with no 2-D object above before or after: the object itself, a
// plain group above it, or its 2-D parent is moved, its absolute position kept or not. What is read after
// the move (absolute position, transformation, the subtree's too) is the new scene's, and a kept absolute
// position is kept by the local one taking the difference of the views.
TEST(SceneTransform, AMoveIntoAnotherScenesViewLeavesNoStaleCaches)
{
    enum class EMover
    {
        Object,
        Group,
        Parent2D
    };
    struct SCase
    {
        const char* m_Name;
        EMover m_Mover;
        bool m_Keep;
        vec2 m_Absolute; // of the object after the move
        vec2 m_Local;
    };
    // Views: left (100, 0), right (0, 300); the object at (10, 20), under a 2-D parent at (20, 10). A plain
    // group has no position to keep, so its object moves with the view either way.
    const SCase cases[] = {
        {"the object", EMover::Object, false, {10, 320}, {10, 20}},
        {"the object, kept", EMover::Object, true, {110, 20}, {110, -280}},
        {"a plain group", EMover::Group, false, {10, 320}, {10, 20}},
        {"a plain group, kept", EMover::Group, true, {10, 320}, {10, 20}},
        {"its 2-D parent", EMover::Parent2D, false, {30, 330}, {10, 20}},
        {"its 2-D parent, kept", EMover::Parent2D, true, {130, 30}, {10, 20}},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.m_Name);
        SHierarchyHolder holder;
        auto left = MakeSceneWithView(holder, "Left", {100, 0});
        auto right = MakeSceneWithView(holder, "Right", {0, 300});
        std::shared_ptr<CHierarchyObject> above = left;
        std::shared_ptr<CHierarchyObject> mover;
        if (c.m_Mover == EMover::Group)
            above = mover = holder->CreateObject("Group", "CHierarchyObject", left);
        if (c.m_Mover == EMover::Parent2D)
        {
            auto shelf = holder->CreateObject<CHierarchyObject2D>("Shelf", left);
            shelf->SetPosition({20, 10});
            above = mover = shelf;
        }
        auto object = holder->CreateObject<CHierarchyObject2D>("Object", above);
        object->SetPosition({10, 20});
        auto tag = holder->CreateObject<CHierarchyObject2D>("Tag", object);
        tag->SetPosition({1, 2});
        if (!mover)
            mover = object;
        // Every cache filled in the old scene, as a frame would leave them.
        const vec2 before = object->GetPositionAbsolute();
        ExpectNear(before, c.m_Mover == EMover::Parent2D ? vec2{130, 30} : vec2{110, 20});
        object->GetTransformation();
        tag->GetPositionAbsolute();
        tag->GetTransformation();
        if (CHierarchyObject2D* mover2D = mover->GetAs2D())
            mover2D->GetTransformation();

        ASSERT_TRUE(holder->MoveObject(mover, right, c.m_Keep));
        // A kept parent keeps its object's absolute position too, which a stale cache would also give.
        if (c.m_Mover == EMover::Parent2D)
            ExpectNear(mover->GetAs2D()->GetPosition(), c.m_Keep ? vec2{120, -290} : vec2{20, 10});
        ExpectNear(object->GetPosition(), c.m_Local);
        ExpectNear(object->GetPositionAbsolute(), c.m_Absolute);
        const matrix4& drawn = object->GetTransformation();
        ExpectNear(vec2{drawn.m[12], drawn.m[13]}, c.m_Absolute);
        ExpectNear(tag->GetPositionAbsolute(), c.m_Absolute + vec2{1, 2});
        const matrix4& tagDrawn = tag->GetTransformation();
        ExpectNear(vec2{tagDrawn.m[12], tagDrawn.m[13]}, c.m_Absolute + vec2{1, 2});
    }
}

TEST(SceneTransform, SingularTransformationInvertsToZero)
{
    SHierarchyHolder hierarchy;
    auto flat = Make(*hierarchy.m_Hierarchy, "Flat", nullptr);
    flat->SetScale(vec2{0.0f, 1.0f});
    ExpectNear(flat->WorldToLocal(vec2{30.0f, 40.0f}, true), vec2{0.0f, 0.0f});
}

// Vectors into an object's or its parent's space come out exactly as the full inverse gives them, for the
// transforms content uses and a singular one.
TEST(SceneTransform, VectorConversionsMatchTheFullInverseToTheBit)
{
    struct SCase
    {
        vec2 m_Scale;
        float m_Rotation;
        vec2 m_Position;
    };
    const SCase cases[] = {
        {{1.0f, 1.0f}, 0.0f, {0.0f, 0.0f}},     {{1.0f, 1.0f}, 0.0f, {37.5f, -12.25f}},
        {{2.5f, 0.75f}, 0.0f, {3.0f, 4.0f}},    {{1.0f, 1.0f}, 33.0f, {100.0f, 7.0f}},
        {{-1.5f, 3.0f}, 271.0f, {-8.0f, 9.5f}}, {{0.0f, 1.0f}, 10.0f, {1.0f, 1.0f}},
    };
    const vec2 vectors[] = {{1.0f, 0.0f},   {0.0f, 1.0f},  {-3.7f, 12.9f},
                            {1e-7f, -4e6f}, {-0.0f, 2.0f}, {5.0f, -0.0f}};
    SHierarchyHolder hierarchy;
    for (const SCase& c : cases)
    {
        auto parent = Make(*hierarchy.m_Hierarchy, "Parent", nullptr);
        auto child = Make(*hierarchy.m_Hierarchy, "Child", parent);
        parent->SetScale(c.m_Scale);
        parent->SetRotation(c.m_Rotation);
        parent->SetPosition(c.m_Position);
        child->SetRotation(c.m_Rotation * 0.5f);
        for (const vec2& v : vectors)
        {
            const vec2 toParent = child->WorldVectorToParent(v);
            const vec2 parentExpected = TransformVector(v, InverseMatrix(parent->GetTransformation()));
            EXPECT_EQ(std::memcmp(&toParent, &parentExpected, sizeof(vec2)), 0) << c.m_Rotation << " " << v.x;
            const vec2 toLocal = child->WorldVectorToLocal(v);
            const vec2 localExpected = TransformVector(v, InverseMatrix(child->GetTransformation()));
            EXPECT_EQ(std::memcmp(&toLocal, &localExpected, sizeof(vec2)), 0) << c.m_Rotation << " " << v.x;
        }
        hierarchy.m_Hierarchy->DestroyObject(parent);
    }
}

// A point into an object's space, and an object placed at an absolute point, come out exactly as the full
// inverse and the two-step placing (the absolute position, then a move by the difference) give them: under a
// transformed 2-D parent, straight under a transformed scene and with no parent, also after the parent has
// moved (the object keeps what it worked out of its transformation until that changes).
TEST(SceneTransform, PointConversionsAndAbsolutePlacingMatchTheirPlainFormsToTheBit)
{
    struct SCase
    {
        vec2 m_Scale;
        float m_Rotation;
        vec2 m_Position;
    };
    const SCase cases[] = {
        {{1.0f, 1.0f}, 0.0f, {0.0f, 0.0f}},     {{1.0f, 1.0f}, 0.0f, {37.5f, -12.25f}},
        {{2.5f, 0.75f}, 0.0f, {3.0f, 4.0f}},    {{1.0f, 1.0f}, 33.0f, {100.0f, 7.0f}},
        {{-1.5f, 3.0f}, 271.0f, {-8.0f, 9.5f}}, {{0.0f, 1.0f}, 10.0f, {1.0f, 1.0f}},
    };
    const vec2 points[] = {{0.0f, 0.0f}, {1.0f, 0.0f}, {-3.7f, 12.9f}, {1e-7f, -4e6f}, {-0.0f, 2.0f}};
    auto same = [](const vec2& a, const vec2& b) { return std::memcmp(&a, &b, sizeof(vec2)) == 0; };
    SHierarchyHolder hierarchy;
    auto check = [&](CHierarchyObject2D& placed, CHierarchyObject2D& twin, const char* where)
    {
        for (const vec2& p : points)
        {
            // Converted before anything asks for the transformation: a move marks what the object kept too.
            const vec2 fromCorner = placed.WorldToLocal(p, true);
            const vec2 fromPivot = placed.WorldToLocal(p, false);
            const vec2 reference = TransformPoint(p, InverseMatrix(placed.GetTransformation()));
            EXPECT_TRUE(same(fromCorner, reference)) << where << " " << p.x;
            EXPECT_TRUE(same(fromPivot, reference - placed.GetPivot())) << where << " " << p.x;
            placed.SetPositionAbsolute(p);
            twin.MoveAbsolute(p - twin.GetPositionAbsolute());
            EXPECT_TRUE(same(placed.GetPosition(), twin.GetPosition())) << where << " " << p.x;
            EXPECT_TRUE(same(placed.GetPositionAbsolute(), twin.GetPositionAbsolute())) << where << " " << p.x;
        }
    };
    for (const SCase& c : cases)
    {
        auto parent = Make(*hierarchy.m_Hierarchy, "Parent", nullptr);
        auto placed = Make(*hierarchy.m_Hierarchy, "Placed", parent);
        auto twin = Make(*hierarchy.m_Hierarchy, "Twin", parent);
        for (CHierarchyObject2D* object : {placed.get(), twin.get()})
        {
            object->SetPivot(vec2{2.0f, -1.0f});
            object->SetRotation(c.m_Rotation * 0.5f);
        }
        parent->SetScale(c.m_Scale);
        parent->SetRotation(c.m_Rotation);
        parent->SetPosition(c.m_Position);
        check(*placed, *twin, "under a 2-D parent");
        parent->SetPosition(c.m_Position + vec2{11.0f, -3.5f});
        parent->SetRotation(c.m_Rotation + 7.0f);
        check(*placed, *twin, "after the parent moved");

        auto scene = Make<CBaseScene2D>(*hierarchy.m_Hierarchy, "Scene", nullptr);
        auto top = Make(*hierarchy.m_Hierarchy, "Top", scene);
        auto topTwin = Make(*hierarchy.m_Hierarchy, "TopTwin", scene);
        matrix4 view;
        view.m[0] = c.m_Scale.x;
        view.m[5] = c.m_Scale.y;
        view.m[12] = c.m_Position.x;
        view.m[13] = c.m_Position.y;
        scene->SetTransformation(view);
        check(*top, *topTwin, "under a scene");

        // Placed through a plain group, which then moves under another scene and out of both: each place
        // is worked out in its new scene's space, and the same scene's new view is seen as well.
        auto other = Make<CBaseScene2D>(*hierarchy.m_Hierarchy, "Other", nullptr);
        matrix4 otherView;
        otherView.m[0] = 0.5f;
        otherView.m[5] = 2.0f;
        otherView.m[12] = c.m_Position.y - 20.0f;
        otherView.m[13] = 6.0f;
        other->SetTransformation(otherView);
        auto outside = Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "Outside", nullptr);
        auto group = Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "Group", scene);
        auto inGroup = Make(*hierarchy.m_Hierarchy, "InGroup", group);
        auto inGroupTwin = Make(*hierarchy.m_Hierarchy, "InGroupTwin", group);
        check(*inGroup, *inGroupTwin, "in a plain group under a scene");
        ASSERT_TRUE(group->MoveTo(other, false));
        check(*inGroup, *inGroupTwin, "after the group moved under another scene");
        otherView.m[12] += 3.0f;
        other->SetTransformation(otherView);
        check(*inGroup, *inGroupTwin, "after that scene's view changed");
        ASSERT_TRUE(group->MoveTo(outside, false));
        check(*inGroup, *inGroupTwin, "after the group left both scenes");
        hierarchy.m_Hierarchy->DestroyObject(other);
        hierarchy.m_Hierarchy->DestroyObject(outside);

        auto loose = Make(*hierarchy.m_Hierarchy, "Loose", nullptr);
        auto looseTwin = Make(*hierarchy.m_Hierarchy, "LooseTwin", nullptr);
        loose->SetScale(c.m_Scale);
        looseTwin->SetScale(c.m_Scale);
        check(*loose, *looseTwin, "without a parent");
        for (const auto& object : {parent, loose, looseTwin})
            hierarchy.m_Hierarchy->DestroyObject(object);
        hierarchy.m_Hierarchy->DestroyObject(scene);
    }
}

TEST(SceneTransform, ResizeByLeftHandleKeepsTheRightEdge)
{
    SHierarchyHolder hierarchy;
    auto box = Make(*hierarchy.m_Hierarchy, "Box", nullptr);
    box->ResizeByHandle(vec2{-10.0f, 0.0f}, 1);
    EXPECT_FLOAT_EQ(box->GetWidth(), 110.0f);
    ExpectNear(box->GetPosition(), vec2{-10.0f, 0.0f});
    box->ResizeByHandle(vec2{-10.0f, 0.0f}, 8);
    EXPECT_FLOAT_EQ(box->GetWidth(), 110.0f);
}

TEST(SceneColor, ForcedColourReachesChildrenOthersTintOnlyThemselves)
{
    SHierarchyHolder hierarchy;
    auto parent = Make(*hierarchy.m_Hierarchy, "Parent", nullptr);
    auto child = Make(*hierarchy.m_Hierarchy, "Child", parent);
    parent->SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(parent->GetColorAbsolute().a, 0.5f);
    EXPECT_FLOAT_EQ(child->GetColorAbsolute().a, 1.0f);
    parent->SetForceColor(true);
    EXPECT_FLOAT_EQ(child->GetColorAbsolute().a, 0.5f);
}

TEST(SceneHitTest, EdgesAreOutsideForHitTestButInsideForIntersects)
{
    SHierarchyHolder hierarchy;
    auto box = Make(*hierarchy.m_Hierarchy, "Box", nullptr);
    struct SCase
    {
        vec2 point;
        bool hit;
    };
    const SCase cases[] = {{{0.0f, 50.0f}, false},
                           {{50.0f, 0.0f}, false},
                           {{0.5f, 0.5f}, true},
                           {{99.5f, 99.5f}, true},
                           {{100.0f, 50.0f}, false}};
    for (const SCase& row : cases)
        EXPECT_EQ(box->HitTest(row.point), row.hit) << row.point.x << "," << row.point.y;
    EXPECT_EQ(box->HitTestCode(vec2{50.0f, 50.0f}), 10);
    EXPECT_EQ(box->HitTestCode(vec2{150.0f, 50.0f}), 13);

    auto same = Make(*hierarchy.m_Hierarchy, "Same", nullptr);
    EXPECT_TRUE(box->Intersects(same, false, 0.0f));
    auto small = Make(*hierarchy.m_Hierarchy, "Small", nullptr);
    small->SetPosition(vec2{10.0f, 10.0f});
    small->SetWidth(5.0f);
    small->SetHeight(5.0f);
    EXPECT_TRUE(box->Intersects(small, false, 0.0f));
    EXPECT_TRUE(box->Intersects(small, true, 0.0f));
    EXPECT_FALSE(small->Intersects(box, true, 0.0f));
    auto far = Make(*hierarchy.m_Hierarchy, "Far", nullptr);
    far->SetPosition(vec2{500.0f, 0.0f});
    EXPECT_FALSE(box->Intersects(far, false, 0.0f));

    box->SetWidth(0.0f);
    EXPECT_FALSE(box->HitTest(vec2{0.0f, 50.0f}));
}

TEST(SceneHitTest, TopmostVisibleChildBlocksTheObjectsBelow)
{
    SHierarchyHolder hierarchy;
    // The pointer was last seen inside the game area; outside it, nothing is hit while the system cursor
    // shows.
    IInputPositionsTransformer* transformer = SceneServices().m_Input->GetPositionsTransformer();
    transformer->Transform(vec2{50.0f, 50.0f});
    ASSERT_TRUE(transformer->WasLastInside());
    auto below = Make<CWidget>(*hierarchy.m_Hierarchy, "Below", nullptr);
    // A visible but disabled widget that takes input covers the point: it claims it and answers nobody.
    auto cover = Make<CWidget>(*hierarchy.m_Hierarchy, "Cover", nullptr);
    cover->SetEnabled(false);
    bool hit = false;
    EXPECT_FALSE(hierarchy->GetRoot()->HitTestChildren(vec2{50.0f, 50.0f}, false, hit));
    EXPECT_TRUE(hit);
    EXPECT_FALSE(hierarchy->FindWidgetAt(vec2{50.0f, 50.0f}, false));
    cover->Hide();
    EXPECT_EQ(hierarchy->FindWidgetAt(vec2{50.0f, 50.0f}, false), below);
    below->SetNoInput(true);
    EXPECT_FALSE(hierarchy->FindWidgetAt(vec2{50.0f, 50.0f}, false));
}

TEST(SceneActions, FireEveryActionOfTheListInOrder)
{
    SHierarchyHolder hierarchy;
    auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
    auto container = Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "OnUse", owner);
    auto first = Make<CJournalAction>(*hierarchy.m_Hierarchy, "First", container);
    first->m_Result = true;
    auto second = Make<CJournalAction>(*hierarchy.m_Hierarchy, "Second", container);
    second->m_Result = false;
    Make<CJournalAction>(*hierarchy.m_Hierarchy, "OnUse_extra", owner);
    Make<CJournalAction>(*hierarchy.m_Hierarchy, "OnUseless", owner);
    Journal().clear();
    EXPECT_TRUE(owner->FireActions("OnUse"));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"First@OnUse", "Second@OnUse", "OnUse_extra@OnUse"}));
    EXPECT_EQ(GetCurrentFiringEvent(), "");
    EXPECT_FALSE(owner->FireActions("OnMissing"));
}

// A list fired again sees what changed since: an action added, one renamed out of the list, one destroyed, an
// action moved in from elsewhere; and another object of the same class fires its own list in between.
TEST(SceneActions, AListFiredAgainSeesItsChanges)
{
    SHierarchyHolder hierarchy;
    CHierarchy& tree = *hierarchy.m_Hierarchy;
    auto owner = Make(tree, "Owner", nullptr);
    auto other = Make(tree, "Other", nullptr);
    Make<CJournalAction>(tree, "OnUse_A", owner);
    auto b = Make<CJournalAction>(tree, "OnUse_B", owner);
    Make<CJournalAction>(tree, "OnUse_Theirs", other);
    const auto fired = [&](CHierarchyObject& object)
    {
        Journal().clear();
        object.FireActions("OnUse");
        return Journal();
    };
    EXPECT_EQ(fired(*owner), (std::vector<std::string>{"OnUse_A@OnUse", "OnUse_B@OnUse"}));
    EXPECT_EQ(fired(*owner), (std::vector<std::string>{"OnUse_A@OnUse", "OnUse_B@OnUse"}));
    EXPECT_EQ(fired(*other), (std::vector<std::string>{"OnUse_Theirs@OnUse"}));

    auto c = Make<CJournalAction>(tree, "OnUse_C", owner);
    EXPECT_EQ(fired(*owner), (std::vector<std::string>{"OnUse_A@OnUse", "OnUse_B@OnUse", "OnUse_C@OnUse"}));
    b->SetName("Elsewhere");
    EXPECT_EQ(fired(*owner), (std::vector<std::string>{"OnUse_A@OnUse", "OnUse_C@OnUse"}));
    tree.DestroyObject(c);
    EXPECT_EQ(fired(*owner), (std::vector<std::string>{"OnUse_A@OnUse"}));
    b->SetName("OnUse_B");
    ASSERT_TRUE(tree.MoveObject(b, other, false));
    EXPECT_EQ(fired(*owner), (std::vector<std::string>{"OnUse_A@OnUse"}));
    EXPECT_EQ(fired(*other), (std::vector<std::string>{"OnUse_Theirs@OnUse", "OnUse_B@OnUse"}));
}

// Many lists fired in turn, more than the remembered lists can hold, each owner asked for an event its class
// has no list of in between: each firing reaches its own owner's actions of that event (none for the other),
// the first time and when it comes round again.
TEST(SceneActions, ListsFiredInTurnEachReachTheirOwnActions)
{
    SHierarchyHolder hierarchy;
    CHierarchy& tree = *hierarchy.m_Hierarchy;
    constexpr int kOwners = 300;
    std::vector<std::shared_ptr<CJournalObject>> owners;
    for (int i = 0; i < kOwners; ++i)
    {
        owners.push_back(Make(tree, "Owner" + std::to_string(i), nullptr));
        Make<CJournalAction>(tree, "OnUse_" + std::to_string(i), owners.back());
    }
    for (int round = 0; round < 3; ++round)
    {
        for (int step = 0; step < kOwners; ++step)
        {
            // Neighbours in memory and owners far apart, in an order that changes from round to round.
            const int i = (step * 37 + round * 11) % kOwners;
            CJournalObject& owner = *owners[static_cast<size_t>(i)];
            Journal().clear();
            EXPECT_FALSE(owner.FireActions("OnMissing")) << "round " << round << ", owner " << i;
            EXPECT_TRUE(owner.FireActions("OnUse")) << "round " << round << ", owner " << i;
            EXPECT_FALSE(owner.FireActions("OnMissing")) << "round " << round << ", owner " << i;
            EXPECT_EQ(Journal(), (std::vector<std::string>{"OnUse_" + std::to_string(i) + "@OnUse"}))
                << "round " << round << ", owner " << i;
        }
    }
}

// A class that gains an event list while objects of it stand: "OnPoke" is added by the test.
class CPokeOwner : public CJournalObject
{
    TV_RTTI_CLASS(CPokeOwner, CJournalObject)
};

TV_RTTI_IMPLEMENT(CPokeOwner, 0)

bool CPokeOwner::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Objects fresh from a load, many of one class, each fire their list once, as at a location's entry and
// leave: the class is asked for the list's field once for each event, not once for each object. A class that
// gains the list afterwards is asked again, and its objects' actions fire from then on.
TEST(SceneActions, AClassIsAskedForAnEventListOnceWhileItsMembersStand)
{
    SHierarchyHolder hierarchy;
    CHierarchy& tree = *hierarchy.m_Hierarchy;
    constexpr int kOwners = 40;
    std::vector<std::shared_ptr<CPokeOwner>> owners;
    for (int i = 0; i < kOwners; ++i)
    {
        owners.push_back(Make<CPokeOwner>(tree, "Owner" + std::to_string(i), nullptr));
        Make<CJournalAction>(tree, "OnUse_" + std::to_string(i), owners.back());
        Make<CJournalAction>(tree, "OnPoke_" + std::to_string(i), owners.back());
    }
    const uint64_t before = CountEventFieldLookups();
    Journal().clear();
    for (const auto& owner : owners)
    {
        EXPECT_TRUE(owner->FireActions("OnUse")) << owner->GetName();
        EXPECT_FALSE(owner->FireActions("OnPoke")) << owner->GetName() << ": the class has no such list yet";
    }
    EXPECT_EQ(Journal().size(), static_cast<size_t>(kOwners));
    EXPECT_LE(CountEventFieldLookups() - before, 2u) << "one look-up for each event, not for each owner";

    CPokeOwner::GetStaticTypeInfo()->AddField(SetFieldFlags(CreateField("Events", "OnPoke"), kFieldCustom));
    const uint64_t added = CountEventFieldLookups();
    for (int round = 0; round < 2; ++round)
    {
        for (const auto& owner : owners)
        {
            Journal().clear();
            EXPECT_TRUE(owner->FireActions("OnPoke")) << owner->GetName() << ", round " << round;
            EXPECT_EQ(Journal(), (std::vector<std::string>{"OnPoke_" + owner->GetName().substr(5) + "@OnPoke"}));
        }
    }
    EXPECT_LE(CountEventFieldLookups() - added, 1u);
}

TEST(SceneActions, NestedEventsSeeTheOuterEventName)
{
    SHierarchyHolder hierarchy;
    auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
    auto other = Make(*hierarchy.m_Hierarchy, "Other", nullptr);
    auto outer = Make<CJournalAction>(*hierarchy.m_Hierarchy, "OnUse_outer", owner);
    outer->m_NestedOwner = other;
    outer->m_NestedEvent = "OnUse";
    Make<CJournalAction>(*hierarchy.m_Hierarchy, "OnUse_inner", other);
    Journal().clear();
    owner->FireActions("OnUse");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"OnUse_outer@OnUse", "OnUse_inner@OnUse"}));
    outer->m_NestedOwner.reset();
}

TEST(SceneActions, TheOuterListGoesOnAfterALongerNestedOne)
{
    // The nested list is longer than the outer one and fires between its entries: the outer walk must go
    // on with its own next entry, on every firing.
    SHierarchyHolder hierarchy;
    auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
    auto other = Make(*hierarchy.m_Hierarchy, "Other", nullptr);
    auto outer = Make<CJournalAction>(*hierarchy.m_Hierarchy, "OnUse_outer", owner);
    outer->m_NestedOwner = other;
    outer->m_NestedEvent = "OnUse";
    Make<CJournalAction>(*hierarchy.m_Hierarchy, "OnUse_after", owner);
    std::vector<std::string> expected{"OnUse_outer@OnUse"};
    for (int i = 0; i < 12; ++i)
    {
        const std::string name = "OnUse_inner" + std::to_string(i);
        Make<CJournalAction>(*hierarchy.m_Hierarchy, name, other);
        expected.push_back(name + "@OnUse");
    }
    expected.push_back("OnUse_after@OnUse");
    for (int round = 0; round < 2; ++round)
    {
        Journal().clear();
        owner->FireActions("OnUse");
        EXPECT_EQ(Journal(), expected) << round;
    }
    outer->m_NestedOwner.reset();
}

TEST(SceneConditions, EmptyListsPassAndModesDecide)
{
    SHierarchyHolder hierarchy;
    auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
    EXPECT_TRUE(owner->CheckConditions("Checks", true));
    EXPECT_TRUE(owner->CheckConditions("Checks", false));
    auto yes = Make<CFixedCondition>(*hierarchy.m_Hierarchy, "Checks_yes", owner);
    yes->m_Fulfilled = true;
    auto no = Make<CFixedCondition>(*hierarchy.m_Hierarchy, "Checks_no", owner);
    EXPECT_FALSE(owner->CheckConditions("Checks", true));
    EXPECT_TRUE(owner->CheckConditions("Checks", false));
}

// Members of another kind are passed over: a condition or a plain object in an event list does not fire,
// an action in a condition list is not asked, though the list is no longer empty.
TEST(SceneConditions, ListMembersOfAnotherKindArePassedOver)
{
    SHierarchyHolder hierarchy;
    auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
    Make<CFixedCondition>(*hierarchy.m_Hierarchy, "OnUse_condition", owner)->m_Fulfilled = true;
    Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "OnUse_plain", owner);
    auto action = Make<CJournalAction>(*hierarchy.m_Hierarchy, "Checks_action", owner);
    action->m_Result = true;
    Journal().clear();
    EXPECT_FALSE(owner->FireActions("OnUse")) << "the list holds no action";
    EXPECT_TRUE(owner->CheckConditions("Checks", true));
    EXPECT_FALSE(owner->CheckConditions("Checks", false)) << "a list of no conditions holds none of them";
    EXPECT_TRUE(Journal().empty()) << "nothing fired";
}

TEST(SceneTimers, NamedTimerRunsFiresAndIsDiscarded)
{
    SHierarchyHolder hierarchy;
    auto project = std::make_shared<CRecordingProject>();
    hierarchy->SetProject(project);
    auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
    owner->StartTimer("blink", "Tick", 1.0f, true);
    std::shared_ptr<CHierarchyObject> timer = owner->FindChild("Timers_blink");
    ASSERT_TRUE(timer);
    Journal().clear();
    hierarchy->Update(0.4f);
    hierarchy->Update(0.4f);
    EXPECT_TRUE(std::find(Journal().begin(), Journal().end(), "Owner.Tick") == Journal().end());
    hierarchy->Update(0.4f);
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Owner.Tick"), 1);
    project->RunLater();
    EXPECT_FALSE(owner->FindChild("Timers_blink"));

    // Restarting a running timer replaces it; a function the owner lacks leaves no timer behind.
    owner->StartTimer("blink", "Tick", 0.0f, true);
    owner->StartTimer("other", "NoSuchFunction", 1.0f, true);
    EXPECT_FALSE(owner->FindChild("Timers_other"));
    std::shared_ptr<CTimer> restarted = DynamicCast<CTimer>(owner->FindChild("Timers_blink"));
    ASSERT_TRUE(restarted);
    EXPECT_FLOAT_EQ(restarted->GetInterval(), 0.001f);
}

// A stop takes the timers of the name from the whole "Timers" list: the children of a child named "Timers"
// and the children beside it named after the list. A timer of another name, a member of the name that is no
// timer, and a timer whose name runs on from "Timers" without the underscore are left as they were.
TEST(SceneTimers, AStopEndsTheTimersOfItsNameInTheListAndNothingElse)
{
    SHierarchyHolder hierarchy;
    auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
    const std::shared_ptr<CClassTypeInfo>& timerType = CTimer::GetStaticTypeInfo();
    auto container = Make(*hierarchy.m_Hierarchy, "Timers", owner);
    struct SMember
    {
        const char* name;
        bool timer;
        bool inContainer;
        bool stopped;
    };
    const SMember members[] = {
        {"Timers_blink", true, true, true},   {"Timers_other", true, true, false},
        {"Timers_blink", true, false, true},  {"Timers_blinking", true, false, false},
        {"Timersblink", true, false, false},  {"Timers_blink", false, false, false},
        {"Timers_blin", true, false, false},
    };
    std::vector<std::weak_ptr<CHierarchyObject>> made;
    for (const SMember& member : members)
    {
        std::shared_ptr<CHierarchyObject> object =
            hierarchy->CreateObject("made", member.timer ? timerType : CHierarchyObject::GetStaticTypeInfo(),
                                    member.inContainer ? container : owner);
        ASSERT_TRUE(object);
        // Named afterwards: a creation would give a name its parent has already a number.
        object->SetName(member.name);
        if (auto timer = DynamicCast<CTimer>(object))
            timer->StartTimer();
        made.push_back(object);
    }
    owner->StopTimer("blink");
    for (size_t i = 0; i < std::size(members); ++i)
    {
        SCOPED_TRACE(i);
        std::shared_ptr<CHierarchyObject> object = made[i].lock();
        if (members[i].stopped)
        {
            EXPECT_TRUE(!object || object->GetHierarchyPtr() == nullptr) << "a stopped timer is discarded";
            continue;
        }
        ASSERT_TRUE(object);
        EXPECT_EQ(object->GetHierarchyPtr(), hierarchy.m_Hierarchy.get());
        if (auto timer = DynamicCast<CTimer>(object))
            EXPECT_TRUE(timer->IsActive());
    }
}

namespace
{
size_t CountTicks(const std::string& owner)
{
    return static_cast<size_t>(std::count(Journal().begin(), Journal().end(), owner + ".Tick"));
}
} // namespace

// An object restarting a timer over and over in one frame (a widget ending its highlight on every gesture)
// keeps one timer under the timer's own name: the restarts neither pile up stopped timers nor leave a
// numbered one running that the name no longer stops.
TEST(SceneTimers, RestartsWithinAFrameKeepOneTimerThatItsNameStops)
{
    SHierarchyHolder hierarchy;
    auto project = std::make_shared<CRecordingProject>();
    hierarchy->SetProject(project);
    auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
    for (int i = 0; i < 3000; ++i)
        owner->StartTimer("blink", "Tick", 1.0f, true);
    EXPECT_EQ(owner->GetChildCount(), 1u);
    EXPECT_TRUE(owner->FindChild("Timers_blink"));
    Journal().clear();
    hierarchy->Update(1.5f);
    EXPECT_EQ(CountTicks("Owner"), 1u);
    project->RunLater();
    EXPECT_EQ(owner->GetChildCount(), 0u);

    // Restarted, then stopped: nothing is left to fire.
    owner->StartTimer("blink", "Tick", 1.0f, true);
    owner->StartTimer("blink", "Tick", 1.0f, true);
    owner->StopTimer("blink");
    EXPECT_EQ(owner->GetChildCount(), 0u);
    Journal().clear();
    hierarchy->Update(1.5f);
    EXPECT_EQ(CountTicks("Owner"), 0u);

    // Two names restarted in turn keep one timer each, and each fires once.
    for (int i = 0; i < 100; ++i)
    {
        owner->StartTimer("blink", "Tick", 1.0f, true);
        owner->StartTimer("fade", "Tick", 0.5f, true);
    }
    EXPECT_EQ(owner->GetChildCount(), 2u);
    Journal().clear();
    hierarchy->Update(0.75f);
    EXPECT_EQ(CountTicks("Owner"), 1u);
    hierarchy->Update(0.5f);
    EXPECT_EQ(CountTicks("Owner"), 2u);
}

// A timer whose own event starts it again (a repeating reminder) is replaced during the frame's update by
// one of the same name, which fires a period later and which a stop of that name ends.
TEST(SceneTimers, ATimerRestartedFromItsOwnEventKeepsItsName)
{
    SHierarchyHolder hierarchy;
    auto project = std::make_shared<CRecordingProject>();
    hierarchy->SetProject(project);
    auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
    owner->m_RestartOnTick = "remind";
    owner->StartTimer("remind", "Tick", 1.0f, true);
    Journal().clear();
    for (int frame = 0; frame < 3; ++frame)
    {
        hierarchy->Update(1.0f);
        project->RunLater();
    }
    EXPECT_EQ(CountTicks("Owner"), 3u);
    ASSERT_EQ(owner->GetChildCount(), 1u);
    std::shared_ptr<CTimer> timer = DynamicCast<CTimer>(owner->FindChild("Timers_remind"));
    ASSERT_TRUE(timer);
    EXPECT_TRUE(timer->IsActive());
    owner->StopTimer("remind");
    EXPECT_EQ(owner->GetChildCount(), 0u);
    Journal().clear();
    hierarchy->Update(2.0f);
    EXPECT_EQ(CountTicks("Owner"), 0u);
}

// A running timer restarted outside the update is kept and started again as a new one would be: what
// content set on it (looping, repeats, a spread) is gone, it fires once at the new period. Where a kept
// timer could be told from a new one, the restart makes a new one as before: the timer expired and waits
// for its destruction (kept, it would be destroyed running), it is not the owner's last child (a new one
// goes last and is updated after its siblings), it calls another function, something else is connected to
// it or it has actions of its own.
TEST(SceneTimers, ARestartKeepsTheRunningTimerOnlyWhereANewOneWouldBeTheSame)
{
    struct SCase
    {
        const char* what;
        void (*prepare)(CHierarchy& hierarchy, CJournalObject& owner, CTimer& timer);
        const char* function;
        bool kept;
    };
    const SCase cases[] = {
        {"running",
         [](CHierarchy&, CJournalObject&, CTimer& timer)
         {
             timer.SetLooped(true, 3);
             timer.PauseTimer();
         },
         "Tick", true},
        {"expired, awaiting its destruction",
         [](CHierarchy& hierarchy, CJournalObject&, CTimer&) { hierarchy.Update(5.0f); }, "Tick", false},
        {"not the last child",
         [](CHierarchy&, CJournalObject& owner, CTimer&) { owner.StartTimer("other", "Enter", 9.0f, true); },
         "Tick", false},
        {"calling another function", [](CHierarchy&, CJournalObject&, CTimer&) {}, "Enter", false},
        {"connected to more",
         [](CHierarchy&, CJournalObject& owner, CTimer& timer)
         { EXPECT_TRUE(timer.ConnectUniqueTriggerTo("OnStart", &owner, "Shown")); },
         "Tick", false},
        {"with an action of its own",
         [](CHierarchy& hierarchy, CJournalObject&, CTimer& timer)
         { Make<CJournalAction>(hierarchy, "OnTimer_note", timer.GetSelfAs<CHierarchyObject>()); },
         "Tick", false},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        SHierarchyHolder hierarchy;
        auto project = std::make_shared<CRecordingProject>();
        hierarchy->SetProject(project);
        auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
        owner->StartTimer("blink", "Tick", 1.0f, true);
        std::shared_ptr<CTimer> first = DynamicCast<CTimer>(owner->FindChild("Timers_blink"));
        ASSERT_TRUE(first);
        test.prepare(*hierarchy.m_Hierarchy, *owner, *first);
        owner->StartTimer("blink", test.function, 2.0f, true);
        project->RunLater();
        std::shared_ptr<CTimer> now = DynamicCast<CTimer>(owner->FindChild("Timers_blink"));
        ASSERT_TRUE(now);
        EXPECT_EQ(now == first, test.kept);
        EXPECT_EQ(owner->GetChildPtr(owner->GetChildCount() - 1), now.get()) << "the started timer is last";
        EXPECT_TRUE(now->IsActive());
        EXPECT_FALSE(now->IsTimerPaused());
        EXPECT_FLOAT_EQ(now->GetTimeLeft(), 2.0f);
        Journal().clear();
        hierarchy->Update(1.5f);
        hierarchy->Update(1.0f);
        project->RunLater();
        hierarchy->Update(5.0f);
        const std::string called = std::string("Owner.") + test.function;
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), called), 1) << "it fired once, not looped";
        EXPECT_FALSE(owner->FindChild("Timers_blink")) << "and was discarded";
    }
}

// A restart from an event inside the update makes a new timer, which the frame's walk passes over: one kept
// in its place later in the walk would count the frame down at once and fire in the frame it started.
TEST(SceneTimers, ARestartInsideTheUpdateStartsCountingAtTheNextFrame)
{
    SHierarchyHolder hierarchy;
    auto project = std::make_shared<CRecordingProject>();
    hierarchy->SetProject(project);
    auto owner = Make(*hierarchy.m_Hierarchy, "Owner", nullptr);
    owner->m_RestartOnTick = "blink";
    owner->StartTimer("remind", "Tick", 0.5f, true);
    owner->StartTimer("blink", "Tick", 10.0f, true);
    Journal().clear();
    hierarchy->Update(1.0f);
    EXPECT_EQ(CountTicks("Owner"), 1u) << "only the reminder fired";
    project->RunLater();
    std::shared_ptr<CTimer> blink = DynamicCast<CTimer>(owner->FindChild("Timers_blink"));
    ASSERT_TRUE(blink);
    EXPECT_FLOAT_EQ(blink->GetTimeLeft(), 1.0f);
}

// A fast-forward fires the timers of one pass in the tree's order; one restarted by another's expiry is a new
// timer the pass never held, and fires in a later pass, after the rest of this one. Kept in its place, it
// would fire at once, ahead of the objects after its owner.
TEST(SceneTimers, ARestartDuringAFastForwardFiresInALaterPass)
{
    SHierarchyHolder hierarchy;
    auto project = std::make_shared<CRecordingProject>();
    hierarchy->SetProject(project);
    auto first = Make(*hierarchy.m_Hierarchy, "First", nullptr);
    auto second = Make(*hierarchy.m_Hierarchy, "Second", nullptr);
    first->m_RestartOnEnter = "phase";
    first->StartTimer("next", "Enter", 5.0f, true);
    first->StartTimer("phase", "Tick", 5.0f, true);
    second->StartTimer("own", "Tick", 5.0f, true);
    Journal().clear();
    hierarchy->FastForward(nullptr);
    const std::vector<std::string> expected{"First.Enter", "Second.Tick", "First.Tick"};
    std::vector<std::string> fired;
    for (const std::string& entry : Journal())
    {
        if (entry.find(".Update") == std::string::npos)
            fired.push_back(entry);
    }
    EXPECT_EQ(fired, expected);
}

// An object cycling through phases as a morphing object does: each phase's function notes itself and starts
// the next phase's timer, of another name, calling the next phase's function; the first phase may start a
// second timer as well.
class CPhasedObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CPhasedObject, CHierarchyObject)
public:
    void Rise()
    {
        Phase("Rise", "hold", m_HoldFunction, 0.5f);
        if (!m_AlsoOnRise.empty())
            StartTimer(m_AlsoOnRise, "Fall", 0.75f, true);
    }
    void Hold() { Phase("Hold", "fall", "Fall", 0.25f); }
    void Fall() { Phase("Fall", "rise", "Rise", 1.0f); }

    std::string m_HoldFunction = "Hold";
    std::string m_AlsoOnRise;

private:
    void Phase(const char* name, const char* next, const std::string& function, float seconds)
    {
        Journal().push_back(GetName() + "." + name);
        StartTimer(next, function, seconds, true);
    }
};

TV_RTTI_IMPLEMENT(CPhasedObject, 0)

bool CPhasedObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddFunction(CreateFunction("Rise", &CPhasedObject::Rise));
    type->AddFunction(CreateFunction("Hold", &CPhasedObject::Hold));
    type->AddFunction(CreateFunction("Fall", &CPhasedObject::Fall));
    return true;
}

// A phased object that keeps a note of every child its list gains and loses, as a class keeping a list of its
// own over its children hears them.
class CListingPhasedObject : public CPhasedObject
{
    TV_RTTI_CLASS(CListingPhasedObject, CPhasedObject)
public:
    void AddChild(CHierarchyObject* child) override
    {
        m_Edits.push_back("+" + child->GetName());
        CPhasedObject::AddChild(child);
    }
    void RemChild(uint32_t index) override
    {
        if (index < GetChildCount())
            m_Edits.push_back("-" + GetChildPtr(index)->GetName());
        CPhasedObject::RemChild(index);
    }

    std::vector<std::string> m_Edits;
};

TV_RTTI_IMPLEMENT(CListingPhasedObject, 0)

bool CListingPhasedObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

namespace
{
// The owner's running timers, as "name time-left", in the owner's order.
std::string RunningTimers(const CHierarchyObject& owner)
{
    std::string text;
    for (uint32_t i = 0; i < owner.GetChildCount(); ++i)
    {
        auto* timer = dynamic_cast<CTimer*>(owner.GetChildPtr(i));
        if (timer == nullptr || !timer->IsActive())
            continue;
        char left[32];
        std::snprintf(left, sizeof left, " %.2f", timer->GetTimeLeft());
        text += (text.empty() ? "" : ", ") + timer->GetName() + left;
    }
    return text;
}
} // namespace

// A phase ending in the next phase's timer fires when a timer made for it would, and that timer counts from
// the next frame; the timer that ended goes on as the next one, under its name, so that three phases
// cycling for many frames keep one timer, nothing waits for destruction, and a stop of the phase's name
// ends it.
TEST(SceneTimers, APhaseStartingTheNextPhasesTimerHandsItsOwnTimerOn)
{
    SHierarchyHolder hierarchy;
    auto project = std::make_shared<CRecordingProject>();
    hierarchy->SetProject(project);
    auto owner = Make<CPhasedObject>(*hierarchy.m_Hierarchy, "Owner", nullptr);
    owner->StartTimer("rise", "Rise", 1.0f, true);
    const std::weak_ptr<CHierarchyObject> first = owner->FindChild("Timers_rise");
    ASSERT_FALSE(first.expired());
    Journal().clear();
    std::vector<std::string> changes;
    for (int frame = 1; frame <= 28; ++frame)
    {
        SCOPED_TRACE(frame);
        hierarchy->Update(0.25f);
        for (const std::string& entry : Journal())
            changes.push_back(std::to_string(frame) + " " + entry + " -> " + RunningTimers(*owner));
        Journal().clear();
        ASSERT_NE(owner->GetChildCount(), 0u);
        EXPECT_EQ(owner->GetChildCount(), 1u) << "one timer, none waiting for its destruction";
        EXPECT_EQ(owner->GetChildPtr(0), first.lock().get());
        EXPECT_TRUE(project->m_Later.empty());
        project->RunLater();
    }
    const std::vector<std::string> expected{
        "4 Owner.Rise -> Timers_hold 0.50",  "6 Owner.Hold -> Timers_fall 0.25",
        "7 Owner.Fall -> Timers_rise 1.00",  "11 Owner.Rise -> Timers_hold 0.50",
        "13 Owner.Hold -> Timers_fall 0.25", "14 Owner.Fall -> Timers_rise 1.00",
        "18 Owner.Rise -> Timers_hold 0.50", "20 Owner.Hold -> Timers_fall 0.25",
        "21 Owner.Fall -> Timers_rise 1.00", "25 Owner.Rise -> Timers_hold 0.50",
        "27 Owner.Hold -> Timers_fall 0.25", "28 Owner.Fall -> Timers_rise 1.00",
    };
    EXPECT_EQ(changes, expected);
    EXPECT_FALSE(owner->FindChild("Timers_fall")) << "the earlier phases' names are gone with them";
    owner->StopTimer("rise");
    EXPECT_EQ(owner->GetChildCount(), 0u);
    hierarchy->Update(5.0f);
    EXPECT_TRUE(Journal().empty());
}

// An ended timer with siblings after it goes last as it goes on, where a new one would be made: the frame's
// walk goes on over the siblings after it as before, and in later frames the timers fire in the order that
// new ones would.
TEST(SceneTimers, AnEndedTimerGoesOnLastAmongItsSiblingsAsANewOneWould)
{
    SHierarchyHolder hierarchy;
    auto project = std::make_shared<CRecordingProject>();
    hierarchy->SetProject(project);
    auto owner = Make<CPhasedObject>(*hierarchy.m_Hierarchy, "Owner", nullptr);
    owner->StartTimer("rise", "Rise", 1.0f, true);
    owner->StartTimer("other", "Fall", 1.5f, true);
    Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "Marker", owner);
    const std::weak_ptr<CHierarchyObject> first = owner->FindChild("Timers_rise");
    Journal().clear();
    std::vector<std::string> frames;
    for (int frame = 1; frame <= 6; ++frame)
    {
        hierarchy->Update(0.5f);
        project->RunLater();
        std::string line = std::to_string(frame) + ":";
        for (const std::string& entry : Journal())
            line += " " + entry;
        frames.push_back(line + " -> " + RunningTimers(*owner));
        Journal().clear();
    }
    const std::vector<std::string> expected{
        "1: -> Timers_rise 0.50, Timers_other 1.00",
        "2: Owner.Rise -> Timers_other 0.50, Timers_hold 0.50",
        "3: Owner.Fall Owner.Hold -> Timers_rise 1.00, Timers_fall 0.25",
        "4: Owner.Fall -> Timers_rise 1.00",
        "5: -> Timers_rise 0.50",
        "6: Owner.Rise -> Timers_hold 0.50",
    };
    EXPECT_EQ(frames, expected);
    ASSERT_EQ(owner->GetChildCount(), 2u);
    EXPECT_EQ(owner->GetChildPtr(0)->GetName(), "Marker");
    EXPECT_FALSE(first.expired()) << "one of the two timers went on through every phase";
}

// Where the timer going on could be told from a new one, the phase makes a new timer as before, and the one
// that ended is discarded: another child of the owner has the new name (a new timer is numbered), the
// owner's class keeps a list of its own over its children (it hears the new timer added and the ended one
// leave), something else is connected to the timer or it has an action of its own (a start would call
// them), it loops (and goes on looping), or the owner lacks the function (no timer is left, and the failed
// connection is logged).
TEST(SceneTimers, APhaseMakesANewTimerWhereTheEndedOneCouldBeToldApart)
{
    struct SCase
    {
        const char* what;
        void (*prepare)(CHierarchy& hierarchy, CPhasedObject& owner);
        void (*adjust)(CHierarchy& hierarchy, CPhasedObject& owner, CTimer& timer);
        const char* next;
        bool endedRuns;
        bool listing = false;
    };
    const auto nothing = [](CHierarchy&, CPhasedObject&) {};
    const SCase cases[] = {
        {"the name taken",
         [](CHierarchy& hierarchy, CPhasedObject& owner)
         { Make<CHierarchyObject>(hierarchy, "Timers_hold", owner.GetSelfAs<CHierarchyObject>()); },
         [](CHierarchy&, CPhasedObject&, CTimer&) {}, "Timers_hold_1", false},
        {"an owner listing its children", nothing, [](CHierarchy&, CPhasedObject&, CTimer&) {}, "Timers_hold",
         false, true},
        {"connected to more", nothing,
         [](CHierarchy&, CPhasedObject& owner, CTimer& timer)
         { EXPECT_TRUE(timer.ConnectUniqueTriggerTo("OnStart", &owner, "Fall")); },
         "Timers_hold", false},
        {"with an action of its own", nothing,
         [](CHierarchy& hierarchy, CPhasedObject&, CTimer& timer)
         { Make<CJournalAction>(hierarchy, "OnTimer_note", timer.GetSelfAs<CHierarchyObject>()); },
         "Timers_hold", false},
        {"looping", nothing, [](CHierarchy&, CPhasedObject&, CTimer& timer) { timer.SetLooped(true, 0); },
         "Timers_hold", true},
        {"without the function",
         [](CHierarchy&, CPhasedObject& owner) { owner.m_HoldFunction = "NoSuchFunction"; },
         [](CHierarchy&, CPhasedObject&, CTimer&) {}, nullptr, false},
    };
    for (const SCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        SHierarchyHolder hierarchy;
        auto project = std::make_shared<CRecordingProject>();
        hierarchy->SetProject(project);
        std::shared_ptr<CPhasedObject> owner =
            test.listing ? Make<CListingPhasedObject>(*hierarchy.m_Hierarchy, "Owner", nullptr)
                         : Make<CPhasedObject>(*hierarchy.m_Hierarchy, "Owner", nullptr);
        test.prepare(*hierarchy.m_Hierarchy, *owner);
        owner->StartTimer("rise", "Rise", 1.0f, true);
        std::shared_ptr<CTimer> ended = DynamicCast<CTimer>(owner->FindChild("Timers_rise"));
        ASSERT_TRUE(ended);
        test.adjust(*hierarchy.m_Hierarchy, *owner, *ended);
        Journal().clear();
        CCapturedLog log;
        hierarchy->Update(1.0f);
        project->RunLater();
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Owner.Rise"), 1);
        EXPECT_EQ(log.CountLine("Can't connect unique trigger - no function NoSuchFunction in Owner"),
                  test.next == nullptr ? 1 : 0);
        std::shared_ptr<CTimer> next = test.next != nullptr ? DynamicCast<CTimer>(owner->FindChild(test.next))
                                                            : nullptr;
        if (test.next != nullptr)
        {
            ASSERT_TRUE(next);
            EXPECT_NE(next, ended);
            EXPECT_EQ(owner->GetChildPtr(owner->GetChildCount() - 1), next.get()) << "the new timer is last";
            EXPECT_TRUE(next->IsActive());
            EXPECT_FLOAT_EQ(next->GetTimeLeft(), 0.5f);
        }
        EXPECT_EQ(ended->GetHierarchyPtr() != nullptr, test.endedRuns);
        EXPECT_EQ(ended->IsActive(), test.endedRuns);
        if (test.listing)
        {
            const std::vector<std::string> edits{"+Timers_rise", "+Timers_hold", "-Timers_rise"};
            EXPECT_EQ(static_cast<CListingPhasedObject&>(*owner).m_Edits, edits);
        }
        Journal().clear();
        hierarchy->Update(0.5f);
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Owner.Hold"), test.next != nullptr ? 1 : 0);
    }
}

// Of the timers one expiry starts, the first takes the ended timer's place; the second is a new one after
// it, and each fires at its own time.
TEST(SceneTimers, OnlyTheFirstTimerAnExpiryStartsGoesOnInItsPlace)
{
    SHierarchyHolder hierarchy;
    auto project = std::make_shared<CRecordingProject>();
    hierarchy->SetProject(project);
    auto owner = Make<CPhasedObject>(*hierarchy.m_Hierarchy, "Owner", nullptr);
    owner->m_AlsoOnRise = "glow";
    owner->StartTimer("rise", "Rise", 1.0f, true);
    const std::shared_ptr<CHierarchyObject> ended = owner->FindChild("Timers_rise");
    Journal().clear();
    hierarchy->Update(1.0f);
    project->RunLater();
    EXPECT_EQ(RunningTimers(*owner), "Timers_hold 0.50, Timers_glow 0.75");
    EXPECT_EQ(owner->FindChild("Timers_hold"), ended);
    Journal().clear();
    hierarchy->Update(0.5f);
    hierarchy->Update(0.25f);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Owner.Hold", "Owner.Fall", "Owner.Fall"}));
}

TEST(SceneDialogs, StackLogsDoubleOpenAndEmptyClose)
{
    SHierarchyHolder hierarchy;
    auto project = std::make_shared<CRecordingProject>();
    hierarchy->SetProject(project);
    auto first = Make<CDialog>(*hierarchy.m_Hierarchy, "First", nullptr);
    auto second = Make<CDialog>(*hierarchy.m_Hierarchy, "Second", nullptr);
    CCapturedLog log;
    hierarchy->HideDialog(nullptr, true, 0.0f);
    EXPECT_EQ(log.CountLine("No dialog to close"), 1);
    hierarchy->ShowDialog(first, 0.0f);
    hierarchy->ShowDialog(second, 0.0f);
    hierarchy->ShowDialog(first, 0.0f);
    EXPECT_EQ(log.CountLine("Dialog is already opened!"), 1);
    EXPECT_EQ(hierarchy->GetTopDialog(), second);
    std::vector<std::shared_ptr<CDialog>> from;
    hierarchy->CollectDialogsFrom("CDialog", true, from);
    EXPECT_EQ(from.size(), 2u);
    hierarchy->HideDialog(first, false, 0.0f);
    EXPECT_FALSE(hierarchy->GetTopDialog());
    EXPECT_EQ(project->m_Events, (std::vector<std::string>{"shown:first", "shown", "hidden", "hidden:none"}));
}

// With a dialog open the hit test starts from the top dialog: nothing outside it is hit, and where none of
// its widgets is the dialog answers itself; once the dialog has hidden, the scene below answers again.
TEST(SceneDialogs, TheHitTestLooksInsideTheTopDialogOnly)
{
    SHierarchyHolder hierarchy;
    IInputPositionsTransformer* transformer = SceneServices().m_Input->GetPositionsTransformer();
    transformer->Transform(vec2{50.0f, 50.0f});
    auto below = Make<CWidget>(*hierarchy.m_Hierarchy, "Below", nullptr);
    auto dialog = Make<CDialog>(*hierarchy.m_Hierarchy, "Dialog", nullptr);
    auto button = Make<CWidget>(*hierarchy.m_Hierarchy, "Button", dialog);
    dialog->Hide();
    ASSERT_EQ(hierarchy->FindWidgetAt(vec2{50.0f, 50.0f}, false), below);
    hierarchy->ShowDialog(dialog, 0.0f);
    EXPECT_EQ(hierarchy->FindWidgetAt(vec2{50.0f, 50.0f}, false), button);
    button->Hide();
    EXPECT_EQ(hierarchy->FindWidgetAt(vec2{50.0f, 50.0f}, false), dialog) << "the dialog, not what lies below";
    hierarchy->HideDialog(dialog, true, 0.0f);
    EXPECT_FALSE(hierarchy->GetTopDialog());
    EXPECT_EQ(hierarchy->FindWidgetAt(vec2{50.0f, 50.0f}, false), below);
}

// What a situation of the scene holds (a running cut-scene lets no widget but its own take input) stays in the
// scene: the buttons of a dialog shown over it take their clicks (the in-game menu over a cut-scene once took
// none), an entry of the dialog's own rank still judges them, and once the dialog has gone the scene's hold is
// in force again.
TEST(SceneDialogs, ADialogsWidgetsAnswerOnlyToEntriesOfTheDialogsRank)
{
    SHierarchyHolder hierarchy;
    std::shared_ptr<IHierarchyInput> input = GetHierarchyInput();
    ASSERT_TRUE(input && input->GetWidgetsInputManager());
    IActiveWidgetsFilter* filter = input->GetWidgetsInputManager()->GetActiveWidgetsFilter();
    ASSERT_TRUE(filter);
    filter->ClearAll();
    const vec2 point{50.0f, 50.0f};
    SceneServices().m_Input->GetPositionsTransformer()->Transform(point);
    auto below = Make<CWidget>(*hierarchy.m_Hierarchy, "Below", nullptr);
    auto dialog = Make<CDialog>(*hierarchy.m_Hierarchy, "Dialog", nullptr);
    auto button = Make<CWidget>(*hierarchy.m_Hierarchy, "Button", dialog);
    dialog->Hide();
    filter->AddBlockedClass("CWidget", INPUT_FILTER_CUTSCENE);
    EXPECT_FALSE(hierarchy->FindWidgetAt(point, false)) << "the cut-scene holds the scene";
    hierarchy->ShowDialog(dialog, 0.0f);
    EXPECT_EQ(hierarchy->FindWidgetAt(point, false), button);
    filter->AddBlockedClass("CWidget", INPUT_FILTER_DIALOG);
    filter->AddAllowedObject(*dialog, INPUT_FILTER_DIALOG);
    EXPECT_EQ(hierarchy->FindWidgetAt(point, false), dialog) << "the dialog's own entry keeps the button out";
    filter->ClearFilter(INPUT_FILTER_DIALOG);
    hierarchy->HideDialog(dialog, true, 0.0f);
    ASSERT_FALSE(hierarchy->GetTopDialog());
    EXPECT_FALSE(hierarchy->FindWidgetAt(point, false)) << "the dialog's hit tests leave the scene's hold as it was";
    filter->ClearAll();
    EXPECT_EQ(hierarchy->FindWidgetAt(point, false), below);
}

TEST(SceneLocations, EnterTwiceWarnsAndTheRootFiresFirstEnterOnce)
{
    SHierarchyHolder hierarchy;
    auto watcher = Make(*hierarchy.m_Hierarchy, "Watcher", nullptr);
    std::shared_ptr<CHierarchyRoot> root = hierarchy->GetRoot();
    ASSERT_TRUE(root->ConnectTriggerTo("OnEnterLocation", watcher.get(), "Enter"));
    ASSERT_TRUE(root->ConnectTriggerTo("OnFirstEnterLocation", watcher.get(), "FirstEnter"));
    CCapturedLog log;
    Journal().clear();
    hierarchy->EnterLocation();
    hierarchy->EnterLocation();
    EXPECT_EQ(log.CountLine("EnterLocation, second call without LeaveLocation"), 1);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Watcher.Enter", "Watcher.FirstEnter", "Watcher.EnterLocation"}));
    EXPECT_TRUE(watcher->IsFirstEnter());
    EXPECT_FLOAT_EQ(hierarchy->GetLocationTime(), 0.0f);

    Journal().clear();
    hierarchy->LeaveLocation();
    EXPECT_EQ(log.CountLine("No dialog to close"), 0) << "leaving with no dialog open is no fault";
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Watcher.LeaveLocation"}));
    hierarchy->EnterLocation();
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "Watcher.FirstEnter"), 0);
    EXPECT_FALSE(watcher->IsFirstEnter());
}

TEST(SceneResources, RepeatedLoadAndUnloadLogOnce)
{
    SHierarchyHolder hierarchy;
    Make(*hierarchy.m_Hierarchy, "Lamp", nullptr);
    CCapturedLog log;
    hierarchy->LoadResources();
    hierarchy->LoadResources();
    EXPECT_EQ(log.CountLine("Repeated try to load resources"), 1);
    Journal().clear();
    Make(*hierarchy.m_Hierarchy, "Late", nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Late.LoadResources", "Late.OnLoadResources"}));
    hierarchy->UnloadResources();
    hierarchy->UnloadResources();
    EXPECT_EQ(log.CountLine("Resources unloaded"), 1);
}

TEST(SceneFastForward, FinishesShortestAnimationsFirstAndStopsOnEndlessOnes)
{
    SHierarchyHolder hierarchy;
    auto quick = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Quick", nullptr);
    quick->m_Animating = true;
    quick->m_Remaining = 1.0f;
    quick->m_Next = 5.0f;
    auto slow = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Slow", nullptr);
    slow->m_Animating = true;
    slow->m_Remaining = 3.0f;
    Journal().clear();
    hierarchy->FastForward(nullptr);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"Quick.FastForward", "Slow.FastForward", "Quick.FastForward"}));
    EXPECT_FALSE(hierarchy->IsFastForwarding());

    auto endless = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Endless", nullptr);
    endless->m_Animating = true;
    endless->m_Endless = true;
    CCapturedLog log;
    hierarchy->FastForward(nullptr);
    EXPECT_EQ(log.CountLine("FastForward stopped after 10000 passes: objects keep animating"), 1);
}

// A location's leave fast-forwards it twice, and one animating object makes the fast-forward list the whole
// tree: the list takes its room at once, so a wider location costs the leave no more blocks.
TEST(SceneFastForward, ListsTheTreeInOneBlockWhateverItsSize)
{
    const auto fastForwardBlocks = [](int stillObjects)
    {
        SHierarchyHolder hierarchy;
        for (int i = 0; i < stillObjects; ++i)
            Make<CHierarchyObject>(*hierarchy.m_Hierarchy, "still" + std::to_string(i), nullptr);
        auto moving = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Moving", nullptr);
        moving->m_Animating = true;
        moving->m_Remaining = 1.0f;
        // The first frame gives the walks their records.
        hierarchy->Update(0.0f);
        Journal().clear();
        Journal().reserve(4);
        const CAllocationCount blocks;
        hierarchy->FastForward(nullptr);
        const long made = blocks.Made();
        EXPECT_EQ(Journal(), (std::vector<std::string>{"Moving.FastForward"})) << stillObjects;
        return made;
    };
    fastForwardBlocks(4);
    const long few = fastForwardBlocks(4);
    EXPECT_EQ(fastForwardBlocks(20), few);
    EXPECT_EQ(fastForwardBlocks(200), few);
}

TEST(SceneFastForward, TakesEqualAnimationsInTreeOrderAtAnyDepth)
{
    SHierarchyHolder hierarchy;
    auto group = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Group", nullptr);
    auto inner = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Inner", group);
    auto deep = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Deep", inner);
    auto slow = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Slow", group);
    auto last = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Last", nullptr);
    for (const auto& [object, remaining] : {std::pair{deep, 1.0f}, std::pair{slow, 2.0f}, std::pair{last, 1.0f}})
    {
        object->m_Animating = true;
        object->m_Remaining = remaining;
    }
    Journal().clear();
    hierarchy->FastForward(nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Deep.FastForward", "Last.FastForward", "Slow.FastForward"}));
}

// What a question does to the tree is seen by the rest of the selection: objects it ends are neither asked
// nor fast-forwarded, and an animating object it makes is finished as well.
TEST(SceneFastForward, FollowsTreeChangedByTheQuestions)
{
    SHierarchyHolder hierarchy;
    std::weak_ptr<CHierarchyObject> group = Make<CJournalObject>(*hierarchy.m_Hierarchy, "Group", nullptr);
    auto asker = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Asker", group.lock());
    asker->m_Animating = true;
    asker->m_Remaining = 1.0f;
    asker->m_DestroyWhenAsked = group;
    Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Sibling", group.lock())->m_Animating = true;
    auto other = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Other", nullptr);
    other->m_Animating = true;
    other->m_Remaining = 3.0f;
    std::weak_ptr<CAnimatingObject> askerGone = asker;
    asker.reset();
    Journal().clear();
    hierarchy->FastForward(nullptr);
    EXPECT_TRUE(group.expired());
    EXPECT_TRUE(askerGone.expired());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Other.FastForward"}));

    auto maker = Make<CAnimatingObject>(*hierarchy.m_Hierarchy, "Maker", nullptr);
    maker->m_Animating = true;
    maker->m_Remaining = 1.0f;
    maker->m_CreateWhenAsked = "Made";
    Journal().clear();
    hierarchy->FastForward(nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Maker.FastForward", "Made.FastForward"}));
    EXPECT_FALSE(hierarchy->IsFastForwarding());
}
} // namespace Tovra::Test
