/*
 * Simulates point bodies joined by damped springs. A CPhysicsObject2D steps its body from Update,
 * and the body moves its owner, first along each spring and then by the collected forces, until it
 * is slow enough to sleep. The links are made in the OnLoad methods: the body finds its owner and
 * registers with it, and a spring hands itself to the bodies at its ends. Objects refer to body,
 * owner and joints through weak pointers, so each use locks them and skips what is gone.
 */
#include "core/Source/Physics/CPhysicsObject2D.h"

#include <cmath>

#include "Include/RTTI/ClassFieldImpl.h"
#include "core/Source/HierarchyAndObjects/CHierarchy.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObjectCollection.h"
#include "core/Source/RTTI/IProperty.h"
#include "platform/Source/Platform/Log.h"

namespace Tovra
{
TV_RTTI_IMPLEMENT(CPhysicsObject2D, 0)
TV_RTTI_IMPLEMENT(CPhysicsBody2D, 0)
TV_RTTI_IMPLEMENT(CPhysicsBodyPoint2D, 0)
TV_RTTI_IMPLEMENT(CSpringJoint2D, 0)

namespace
{
// Set by RegisterMembers and read in CPhysicsObject2D::OnLoad, so the type has to be registered
// before an object loads.
SFieldHandle s_PhysicsBodyField;

// The editor's drop-down of body classes; the game runs without an editor.
std::shared_ptr<IDropDownList> PhysicsBodyClassDropDown()
{
    return {};
}

bool IsInspectionHierarchy(const CHierarchyObject& object)
{
    const std::shared_ptr<CHierarchy> hierarchy = object.GetHierarchy();
    return hierarchy && hierarchy->GetCreationFlag1();
}

float SpringLength(const vec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}
} // namespace

// The position takes the old velocity and only then does the velocity change, so the order of the
// two lines matters. With velocity 2, acceleration 10 and dt 0.1 the position gains 0.2 and the
// velocity becomes 3.
void IntegrateEulerAxis(float acceleration, float dt, float& position, float& velocity)
{
    position += velocity * dt;
    velocity += acceleration * dt;
}

// ---- CPhysicsObject2D ----------------------------------------------------------------------------------

void CPhysicsObject2D::Update(float frameTime)
{
    // One step of kStep is made per update whatever the frame time is, so the motion depends on
    // the number of updates. A frame time of zero or less makes no step.
    if (frameTime > 0.0f)
    {
        if (std::shared_ptr<CPhysicsBody2D> body = m_Body.lock())
            body->Step(kStep);
    }
    CPanel::Update(frameTime);
}

void CPhysicsObject2D::OnLoad()
{
    CPanel::OnLoad();
    const std::shared_ptr<CClassField> field = s_PhysicsBodyField.m_Field.lock();
    const std::shared_ptr<CHierarchyObjectCollection> bodies = CollectListFieldObjects(this, field.get());
    if (bodies->GetCount() > 1)
        TV_LOG_WARNING(2, "%s", ("Object " + GetPath() + " has more than one physics body! Using first one!").c_str());
    // An empty list, or a first entry that is not a CPhysicsBody2D, leaves the object without a
    // body, and the forwarding methods below then do nothing.
    m_Body = bodies->GetCount() > 0 ? DynamicCast<CPhysicsBody2D>(bodies->GetAt(0)) : nullptr;
}

void CPhysicsObject2D::DragEnd(SDragGestureEventInfo& /*gesture*/)
{
    // A sleeping body ignores its springs, so after a drag has changed the distances it has to be
    // woken to react to them.
    if (std::shared_ptr<CPhysicsBody2D> body = m_Body.lock())
        body->Wake();
}

void CPhysicsObject2D::SetBody(const std::shared_ptr<CPhysicsBody2D>& body)
{
    m_Body = body;
}

void CPhysicsObject2D::AddJoint(const std::shared_ptr<CSpringJoint2D>& joint)
{
    // Without a body the joint is not kept anywhere, so the body must be known before a spring
    // registers itself.
    if (std::shared_ptr<CPhysicsBody2D> body = m_Body.lock())
        body->AddJoint(joint);
}

void CPhysicsObject2D::AddForce(const vec2& force)
{
    if (std::shared_ptr<CPhysicsBody2D> body = m_Body.lock())
        body->AddForce(force);
}

void CPhysicsObject2D::AddConstantForce(const vec2& force)
{
    if (std::shared_ptr<CPhysicsBody2D> body = m_Body.lock())
        body->AddConstantForce(force);
}

bool CPhysicsObject2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    s_PhysicsBodyField.Set(type->AddField(SetFieldFlags(CreateField("", "PhysicsBody"), kFieldCustom)) |
                           FieldDropDownFactory(&PhysicsBodyClassDropDown));
    return true;
}

// ---- CPhysicsBody2D ------------------------------------------------------------------------------------

