// The frame's update and pre-render walks over a large scene, frame after frame with edits between them: the
// objects they reach, the order they reach them in and the draw orders they hand out are those of a plain
// depth-first walk over the whole tree, however much of it the walks pass by as unchanged. The tree the
// expected walk goes over is the test's own record of what it made and edited, not the parents' lists.

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "HierarchyTestSupport.h"
#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/SceneServices.h"
#include "newrenderer/Source/Interfaces/2D/IGfx2DRenderer.h"
#include "newrenderer/Source/Interfaces/2D/IGfxObject2D.h"

namespace Tovra::Test::FrameWalk
{
// Every drawable's update, in the order the walk made them.
std::vector<const void*>& UpdatedDrawables()
{
    static std::vector<const void*> s_Updated;
    return s_Updated;
}

class CWalkRecordingDrawable : public virtual IGfxObject2D
{
public:
    bool IsVisible() override { return m_Visible; }
    bool SetVisible(bool visible) override
    {
        m_Visible = visible;
        return true;
    }
    bool Activate() override { return true; }
    bool Deactivate() override { return true; }
    bool IsActive() override { return true; }
    std::shared_ptr<IGfxOwner> GetParent() override { return {}; }
    bool SetParent(const std::shared_ptr<IGfxOwner>&) override { return true; }
    matrix4& GetTransform() override { return m_Transform; }
    bool SetTransform(const matrix4& transform) override
    {
        m_Transform = transform;
        return true;
    }
    bool SetAbsoluteTransform(const matrix4& transform) override { return SetTransform(transform); }
    uint32_t GetRenderOrder() override { return m_RenderOrder; }
    bool SetRenderOrder(uint32_t order) override
    {
        m_RenderOrder = order;
        return true;
    }
    uint32_t GetLayer() override { return 0; }
    bool SetLayer(uint32_t) override { return true; }
    bool SetSyncTimer(const std::shared_ptr<IAVSyncTimer>&) override { return true; }
    color& GetColor() override { return m_Color; }
    bool SetColor(const color& value) override
    {
        m_Color = value;
        return true;
    }
    int32_t GetBlendMode() override { return 0; }
    bool SetBlendMode(int32_t) override { return true; }
    void Update(float) override { UpdatedDrawables().push_back(this); }
    void ReservedCall() override {}
    void SetOwner(const std::shared_ptr<IGfxOwner>& owner) override { m_Owner = owner.get(); }
    IGfxOwner* GetOwner() const override { return m_Owner; }
    void LoadResources() override {}
    void UnloadResources() override {}

    matrix4 m_Transform;
    color m_Color{1.0f, 1.0f, 1.0f, 1.0f};
    IGfxOwner* m_Owner = nullptr;
    uint32_t m_RenderOrder = 0;
    bool m_Visible = true;
};

// Hands out recording drawables and counts draw orders as the real renderer does.
class CWalkRecordingRenderer final : public IGfx2DRenderer
{
public:
    std::shared_ptr<IGfxObject2D> CreateImage2D() override
    {
        return std::make_shared<CWalkRecordingDrawable>();
    }
    std::shared_ptr<IGfxObject2D> CreateText2D() override
    {
        return std::make_shared<CWalkRecordingDrawable>();
    }
    std::shared_ptr<IGfxObject2D> CreateCustom2D() override
    {
        if (m_NextCustom)
            return std::exchange(m_NextCustom, nullptr);
        return std::make_shared<CWalkRecordingDrawable>();
    }
    std::shared_ptr<IGfxObject2D> CreateAnimatedCustom2D() override
    {
        return std::make_shared<CWalkRecordingDrawable>();
    }
    std::shared_ptr<IGfxObject2D> CreateParticleEmitter2D() override { return {}; }
    std::shared_ptr<IGfxObject2D> CreateWideImage2D() override { return {}; }
    std::shared_ptr<IGfxScene2D> CreateScene2D() override { return {}; }
    std::shared_ptr<IGfxRenderWindow> CreateRenderWindow() override { return {}; }
    std::shared_ptr<IGfxRenderTexture> CreateRenderTexture(const std::string&, int32_t, int32_t,
                                                           uint8_t) override
    {
        return {};
    }
    bool AddRenderPass(const std::shared_ptr<IGfxRenderTarget>&, const std::shared_ptr<IGfxViewport>&,
                       const std::shared_ptr<IGfxScene>&) override
    {
        return false;
    }
    int32_t NextRenderOrder() override { return m_Order++; }
    void SetRenderOrder(int32_t order) override { m_Order = order; }
    uint32_t TakeRenderedCount() override { return 0; }
    bool RenderFrame() override { return true; }

    int32_t m_Order = 0;
    // The drawable the next custom one is, when the test gives one.
    std::shared_ptr<IGfxObject2D> m_NextCustom;
};

// A 2-D object of the scene's own frame functions that tells whether its caches are stale.
class CWalkedObject : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CWalkedObject, CHierarchyObject2D)
public:
    bool IsStale() const { return m_TransformationDirty || m_ColorDirty; }
};

TV_RTTI_IMPLEMENT(CWalkedObject, 0)

bool CWalkedObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Moves the sibling it is given in each of its updates: a change the parent's walk meets after it has
// started, ahead of where it is.
class CSiblingMover : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CSiblingMover, CHierarchyObject2D)
public:
    void Update(float frameTime) override
    {
        CHierarchyObject2D::Update(frameTime);
        if (m_pTarget != nullptr)
            m_pTarget->SetPosition(vec2{static_cast<float>(++m_Moves % 2), 1.0f});
    }
    CHierarchyObject2D* m_pTarget = nullptr;
    int m_Moves = 0;
};

TV_RTTI_IMPLEMENT(CSiblingMover, 0)

bool CSiblingMover::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Has work for as many of its updates as it is given, and answers for its update: idle once the work is done.
class CWorkingObject : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CWorkingObject, CHierarchyObject2D)
public:
    void Update(float frameTime) override
    {
        CHierarchyObject2D::Update(frameTime);
        ++m_Updates;
        if (m_Work > 0)
            --m_Work;
    }
    const CHierarchyObject* UpdateIdleReference() const override
    {
        static const CWorkingObject* const s_Reference = new CWorkingObject();
        return s_Reference;
    }
    bool IsOwnUpdateIdle() override { return m_Work == 0; }
    void GiveWork(int updates)
    {
        m_Work = updates;
        ClearFrameIdle();
    }
    int m_Updates = 0;
    int m_Work = 0;
};

TV_RTTI_IMPLEMENT(CWorkingObject, 0)

bool CWorkingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// An update of its own over the one its base answers for, with no answer of its own.
class CWorkingSubclass : public CWorkingObject
{
    TV_RTTI_CLASS(CWorkingSubclass, CWorkingObject)
public:
    void Update(float frameTime) override { CWorkingObject::Update(frameTime); }
};

TV_RTTI_IMPLEMENT(CWorkingSubclass, 0)

bool CWorkingSubclass::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A pre-render of its own that has work for as many refreshes as it is given, and answers for it: idle once
// the work is done, when the walks number its drawable as the scene's own.
class CRefreshingObject : public CHierarchyObject2D
{
    TV_RTTI_CLASS(CRefreshingObject, CHierarchyObject2D)
public:
    void RefreshRenderState() override
    {
        ++m_Refreshes;
        if (m_Work > 0)
            --m_Work;
        CHierarchyObject2D::RefreshRenderState();
    }
    const CHierarchyObject* RenderIdleReference() const override
    {
        static const CRefreshingObject* const s_Reference = new CRefreshingObject();
        return s_Reference;
    }
    bool IsOwnRenderIdle() override { return m_Work == 0; }
    void GiveWork(int refreshes)
    {
        m_Work = refreshes;
        ClearFrameIdle();
    }
    int m_Refreshes = 0;
    int m_Work = 0;
};

TV_RTTI_IMPLEMENT(CRefreshingObject, 0)

bool CRefreshingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// The answer is its base's: a pre-render of its own that the answer was not given for.
class CRefreshingSubclass : public CRefreshingObject
{
    TV_RTTI_CLASS(CRefreshingSubclass, CRefreshingObject)
public:
    void RefreshRenderState() override { CRefreshingObject::RefreshRenderState(); }
};

TV_RTTI_IMPLEMENT(CRefreshingSubclass, 0)

bool CRefreshingSubclass::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// Answers as its base does but numbers its drawables its own way: that numbering is never the walks'.
class CRenumberingObject : public CRefreshingObject
{
    TV_RTTI_CLASS(CRenumberingObject, CRefreshingObject)
public:
    const CHierarchyObject* RenderIdleReference() const override
    {
        static const CRenumberingObject* const s_Reference = new CRenumberingObject();
        return s_Reference;
    }
    void UpdateGfx(bool unused) override
    {
        ++m_Numberings;
        CHierarchyObject2D::UpdateGfx(unused);
    }
    int m_Numberings = 0;
};

TV_RTTI_IMPLEMENT(CRenumberingObject, 0)

bool CRenumberingObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A node without drawables whose pre-render reaches nothing, not even its children, as an action's: the
// count stands for that empty pre-render.
class CRenderlessNode : public CHierarchyObject
{
    TV_RTTI_CLASS(CRenderlessNode, CHierarchyObject)
public:
    void RefreshRenderState() override { ++m_Refreshes; }
    const CHierarchyObject* RenderIdleReference() const override
    {
        static const CRenderlessNode* const s_Reference = new CRenderlessNode();
        return s_Reference;
    }
    bool IsOwnRenderIdle() override { return true; }
    int m_Refreshes = 0;
};

TV_RTTI_IMPLEMENT(CRenderlessNode, 0)

bool CRenderlessNode::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&)
{
    return true;
}

// A drawable that says whether it has anything to advance, and counts its updates.
class CStillDrawable final : public CWalkRecordingDrawable
{
public:
    bool NeedsUpdate() override { return m_Needs; }
    bool m_Needs = false;
};

// The tree as the test built and edited it: each object's children in the order they were made, moved up
// or down, or moved under it.
struct STreeModel
{
    void Add(CHierarchyObject* parent, CHierarchyObject* child)
    {
        m_Children[parent].push_back(child);
        m_Parent[child] = parent;
    }
    void Remove(CHierarchyObject* child)
    {
        std::vector<CHierarchyObject*>& siblings = m_Children[m_Parent.at(child)];
        siblings.erase(std::find(siblings.begin(), siblings.end(), child));
        m_Parent.erase(child);
    }
    // The object and its subtree are gone: a later object may be made where one of them was.
    void Forget(CHierarchyObject* object)
    {
        for (CHierarchyObject* child : m_Children[object])
        {
            m_Parent.erase(child);
            Forget(child);
        }
        m_Children.erase(object);
    }
    // The child changes places with its neighbour at the offset, as MoveChildUp (-1) and MoveChildDown (+1)
    // do; false at an end of the list.
    bool Step(CHierarchyObject* child, int offset)
    {
        std::vector<CHierarchyObject*>& siblings = m_Children[m_Parent.at(child)];
        const auto index = std::find(siblings.begin(), siblings.end(), child) - siblings.begin();
        if (index + offset < 0 || index + offset >= static_cast<std::ptrdiff_t>(siblings.size()))
            return false;
        std::swap(siblings[index], siblings[index + offset]);
        return true;
    }
    const std::vector<CHierarchyObject*>& ChildrenOf(CHierarchyObject* object) { return m_Children[object]; }
    bool IsInSubtree(CHierarchyObject* object, CHierarchyObject* top)
    {
        for (; object != nullptr; object = m_Parent.count(object) != 0 ? m_Parent.at(object) : nullptr)
            if (object == top)
                return true;
        return false;
    }
    void Collect(CHierarchyObject* object, std::vector<CHierarchyObject*>& objects)
    {
        objects.push_back(object);
        for (CHierarchyObject* child : ChildrenOf(object))
            Collect(child, objects);
    }

    // Hashed: every check of a frame looks up each of the ten thousand objects here, several times.
    std::unordered_map<CHierarchyObject*, std::vector<CHierarchyObject*>> m_Children;
    std::unordered_map<CHierarchyObject*, CHierarchyObject*> m_Parent;
};

// What a plain depth-first walk over the whole tree gives: the drawables' updates in order, the journal
// objects' updates, and the draw orders each 2-D object and drawable takes (numbered from 1, as the
// hierarchy's pre-render starts them).
struct SExpectedFrame
{
    explicit SExpectedFrame(STreeModel& model) : m_Model(model) {}

    STreeModel& m_Model;
    std::vector<const void*> m_Updated;
    std::vector<std::string> m_Journal;
    std::map<const CHierarchyObject2D*, int32_t> m_ObjectOrders;
    std::map<const IGfxObject2D*, uint32_t> m_DrawableOrders;
    int32_t m_NextOrder = 1;

    void Walk(CHierarchyObject& object)
    {
        if (CHierarchyObject2D* object2D = object.GetAs2D())
        {
            if (dynamic_cast<CJournalObject*>(object2D) != nullptr)
                m_Journal.push_back(object.GetName() + ".Update");
            for (const auto& drawable : object2D->GetDrawables())
                m_Updated.push_back(
                    static_cast<const void*>(dynamic_cast<CWalkRecordingDrawable*>(drawable.get())));
        }
        for (CHierarchyObject* child : m_Model.ChildrenOf(&object))
            Walk(*child);
    }
    void Number(CHierarchyObject& object)
    {
        if (CHierarchyObject2D* object2D = object.GetAs2D())
        {
            m_ObjectOrders[object2D] = m_NextOrder++;
            for (const auto& drawable : object2D->GetDrawables())
                m_DrawableOrders[drawable.get()] = static_cast<uint32_t>(m_NextOrder++);
        }
        for (CHierarchyObject* child : m_Model.ChildrenOf(&object))
            Number(*child);
    }
};