void CPhysicsBody2D::OnLoad()
{
    CHierarchyObject::OnLoad();
    CHierarchyObject* parent = GetParentPtr();
    CHierarchyObject* grandparent = parent != nullptr ? parent->GetParentPtr() : nullptr;
    std::shared_ptr<CHierarchyObject2D> owner =
        grandparent != nullptr ? DynamicCast<CHierarchyObject2D>(grandparent->GetSelf()) : nullptr;
    // The physics object may be the grandparent or the parent. If the grandparent is none, the
    // parent becomes the owner as long as it is a 2-D object; otherwise the owner stays empty and
    // Step does nothing.
    if (!DynamicCast<CPhysicsObject2D>(owner) && parent != nullptr)
        owner = DynamicCast<CHierarchyObject2D>(parent->GetSelf());
    m_Owner = owner;
    if (std::shared_ptr<CPhysicsObject2D> physics = DynamicCast<CPhysicsObject2D>(owner))
        physics->SetBody(GetSelfAs<CPhysicsBody2D>());
    if (!IsInspectionHierarchy(*this))
        Wake();
}

void CPhysicsBody2D::AddJoint(const std::shared_ptr<CSpringJoint2D>& joint)
{
    m_Joints.push_back(joint);
}

void CPhysicsBody2D::AddForce(const vec2& force)
{
    // A pending force acts in a single step, since Step empties this list at its end. Entries in
    // m_ConstantForces stay and count in every step that is made.
    m_PendingForces.push_back(force);
    Wake();
}

void CPhysicsBody2D::AddConstantForce(const vec2& force)
{
    m_ConstantForces.push_back(force);
    Wake();
}

bool CPhysicsBody2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*type*/)
{
    return true;
}

// ---- CPhysicsBodyPoint2D -------------------------------------------------------------------------------

void CPhysicsBodyPoint2D::OnPropertyChange(const CClassField* field)
{
    CPhysicsBody2D::OnPropertyChange(field);
    if (field == nullptr || field->GetName() != "Mass")
        return;
    // A body without a positive, finite mass cannot be accelerated: it stays where it is.
    if (m_Mass > 0.0f && std::isfinite(m_Mass))
    {
        // The inverse is kept so that Step only multiplies: a mass of 4 gives 0.25. The value 0
        // set below for an invalid mass cancels both the pull of the springs and the acceleration
        // from forces.
        m_InverseMass = 1.0f / m_Mass;
        return;
    }
    m_InverseMass = 0.0f;
    TV_LOG_WARNING(1, "%s", ("Object " + GetPath() + " has invalid mass! Body will not move!").c_str());
}

// Springs are handled one after another, each seeing the position and velocity the one before it
// left, so their order affects the result.
void CPhysicsBodyPoint2D::Step(float h)
{
    std::shared_ptr<CHierarchyObject2D> owner = m_Owner.lock();
    if (!m_Awake || !owner)
        return;
    // Every spring acts along itself: this end is moved by its speed towards the other end, pulled towards it
    // by the stretch and damped by that speed. Both ends of a spring are treated alike, each from its side.
    for (const std::weak_ptr<CSpringJoint2D>& entry : m_Joints)
    {
        const std::shared_ptr<CSpringJoint2D> joint = entry.lock();
        if (!joint)
            continue;
        const vec2 delta = joint->GetDelta();
        const float length = SpringLength(delta);
        // Ends that coincide give no direction and would divide by zero. Written this way, the
        // test also skips a length that is not a number.
        if (!(length > 0.0f))
            continue;
        vec2 towardsOther{delta.x / length, delta.y / length};
        const std::shared_ptr<CHierarchyObject2D> nodeB = joint->GetNodeB();
        // The delta runs from node A to node B, so it is turned round when the owner is B. With A
        // at 0,0 and B at 30,40 the length is 50; A gets the direction 0.6, 0.8 and B gets -0.6,
        // -0.8.
        if (nodeB && nodeB->GetGuid() == owner->GetGuid())
            towardsOther = vec2{-towardsOther.x, -towardsOther.y};
        const float speed = m_Velocity.x * towardsOther.x + m_Velocity.y * towardsOther.y;
        // Has to be asked for before the owner is moved, because the joint measures its length
        // again from the current positions.
        const float acceleration = joint->GetAcceleration(m_InverseMass, speed);
        owner->SetPositionAbsolute(owner->GetPositionAbsolute() + towardsOther * (h * speed));
        m_Velocity = m_Velocity + towardsOther * (h * acceleration);
    }
    // The forces move the owner in their step only, by the velocity it had, then change the velocity.
    if (!m_PendingForces.empty() || !m_ConstantForces.empty())
    {
        vec2 force{0.0f, 0.0f};
        for (const vec2& pending : m_PendingForces)
            force = force + pending;
        for (const vec2& constant : m_ConstantForces)
            force = force + constant;
        // A pending force of 3,0 and a constant one of 0,8 on a mass of 2 add up to 3,8 and give
        // an acceleration of 1.5,4.
        const vec2 acceleration = force * m_InverseMass;
        vec2 position = owner->GetPositionAbsolute();
        IntegrateEulerAxis(acceleration.x, h, position.x, m_Velocity.x);
        IntegrateEulerAxis(acceleration.y, h, position.y, m_Velocity.y);
        owner->SetPositionAbsolute(position);
    }
    m_PendingForces.clear();
    // Comparing squares saves the square root. Once asleep, the body returns at the top of Step
    // until it is woken, for instance by a new force or the end of a drag.
    if (m_Velocity.x * m_Velocity.x + m_Velocity.y * m_Velocity.y < kSleepSpeedSquared)
        m_Awake = false;
}