class CFrameWalkTest : public ::testing::Test
{
public:
    static constexpr int kGroups = 40;
    static constexpr int kObjects = 10000;

    void SetUp() override
    {
        CHierarchy& hierarchy = *m_Holder.m_Hierarchy;
        const std::shared_ptr<CHierarchyObject> root = hierarchy.GetRoot();
        // Groups of every kind under the root, then objects spread over them and nested a level deeper in
        // places: plain nodes, 2-D objects with no drawable, one or two, and a few that update themselves.
        for (int i = 0; i < kGroups; ++i)
        {
            const std::string name = "group" + std::to_string(i);
            m_Groups.push_back(i % 4 == 3 ? Make<CHierarchyObject>(hierarchy, name, root)
                                          : Make<CWalkedObject>(hierarchy, name, root));
            m_Model.Add(root.get(), m_Groups.back().get());
        }
        std::vector<std::shared_ptr<CHierarchyObject>> parents(m_Groups.begin(), m_Groups.end());
        for (int i = 0; i < kObjects - kGroups; ++i)
        {
            const std::shared_ptr<CHierarchyObject> parent = parents[m_Random() % parents.size()];
            const std::string name = "object" + std::to_string(i);
            const int kind = i % 10;
            std::shared_ptr<CHierarchyObject> object;
            if (kind < 2)
                object = Make<CHierarchyObject>(hierarchy, name, parent);
            else if (kind == 2)
                object = Make<CJournalObject>(hierarchy, name, parent);
            else
                object = Make<CWalkedObject>(hierarchy, name, parent);
            ASSERT_TRUE(object) << name;
            m_Model.Add(parent.get(), object.get());
            // No drawable, one or two; every other object that updates itself has one.
            if (kind >= 7 || (kind == 2 && i % 20 == 2))
                object->GetAs2D()->AddCustom2D();
            if (kind == 9)
                object->GetAs2D()->AddCustom2D();
            // A few get children of their own.
            if (i % 7 == 0)
                parents.push_back(object);
        }
    }

    // One frame, checked against a plain walk over the tree as the test made it.
    void RunFrameAndCheck(const std::string& when)
    {
        CHierarchy& hierarchy = *m_Holder.m_Hierarchy;
        std::vector<CHierarchyObject*> objects;
        m_Model.Collect(hierarchy.GetRootPtr(), objects);
        for (CHierarchyObject* object : objects)
            ASSERT_EQ(object->GetChildren(), m_Model.ChildrenOf(object)) << when << ": " << object->GetName();
        SExpectedFrame expected(m_Model);
        expected.Walk(*hierarchy.GetRoot());
        UpdatedDrawables().clear();
        Journal().clear();
        hierarchy.Update(1.0f / 60.0f);
        ASSERT_EQ(UpdatedDrawables(), expected.m_Updated) << when;
        ASSERT_EQ(Journal(), expected.m_Journal) << when;

        for (CHierarchyObject* object : objects)
        {
            if (auto* frameObject = dynamic_cast<CWalkedObject*>(object))
                ASSERT_FALSE(frameObject->IsStale())
                    << when << ": " << object->GetName() << " kept stale caches";
        }

        // A move between the walks is the pre-render's to work out.
        if (m_MovesBetweenWalks > 0)
        {
            --m_MovesBetweenWalks;
            DozenChild(5).SetPosition(vec2{static_cast<float>(m_MovesBetweenWalks), 9.0f});
        }
        hierarchy.PreRender();
        for (CHierarchyObject* object : objects)
        {
            if (auto* frameObject = dynamic_cast<CWalkedObject*>(object))
                ASSERT_FALSE(frameObject->IsStale())
                    << when << ": " << object->GetName() << " kept stale caches past the pre-render";
        }
        expected.Number(*hierarchy.GetRoot());
        for (const auto& [object, order] : expected.m_ObjectOrders)
            ASSERT_EQ(object->GetRenderOrder(), order) << when << ": " << object->GetName();
        for (const auto& [drawable, order] : expected.m_DrawableOrders)
            ASSERT_EQ(const_cast<IGfxObject2D*>(drawable)->GetRenderOrder(), order) << when;
        EXPECT_EQ(m_Renderer->m_Order, expected.m_NextOrder) << when;
    }

    std::shared_ptr<CHierarchyObject> Pick()
    {
        std::vector<CHierarchyObject*> objects;
        m_Model.Collect(m_Holder.m_Hierarchy->GetRootPtr(), objects);
        return objects[1 + m_Random() % (objects.size() - 1)]->GetSelfAs<CHierarchyObject>();
    }

    // Moves a picked object with its subtree under a picked parent outside it, the drawables' places kept in
    // the scene or not.
    void Reparent(bool keepAbsolutePosition)
    {
        const std::shared_ptr<CHierarchyObject> object = Pick();
        std::shared_ptr<CHierarchyObject> parent = Pick();
        while (m_Model.IsInSubtree(parent.get(), object.get()) ||
               m_Model.m_Parent.at(object.get()) == parent.get())
            parent = Pick();
        ASSERT_TRUE(object->MoveTo(parent, keepAbsolutePosition)) << object->GetName();
        m_Model.Remove(object.get());
        m_Model.Add(parent.get(), object.get());
    }

    void Destroy(const std::shared_ptr<CHierarchyObject>& object)
    {
        m_Model.Remove(object.get());
        m_Model.Forget(object.get());
        m_Holder.m_Hierarchy->DestroyObject(object);
    }

    // A parent of a dozen still children under a group, more than a parent keeps of its busy children.
    void MakeStillDozen()
    {
        CHierarchy& hierarchy = *m_Holder.m_Hierarchy;
        m_Dozen = Make<CWalkedObject>(hierarchy, "dozen", m_Groups[6]);
        ASSERT_TRUE(m_Dozen);
        m_Model.Add(m_Groups[6].get(), m_Dozen.get());
        for (int i = 0; i < 12; ++i)
        {
            auto child = Make<CWalkedObject>(hierarchy, "dozen" + std::to_string(i), m_Dozen);
            ASSERT_TRUE(child);
            m_Model.Add(m_Dozen.get(), child.get());
        }
    }
    CHierarchyObject2D& DozenChild(size_t index)
    {
        return *m_Model.ChildrenOf(m_Dozen.get()).at(index)->GetAs2D();
    }

    std::shared_ptr<CHierarchyObject2D> Pick2D()
    {
        for (;;)
        {
            const std::shared_ptr<CHierarchyObject> object = Pick();
            if (object->GetAs2D() != nullptr)
                return std::static_pointer_cast<CHierarchyObject2D>(object);
        }
    }

    std::shared_ptr<CWalkRecordingRenderer> m_Renderer = std::make_shared<CWalkRecordingRenderer>();
    CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>> m_RendererScope{SceneServices().m_Gfx2DRenderer,
                                                                        m_Renderer};
    SHierarchyHolder m_Holder{"FrameWalk"};
    std::mt19937 m_Random{20261228};
    std::vector<std::shared_ptr<CHierarchyObject>> m_Groups;
    std::shared_ptr<CHierarchyObject> m_Dozen;
    // Frames still to come whose update is followed by a move of one of the dozen before their pre-render.
    int m_MovesBetweenWalks = 0;
    STreeModel m_Model;
    int m_Made = 0;
};

TEST_F(CFrameWalkTest, AStillSceneKeepsItsOrdersFrameAfterFrame)
{
    for (int frame = 0; frame < 4; ++frame)
        RunFrameAndCheck("still frame " + std::to_string(frame));
}

// Each edit between two frames of an otherwise still scene; the frames after it (the first walks what
// changed, the next passes it by again) still match the plain walk.
TEST_F(CFrameWalkTest, EveryKindOfEditIsSeenByTheNextFrames)
{
    struct SEdit
    {
        const char* m_Name;
        void (*m_Apply)(CFrameWalkTest& test);
    };
    const SEdit edits[] = {
        {"a group moved",
         [](CFrameWalkTest& test)
         {
             for (const auto& group : test.m_Groups)
                 if (CHierarchyObject2D* group2D = group->GetAs2D())
                     group2D->SetPosition(group2D->GetPosition() + vec2{3.0f, 1.0f});
         }},
        {"an object moved",
         [](CFrameWalkTest& test) {
             test.Pick2D()->SetPosition(vec2{5.0f, 7.0f});
         }},
        {"an object turned and scaled",
         [](CFrameWalkTest& test)
         {
             const std::shared_ptr<CHierarchyObject2D> object = test.Pick2D();
             object->RotateBy(0.25f);
             object->SetScale(vec2{2.0f, 0.5f});
         }},
        {"a group placed in absolute terms",
         [](CFrameWalkTest& test)
         {
             for (const auto& group : test.m_Groups)
                 if (CHierarchyObject2D* group2D = group->GetAs2D())
                 {
                     group2D->SetPositionAbsolute(vec2{40.0f, 30.0f});
                     return;
                 }
         }},
        {"an object forced to its colour", [](CFrameWalkTest& test) { test.Pick2D()->SetForceColor(true); }},
        {"an object tinted",
         [](CFrameWalkTest& test) {
             test.Pick2D()->SetColor(color{0.5f, 0.5f, 1.0f, 1.0f});
         }},
        {"a drawable added to an idle object", [](CFrameWalkTest& test) { test.Pick2D()->AddCustom2D(); }},
        {"a drawable removed",
         [](CFrameWalkTest& test)
         {
             for (;;)
             {
                 const std::shared_ptr<CHierarchyObject2D> object = test.Pick2D();
                 if (!object->GetDrawables().empty())
                 {
                     const std::shared_ptr<IGfxObject2D> drawable = object->GetDrawables().front();
                     object->RemoveGfx(drawable);
                     return;
                 }
             }
         }},
        {"all drawables removed", [](CFrameWalkTest& test) { test.Pick2D()->RemoveAllGfx(); }},
        {"a child moved up and another down",
         [](CFrameWalkTest& test)
         {
             CHierarchyObject* group = test.m_Groups[5].get();
             const std::vector<CHierarchyObject*> children = test.m_Model.ChildrenOf(group);
             ASSERT_GE(children.size(), 3u);
             ASSERT_TRUE(group->MoveChildUp(children.back()));
             test.m_Model.Step(children.back(), -1);
             ASSERT_TRUE(group->MoveChildDown(children.front()));
             test.m_Model.Step(children.front(), 1);
         }},
        {"an object made under an idle one",
         [](CFrameWalkTest& test)
         {
             const std::shared_ptr<CHierarchyObject> parent = test.Pick();
             auto made = Make<CWalkedObject>(*test.m_Holder.m_Hierarchy,
                                             "made" + std::to_string(test.m_Made++), parent);
             ASSERT_TRUE(made);
             test.m_Model.Add(parent.get(), made.get());
             made->AddCustom2D();
         }},
        {"a leaf destroyed",
         [](CFrameWalkTest& test)
         {
             std::shared_ptr<CHierarchyObject> leaf = test.Pick();
             while (!test.m_Model.ChildrenOf(leaf.get()).empty())
                 leaf = test.Pick();
             test.Destroy(leaf);
         }},
        {"a group hidden",
         [](CFrameWalkTest& test) { static_cast<CVisibleObject&>(*test.m_Groups[2]).Hide(); }},
        {"a hidden group shown again",
         [](CFrameWalkTest& test) { static_cast<CVisibleObject&>(*test.m_Groups[2]).Show(); }},
        {"an object hidden", [](CFrameWalkTest& test) { test.Pick2D()->Hide(); }},
        {"an object with its subtree moved under another, keeping its place",
         [](CFrameWalkTest& test) { test.Reparent(true); }},
        {"an object with its subtree moved under another",
         [](CFrameWalkTest& test) { test.Reparent(false); }},
        {"the first child of a wide group destroyed, then the one before the last",
         [](CFrameWalkTest& test)
         {
             const std::vector<CHierarchyObject*> children = test.m_Model.ChildrenOf(test.m_Groups[9].get());
             ASSERT_GE(children.size(), 3u);
             test.Destroy(children.front()->GetSelfAs<CHierarchyObject>());
             test.Destroy(children[children.size() - 2]->GetSelfAs<CHierarchyObject>());
         }},
        {"a render order set from outside",
         [](CFrameWalkTest& test) { test.Pick2D()->SetRenderOrder(99999); }},
        // A parent keeps the few children that changed since its last walks; these are the edits that
        // leave it more than it keeps, or change the list it kept them by.
        {"a parent of a dozen still children made", [](CFrameWalkTest& test) { test.MakeStillDozen(); }},
        {"every one of the dozen moved",
         [](CFrameWalkTest& test)
         {
             for (size_t i = 0; i < 12; ++i)
                 test.DozenChild(i).SetPosition(vec2{1.0f, static_cast<float>(i)});
         }},
        {"two of the dozen moved, the last one first",
         [](CFrameWalkTest& test)
         {
             test.DozenChild(11).SetPosition(vec2{2.0f, 0.0f});
             test.DozenChild(3).SetPosition(vec2{2.0f, 0.0f});
         }},
        {"one of the dozen moved after two updates, before their pre-renders",
         [](CFrameWalkTest& test) { test.m_MovesBetweenWalks = 2; }},
        {"one of the dozen moved, then given a drawable",
         [](CFrameWalkTest& test)
         {
             CHierarchyObject2D& moved = test.DozenChild(6);
             moved.SetPosition(vec2{6.0f, 6.0f});
             moved.AddCustom2D();
         }},
        {"the one of the dozen with a drawable moved, then its drawables removed",
         [](CFrameWalkTest& test)
         {
             CHierarchyObject2D& moved = test.DozenChild(6);
             moved.SetPosition(vec2{7.0f, 6.0f});
             moved.RemoveAllGfx();
         }},
        {"an order set from outside on one of the dozen, then an update, then a move",
         [](CFrameWalkTest& test)
         {
             CHierarchyObject2D& moved = test.DozenChild(9);
             moved.SetRenderOrder(99999);
             // An update with no pre-render after it, as when a frame is only stepped: the move that follows
             // leaves the orders set from outside to the next pre-render.
             test.m_Holder.m_Hierarchy->Update(1.0f / 60.0f);
             moved.SetPosition(vec2{8.0f, 6.0f});
         }},
        {"one of the dozen moved, then it and its neighbour changed places",
         [](CFrameWalkTest& test)
         {
             CHierarchyObject2D& moved = test.DozenChild(4);
             moved.SetPosition(vec2{3.0f, 0.0f});
             ASSERT_TRUE(test.m_Dozen->MoveChildDown(&moved));
             test.m_Model.Step(&moved, 1);
         }},
        {"one of the dozen moved, then one before it destroyed",
         [](CFrameWalkTest& test)
         {
             test.DozenChild(8).SetPosition(vec2{4.0f, 0.0f});
             test.Destroy(test.DozenChild(2).GetSelfAs<CHierarchyObject>());
         }},
        {"one of the dozen moved, then a child appended to them",
         [](CFrameWalkTest& test)
         {
             test.DozenChild(0).SetPosition(vec2{5.0f, 0.0f});
             auto made = Make<CWalkedObject>(*test.m_Holder.m_Hierarchy, "dozen-appended", test.m_Dozen);
             ASSERT_TRUE(made);
             test.m_Model.Add(test.m_Dozen.get(), made.get());
         }},
        // A move alone below a parent leaves the parent as idle for the pre-render as it was once the
        // update is over; these are the edits that must still have the pre-render visit it.
        {"one of the dozen moved, then another given a drawable",
         [](CFrameWalkTest& test)
         {
             test.DozenChild(1).SetPosition(vec2{1.0f, 2.0f});
             test.DozenChild(10).AddCustom2D();
         }},
        {"one of the dozen moved, then another's drawables removed",
         [](CFrameWalkTest& test)
         {
             test.DozenChild(2).SetPosition(vec2{2.0f, 2.0f});
             test.DozenChild(10).RemoveAllGfx();
         }},
        {"one of the dozen moved, then another hidden",
         [](CFrameWalkTest& test)
         {
             test.DozenChild(3).SetPosition(vec2{3.0f, 2.0f});
             test.DozenChild(7).Hide();
         }},
        {"one of the dozen moved, then an order set from outside on another",
         [](CFrameWalkTest& test)
         {
             test.DozenChild(4).SetPosition(vec2{4.0f, 2.0f});
             test.DozenChild(8).SetRenderOrder(99999);
         }},
        {"one of the dozen moved before the update and another before the pre-render",
         [](CFrameWalkTest& test)
         {
             test.DozenChild(1).SetPosition(vec2{5.0f, 2.0f});
             test.m_MovesBetweenWalks = 1;
         }},
        {"one of the dozen moved, then it and the one after it changed places",
         [](CFrameWalkTest& test)
         {
             CHierarchyObject2D& moved = test.DozenChild(2);
             moved.SetPosition(vec2{6.0f, 2.0f});
             ASSERT_TRUE(test.m_Dozen->MoveChildDown(&moved));
             test.m_Model.Step(&moved, 1);
         }},
        {"the dozen moved",
         [](CFrameWalkTest& test) {
             test.m_Dozen->GetAs2D()->SetPosition(vec2{3.0f, 3.0f});
         }},
        {"the dozen moved, then an order set from outside on it",
         [](CFrameWalkTest& test)
         {
             test.m_Dozen->GetAs2D()->SetPosition(vec2{4.0f, 3.0f});
             test.m_Dozen->GetAs2D()->SetRenderOrder(99999);
         }},
        {"the dozen moved, then one of them hidden",
         [](CFrameWalkTest& test)
         {
             test.m_Dozen->GetAs2D()->SetPosition(vec2{5.0f, 3.0f});
             test.DozenChild(9).Hide();
         }},
        {"the dozen moved, then one of them destroyed",
         [](CFrameWalkTest& test)
         {
             test.m_Dozen->GetAs2D()->SetPosition(vec2{6.0f, 3.0f});
             test.Destroy(test.DozenChild(0).GetSelfAs<CHierarchyObject>());
         }},
        {"the dozen moved before the update and one of them before the pre-render",
         [](CFrameWalkTest& test)
         {
             test.m_Dozen->GetAs2D()->SetPosition(vec2{7.0f, 3.0f});
             test.m_MovesBetweenWalks = 1;
         }},
        // A drawable leaves its object busy in every update: these come last among the dozen's edits.
        {"the dozen's parent moved, then one of the dozen given a drawable",
         [](CFrameWalkTest& test)
         {
             test.m_Groups[6]->GetAs2D()->SetPosition(vec2{2.0f, 5.0f});
             test.DozenChild(3).AddCustom2D();
         }},
        {"the dozen moved, then given a drawable itself",
         [](CFrameWalkTest& test)
         {
             test.m_Dozen->GetAs2D()->SetPosition(vec2{6.0f, 3.0f});
             test.m_Dozen->GetAs2D()->AddCustom2D();
         }},
        {"one of the dozen moves a later one in each of its updates",
         [](CFrameWalkTest& test)
         {
             auto mover = Make<CSiblingMover>(*test.m_Holder.m_Hierarchy, "dozen-mover", test.m_Dozen);
             ASSERT_TRUE(mover);
             test.m_Model.Add(test.m_Dozen.get(), mover.get());
             ASSERT_TRUE(test.m_Dozen->MoveChildUp(mover.get()));
             test.m_Model.Step(mover.get(), -1);
             // Settled before the frames: its first update would otherwise visit the target in any case.
             test.RunFrameAndCheck("with the mover's target not chosen yet");
             mover->m_pTarget = &test.DozenChild(test.m_Model.ChildrenOf(test.m_Dozen.get()).size() - 1);
         }},
    };
    RunFrameAndCheck("first frame");
    RunFrameAndCheck("second frame");
    for (const SEdit& edit : edits)
    {
        edit.m_Apply(*this);
        RunFrameAndCheck(std::string("after ") + edit.m_Name);
        RunFrameAndCheck(std::string("a frame later, ") + edit.m_Name);
    }
}