bool CPhysicsBodyPoint2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "Mass", &CPhysicsBodyPoint2D::m_Mass)) | FieldDescription("Mass of the object");
    type->AddField(CreateField("Current velocity of the object", "Velocity", &CPhysicsBodyPoint2D::m_Velocity)) |
        FieldFlags(0x1);
    return true;
}

// ---- CSpringJoint2D ------------------------------------------------------------------------------------

vec2 CSpringJoint2D::EndPosition(const reference_ptr<CHierarchyObject2D>& end)
{
    const std::shared_ptr<CHierarchyObject2D> object = end.lock();
    // An end that is not set, or no longer exists, is replaced by the joint's own position, so a
    // spring with one node hangs from the place of the joint.
    return object ? object->GetPositionAbsolute() : GetPositionAbsolute();
}

vec2 CSpringJoint2D::GetDelta()
{
    return EndPosition(m_NodeB) - EndPosition(m_NodeA);
}

// Positive values pull towards the other end, and a spring shorter than its rest length gives a
// negative pull. With length 50, rest length 40, k 2, inverse mass 0.5, b 0.1 and speed 3 the
// result is 10 * 2 * 0.5 - 0.3 = 9.7. The damping part is not scaled by the mass.
float CSpringJoint2D::GetAcceleration(float inverseMass, float speedTowardsOther)
{
    return (SpringLength(GetDelta()) - m_RestLength) * m_K * inverseMass - m_B * speedTowardsOther;
}

void CSpringJoint2D::OnLoad()
{
    CHierarchyObject2D::OnLoad();
    if (!IsInspectionHierarchy(*this) && !m_Initialized)
    {
        if (m_InitRestFromPosition)
        {
            const std::shared_ptr<CHierarchyObject2D> a = m_NodeA.lock();
            const std::shared_ptr<CHierarchyObject2D> b = m_NodeB.lock();
            // With both ends missing the two positions would be the same and the length 0, so the
            // rest length is left as it is.
            if (a || b)
                m_RestLength = SpringLength(EndPosition(m_NodeB) - EndPosition(m_NodeA));
        }
        // Once this is set, a later load skips the block and keeps the stored rest length instead
        // of measuring a spring that may be stretched by then.
        if (std::shared_ptr<IProperty> initialized = FindProperty("initialized", ""))
            initialized->SetValue(true);
    }
    const std::shared_ptr<CSpringJoint2D> self = GetSelfAs<CSpringJoint2D>();
    for (const reference_ptr<CHierarchyObject2D>* end : {&m_NodeA, &m_NodeB})
    {
        // An end that is some other 2-D object gets no joint, so this spring does not move it and
        // it acts as an anchor.
        if (std::shared_ptr<CPhysicsObject2D> physics = DynamicCast<CPhysicsObject2D>(end->lock()))
            physics->AddJoint(self);
    }
}

bool CSpringJoint2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& type)
{
    type->AddField(CreateField("", "k", &CSpringJoint2D::m_K)) | FieldDescription("Spring constant");
    type->AddField(CreateField("", "b", &CSpringJoint2D::m_B)) | FieldDescription("Spring dumping factor");
    type->AddField(CreateField("", "x0", &CSpringJoint2D::m_RestLength)) | FieldDescription("Spring resting length");
    type->AddField(CreateField("", "Init rest from position", &CSpringJoint2D::m_InitRestFromPosition)) |
        FieldDescription("Tells to init spring rest distance from initial positions");
    type->AddField(CreateField("", "Node A", &CSpringJoint2D::m_NodeA)) |
        FieldDescription("Object at the one end of the spring");
    type->AddField(CreateField("", "Node B", &CSpringJoint2D::m_NodeB)) |
        FieldDescription("Object at the secont end of the spring");
    // OnLoad finds this field by its name to set it, so the two strings have to stay the same.
    type->AddField(CreateField("", "initialized", &CSpringJoint2D::m_Initialized)) | FieldFlags(0x1);
    return true;
}
} // namespace Tovra