// Many edits at once, at random places, for a run of frames.
TEST_F(CFrameWalkTest, RandomEditsAcrossManyFrames)
{
    for (int frame = 0; frame < 30; ++frame)
    {
        for (int edit = 0; edit < 8; ++edit)
        {
            switch (m_Random() % 6)
            {
            case 0:
                Pick2D()->SetPosition(vec2{static_cast<float>(frame), 0.0f});
                break;
            case 1:
                Pick2D()->AddCustom2D();
                break;
            case 2:
                Pick2D()->RemoveAllGfx();
                break;
            case 3:
            {
                const std::shared_ptr<CHierarchyObject> object = Pick();
                const bool moved = m_Model.Step(object.get(), 1);
                ASSERT_EQ(object->GetParentPtr()->MoveChildDown(object.get()), moved) << object->GetName();
                break;
            }
            case 4:
                Reparent(frame % 2 == 0);
                break;
            default:
                Destroy(Pick());
                break;
            }
        }
        RunFrameAndCheck("random frame " + std::to_string(frame));
    }
}
} // namespace Tovra::Test::FrameWalk

namespace Tovra::Test::FrameWalk
{
// A hierarchy whose drawables the recording renderer makes while the scene lives.
struct SRecordingScene
{
    explicit SRecordingScene(const char* name) : m_Holder{name} {}

    std::shared_ptr<CWalkRecordingRenderer> m_Renderer = std::make_shared<CWalkRecordingRenderer>();
    CSceneServiceScope<std::shared_ptr<IGfx2DRenderer>> m_RendererScope{SceneServices().m_Gfx2DRenderer,
                                                                        m_Renderer};
    SHierarchyHolder m_Holder;
};

// A game's frames: each updates the hierarchy and then lets it prepare its drawing.
void RunFrames(CHierarchy& hierarchy, int count)
{
    for (int i = 0; i < count; ++i)
    {
        hierarchy.Update(1.0f / 60.0f);
        hierarchy.PreRender();
    }
}

// An object whose class answers for its own update is passed by once that update has nothing to do, with
// its parent, and visited again from the change that gives it work; so is one whose drawables have nothing
// to advance until one says it has. A subclass with an update the answer was not given for, and a drawable
// that does not say, are visited every frame.
TEST(FrameIdleTest, AnUpdateOrADrawableWithNothingToDoIsPassedByUntilItHasWorkAgain)
{
    SRecordingScene scene{"FrameIdle"};
    const std::shared_ptr<CWalkRecordingRenderer>& renderer = scene.m_Renderer;
    CHierarchy& hierarchy = *scene.m_Holder.m_Hierarchy;
    const auto group = Make<CWalkedObject>(hierarchy, "group", hierarchy.GetRoot());
    const auto working = Make<CWorkingObject>(hierarchy, "working", group);
    const auto subclass = Make<CWorkingSubclass>(hierarchy, "subclass", hierarchy.GetRoot());
    const auto holderOfStill = Make<CWalkedObject>(hierarchy, "still", group);
    const auto holderOfUnknown = Make<CWalkedObject>(hierarchy, "unknown", hierarchy.GetRoot());
    ASSERT_TRUE(group && working && subclass && holderOfStill && holderOfUnknown);
    const auto still = std::make_shared<CStillDrawable>();
    renderer->m_NextCustom = still;
    ASSERT_EQ(holderOfStill->AddCustom2D(), still);
    const std::shared_ptr<IGfxObject2D> unknown = holderOfUnknown->AddCustom2D();
    ASSERT_TRUE(unknown);

    const auto frames = [&](int count) { RunFrames(hierarchy, count); };
    const auto counted = [](const void* drawable)
    { return std::count(UpdatedDrawables().begin(), UpdatedDrawables().end(), drawable); };

    working->GiveWork(3);
    UpdatedDrawables().clear();
    frames(10);
    // Its three updates of work and no more; the still drawable's first update only.
    EXPECT_EQ(working->m_Updates, 3);
    EXPECT_EQ(subclass->m_Updates, 10);
    EXPECT_EQ(counted(still.get()), 1);
    EXPECT_EQ(counted(unknown.get()), 10);

    working->GiveWork(2);
    frames(10);
    EXPECT_EQ(working->m_Updates, 5) << "work given to an idle object in an idle group";

    UpdatedDrawables().clear();
    still->m_Needs = true;
    frames(3);
    EXPECT_EQ(counted(still.get()), 0) << "a drawable that does not tell is not asked";
    still->GetOwner()->OnDrawableNeedsUpdate();
    frames(3);
    EXPECT_EQ(counted(still.get()), 3);
    still->m_Needs = false;
    UpdatedDrawables().clear();
    frames(3);
    EXPECT_EQ(counted(still.get()), 1);
    EXPECT_EQ(working->m_Updates, 5);
}

// An object updated at every frame (its class has an update of its own) leaves its idle children and its
// still drawables alone from the second frame on, as long as nothing changes: a child given work, a child
// added, a drawable that says it has something to advance again, or one attached, is updated from the next
// frame.
TEST(FrameIdleTest, AnObjectUpdatedEveryFrameLeavesIdleChildrenAndStillDrawablesAloneUntilOneChanges)
{
    SRecordingScene scene{"FrameIdleBusyOwner"};
    const std::shared_ptr<CWalkRecordingRenderer>& renderer = scene.m_Renderer;
    CHierarchy& hierarchy = *scene.m_Holder.m_Hierarchy;
    const auto owner = Make<CWorkingSubclass>(hierarchy, "owner", hierarchy.GetRoot());
    const auto first = Make<CWorkingObject>(hierarchy, "first", owner);
    const auto second = Make<CWorkingObject>(hierarchy, "second", owner);
    ASSERT_TRUE(owner && first && second);
    const auto still = std::make_shared<CStillDrawable>();
    renderer->m_NextCustom = still;
    ASSERT_EQ(owner->AddCustom2D(), still);

    const auto frames = [&](int count) { RunFrames(hierarchy, count); };
    const auto counted = [](const void* drawable)
    { return std::count(UpdatedDrawables().begin(), UpdatedDrawables().end(), drawable); };

    UpdatedDrawables().clear();
    frames(5);
    EXPECT_EQ(owner->m_Updates, 5);
    EXPECT_EQ(first->m_Updates, 1);
    EXPECT_EQ(second->m_Updates, 1);
    EXPECT_EQ(counted(still.get()), 1);

    second->GiveWork(2);
    frames(5);
    EXPECT_EQ(first->m_Updates, 1);
    EXPECT_EQ(second->m_Updates, 3) << "two updates of work, then idle again";

    const auto third = Make<CWorkingObject>(hierarchy, "third", owner);
    frames(3);
    EXPECT_EQ(third->m_Updates, 1) << "a child added is visited";
    EXPECT_EQ(first->m_Updates, 1);

    UpdatedDrawables().clear();
    still->m_Needs = true;
    still->GetOwner()->OnDrawableNeedsUpdate();
    frames(3);
    EXPECT_EQ(counted(still.get()), 3);
    still->m_Needs = false;
    UpdatedDrawables().clear();
    frames(3);
    EXPECT_EQ(counted(still.get()), 1);

    const auto another = std::make_shared<CStillDrawable>();
    renderer->m_NextCustom = another;
    ASSERT_EQ(owner->AddCustom2D(), another);
    UpdatedDrawables().clear();
    frames(3);
    EXPECT_EQ(counted(another.get()), 1) << "a drawable attached is updated once";
    EXPECT_EQ(counted(still.get()), 1) << "and the others with it, once";
    EXPECT_EQ(owner->m_Updates, 22);
}

// The pre-render's counterpart: an object whose class answers for its own pre-render is refreshed through
// it while it has work, then passed by with its parent, its drawable keeping the order a plain walk gives
// it, until a change gives it work again. A subclass with a pre-render the answer was not given for, and a
// class that numbers its drawables its own way, are refreshed through their own functions every frame.
TEST(FrameIdleTest, APreRenderWithNothingToDoIsPassedByUntilItHasWorkAgain)
{
    SRecordingScene scene{"RenderIdle"};
    const std::shared_ptr<CWalkRecordingRenderer>& renderer = scene.m_Renderer;
    CHierarchy& hierarchy = *scene.m_Holder.m_Hierarchy;
    const auto group = Make<CWalkedObject>(hierarchy, "group", hierarchy.GetRoot());
    const auto before = Make<CWalkedObject>(hierarchy, "before", group);
    const auto refreshing = Make<CRefreshingObject>(hierarchy, "refreshing", group);
    const auto after = Make<CWalkedObject>(hierarchy, "after", group);
    const auto subclass = Make<CRefreshingSubclass>(hierarchy, "subclass", hierarchy.GetRoot());
    const auto renumbering = Make<CRenumberingObject>(hierarchy, "renumbering", hierarchy.GetRoot());
    ASSERT_TRUE(group && before && refreshing && after && subclass && renumbering);
    const std::shared_ptr<IGfxObject2D> drawables[] = {before->AddCustom2D(), refreshing->AddCustom2D(),
                                                       after->AddCustom2D(), subclass->AddCustom2D(),
                                                       renumbering->AddCustom2D()};
    for (const std::shared_ptr<IGfxObject2D>& drawable : drawables)
        ASSERT_TRUE(drawable);
    const auto frames = [&](int count) { RunFrames(hierarchy, count); };
    // The orders of a plain walk in tree order: one for each object, then one for each of its drawables.
    const auto expectPlainOrders = [&](const char* when)
    {
        for (size_t i = 0; i < std::size(drawables); ++i)
            EXPECT_EQ(drawables[i]->GetRenderOrder(), drawables[0]->GetRenderOrder() + 2 * i)
                << when << " " << i;
        EXPECT_EQ(renderer->m_Order, static_cast<int32_t>(drawables[4]->GetRenderOrder()) + 1) << when;
    };

    refreshing->GiveWork(3);
    frames(10);
    EXPECT_EQ(refreshing->m_Refreshes, 3) << "its refreshes of work and no more";
    EXPECT_EQ(subclass->m_Refreshes, 10);
    EXPECT_EQ(renumbering->m_Refreshes, 10);
    EXPECT_EQ(renumbering->m_Numberings, 10) << "its own numbering is asked for at every refresh";
    expectPlainOrders("idle");

    refreshing->GiveWork(2);
    frames(10);
    EXPECT_EQ(refreshing->m_Refreshes, 5) << "work given to an idle object in an idle group";
    expectPlainOrders("after the work");

    // An edit ahead of it in its parent's list moves its draw order on: it is numbered again, and still
    // through the walk, not its own pre-render.
    before->AddCustom2D();
    frames(3);
    EXPECT_EQ(refreshing->m_Refreshes, 5);
    EXPECT_EQ(drawables[1]->GetRenderOrder(), drawables[0]->GetRenderOrder() + 3);
    EXPECT_EQ(drawables[2]->GetRenderOrder(), drawables[1]->GetRenderOrder() + 2);
}

// A node whose pre-render reaches nothing is passed by from its first refresh on, whatever its children do;
// a change below it has it refreshed once more; the orders around it are a plain walk's.
TEST(FrameIdleTest, ANodeWhosePreRenderReachesNothingIsPassedByWithItsChildren)
{
    SRecordingScene scene{"RenderlessNode"};
    const std::shared_ptr<CWalkRecordingRenderer>& renderer = scene.m_Renderer;
    CHierarchy& hierarchy = *scene.m_Holder.m_Hierarchy;
    const auto group = Make<CWalkedObject>(hierarchy, "group", hierarchy.GetRoot());
    const auto before = Make<CWalkedObject>(hierarchy, "before", group);
    const auto node = Make<CRenderlessNode>(hierarchy, "node", group);
    const auto below = Make<CWorkingObject>(hierarchy, "below", node);
    const auto after = Make<CWalkedObject>(hierarchy, "after", group);
    ASSERT_TRUE(group && before && node && below && after);
    const std::shared_ptr<IGfxObject2D> first = before->AddCustom2D();
    const std::shared_ptr<IGfxObject2D> last = after->AddCustom2D();
    ASSERT_TRUE(first && last);
    const auto frames = [&](int count) { RunFrames(hierarchy, count); };

    // The working child below keeps the update busy; the pre-render has nothing to do there.
    below->GiveWork(100);
    frames(10);
    EXPECT_EQ(node->m_Refreshes, 1);
    EXPECT_EQ(last->GetRenderOrder(), first->GetRenderOrder() + 2) << "the node takes no order";

    Make<CWalkedObject>(hierarchy, "new", node);
    frames(10);
    EXPECT_EQ(node->m_Refreshes, 2) << "a new child below it";

    before->AddCustom2D();
    frames(3);
    EXPECT_EQ(last->GetRenderOrder(), first->GetRenderOrder() + 3) << "an edit ahead of it";
    EXPECT_EQ(renderer->m_Order, static_cast<int32_t>(last->GetRenderOrder()) + 1);
}

// The bits a parent keeps of its children against a plain array of flags put through the same edits: the
// places around word ends are where a shift or a mask goes wrong.
TEST(ChildIdleBitsTest, FollowTheirChildrenThroughEdits)
{
    constexpr size_t kChildren = 200;
    SChildIdleBits bits;
    std::vector<std::array<bool, 2>> flags;
    for (size_t i = 0; i < kChildren; ++i)
    {
        bits.Append(i);
        flags.push_back({false, false});
    }
    const auto check = [&](const std::string& when)
    {
        for (size_t walk = 0; walk < 2; ++walk)
        {
            const auto kind = static_cast<SChildIdleBits::EWalk>(walk);
            size_t expectedBusy = 0;
            for (size_t i = 0; i < flags.size(); ++i)
            {
                ASSERT_EQ(bits.Test(kind, i), flags[i][walk]) << when << ", walk " << walk << ", child " << i;
                // The next busy child from every place, bounded by the list's end.
                while (expectedBusy < flags.size() && (expectedBusy < i || flags[expectedBusy][walk]))
                    ++expectedBusy;
                ASSERT_EQ(bits.NextBusy(kind, i, flags.size()), expectedBusy) << when << ", from " << i;
            }
            bool all = true;
            for (size_t count = 0; count <= flags.size(); ++count)
            {
                ASSERT_EQ(bits.AllIdle(kind, count), all) << when << ", first " << count;
                all = all && count < flags.size() && flags[count][walk];
            }
        }
    };
    // Every child idle for the update, all but a few for the pre-render.
    for (size_t i = 0; i < kChildren; ++i)
    {
        bits.Set(SChildIdleBits::kUpdate, i);
        flags[i][0] = true;
        if (i % 50 != 7)
        {
            bits.Set(SChildIdleBits::kRender, i);
            flags[i][1] = true;
        }
    }
    check("set");
    const size_t erased[] = {0, 62, 63, 64, 127, 128, 150, 191};
    for (size_t index : erased)
    {
        bits.Erase(index);
        flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(index));
        check("after erasing " + std::to_string(index));
    }
    const std::pair<size_t, size_t> swapped[] = {{0, 1}, {62, 63}, {63, 64}, {6, 7}, {56, 57}};
    for (const auto& [first, second] : swapped)
    {
        bits.Swap(first, second);
        std::swap(flags[first], flags[second]);
        check("after swapping " + std::to_string(first) + " and " + std::to_string(second));
    }
    bits.Reset(SChildIdleBits::kRender, 64);
    flags[64][1] = false;
    bits.ResetBoth(flags.size() - 1);
    flags.back() = {false, false};
    check("after resets");
    // Bits past the end stay clear, so that a child appended is busy.
    bits.Append(flags.size());
    flags.push_back({false, false});
    check("after an append");
    bits.ResetAll();
    for (auto& flag : flags)
        flag = {false, false};
    check("after clearing all");
}
} // namespace Tovra::Test::FrameWalk

namespace Tovra::Test::FrameWalk
{
// The busy children a parent keeps beside its bits: in list order whatever order they changed in, each once,
// and given up (the walks read the list) as soon as one more changed than fit or the bits say more are busy.
TEST(ChildFrameBusyTest, KeepsItsFewBusyChildrenInListOrderOrNone)
{
    constexpr size_t kChildren = 130;
    std::vector<CHierarchyObject*> children;
    std::vector<CHierarchyObject> objects(kChildren);
    for (CHierarchyObject& object : objects)
        children.push_back(&object);
    SChildFrame frame;
    for (size_t i = 0; i < kChildren; ++i)
        frame.m_Idle.Append(i);
    const auto settle = [&](const std::vector<size_t>& busy)
    {
        for (size_t i = 0; i < kChildren; ++i)
        {
            const bool idle = std::find(busy.begin(), busy.end(), i) == busy.end();
            if (idle)
            {
                frame.m_Idle.Set(SChildIdleBits::kUpdate, i);
                frame.m_Idle.Set(SChildIdleBits::kRender, i);
            }
            else
                frame.m_Idle.ResetBoth(i);
        }
    };
    const auto kept = [&]
    {
        std::vector<size_t> slots;
        for (size_t at = 0; at < frame.m_BusyCount; ++at)
        {
            EXPECT_EQ(frame.m_Busy[at], children[frame.m_BusySlots[at]]) << "kept at " << at;
            slots.push_back(frame.m_BusySlots[at]);
        }
        return slots;
    };

    // Counted from the bits once a walk is over: the word ends and the list's last child are where a mask
    // goes wrong.
    settle({0, 63, 64, 129});
    frame.CollectBusy(children);
    ASSERT_TRUE(frame.m_BusyKnown);
    EXPECT_EQ(kept(), (std::vector<size_t>{0, 63, 64, 129}));

    // Noted as they change, in any order, once each.
    settle({});
    frame.CollectBusy(children);
    EXPECT_TRUE(frame.m_BusyKnown);
    EXPECT_TRUE(kept().empty()) << "children both walks pass by are dropped";
    const size_t noted[] = {70, 5, 128, 70, 6, 0, 5};
    for (size_t slot : noted)
    {
        frame.m_Idle.ResetBoth(slot);
        frame.NoteBusy(slot, children[slot]);
    }
    EXPECT_EQ(kept(), (std::vector<size_t>{0, 5, 6, 70, 128}));
    // The next busy child of each walk from a place on, passing by those that walk no longer visits.
    frame.m_Idle.Set(SChildIdleBits::kUpdate, 5);
    EXPECT_EQ(frame.m_BusySlots[frame.NextKeptBusy(SChildIdleBits::kUpdate, 1)], 6u);
    EXPECT_EQ(frame.m_BusySlots[frame.NextKeptBusy(SChildIdleBits::kRender, 1)], 5u);
    EXPECT_EQ(frame.NextKeptBusy(SChildIdleBits::kUpdate, 129), frame.m_BusyCount);
    EXPECT_EQ(frame.KeptAt(70), children[70]);
    EXPECT_EQ(frame.KeptAt(71), nullptr);

    // One more than fit: none is trusted until the bits are counted again, and they say too many.
    for (size_t slot = 20; frame.m_BusyKnown; ++slot)
    {
        ASSERT_LE(slot, 20 + SChildFrame::kBusyCapacity) << "kept more than it holds";
        frame.m_Idle.ResetBoth(slot);
        frame.NoteBusy(slot, children[slot]);
    }
    EXPECT_EQ(frame.KeptAt(70), nullptr);
    frame.CollectBusy(children);
    EXPECT_FALSE(frame.m_BusyKnown);

    // Exactly as many as fit are kept again; a change of places gives them up.
    std::vector<size_t> full;
    for (size_t i = 0; i < SChildFrame::kBusyCapacity; ++i)
        full.push_back(16 * i + 1);
    settle(full);
    frame.CollectBusy(children);
    ASSERT_TRUE(frame.m_BusyKnown);
    EXPECT_EQ(kept(), full);
    frame.MovePlaces();
    EXPECT_FALSE(frame.m_BusyKnown);
}
} // namespace Tovra::Test::FrameWalk
