#pragma once
// The marks of a circular labyrinth's rings: blockades that stop and bounce a ball, links through which a
// ball drops or climbs to the next ring, end points where a ball must come to rest. Each has a centre angle
// and an angular width in the board's frame; the minigame reads them as plain records every frame.

#include <cstdint>

#include "Include/RTTI/Reference.h"
#include "core/Source/HierarchyAndObjects/CHierarchyObject.h"

namespace Tovra
{
class CCircularLabyrinthBall;

class CCircularLabyrinthObject : public CHierarchyObject
{
    TV_RTTI_CLASS(CCircularLabyrinthObject, CHierarchyObject)

public:
    enum EKind : int32_t
    {
        KIND_BASE = 0,
        KIND_BLOCKADE = 1,
        KIND_LINK = 2,
        KIND_END_POINT = 3,
    };

    virtual bool IsOnRing(int32_t /*ring*/) const { return false; }
    // The two rings the mark joins; a blockade and an end point give their one ring twice.
    virtual void GetRings(int32_t& a, int32_t& b) const { a = b = -1; }

    int32_t GetKind() const { return m_Kind; }
    float GetAngle() const { return m_Angle; }
    float GetWidth() const { return m_Width; }
    void SetAngle(float angle) { m_Angle = angle; }
    void SetWidth(float width) { m_Width = width; }

protected:
    float m_Angle = 0.0f;
    float m_Width = 0.0f;
    int32_t m_Kind = KIND_BASE;
};

class CCircularLabyrinthBlockade : public CCircularLabyrinthObject
{
    TV_RTTI_CLASS(CCircularLabyrinthBlockade, CCircularLabyrinthObject)

public:
    CCircularLabyrinthBlockade() { m_Kind = KIND_BLOCKADE; }
    bool IsOnRing(int32_t ring) const override { return ring == m_RingNumber; }
    void GetRings(int32_t& a, int32_t& b) const override { a = b = m_RingNumber; }
    void SetRingNumber(int32_t ring) { m_RingNumber = ring; }

private:
    int32_t m_RingNumber = 0;
};

class CCircularLabyrinthLink : public CCircularLabyrinthObject
{
    TV_RTTI_CLASS(CCircularLabyrinthLink, CCircularLabyrinthObject)

public:
    CCircularLabyrinthLink() { m_Kind = KIND_LINK; }
    bool IsOnRing(int32_t ring) const override { return ring == m_RingA || ring == m_RingB; }
    void GetRings(int32_t& a, int32_t& b) const override
    {
        a = m_RingA;
        b = m_RingB;
    }
    void SetRings(int32_t a, int32_t b)
    {
        m_RingA = a;
        m_RingB = b;
    }

private:
    int32_t m_RingA = 0;
    int32_t m_RingB = 1;
};

class CCircularLabyrinthEndPoint : public CCircularLabyrinthObject
{
    TV_RTTI_CLASS(CCircularLabyrinthEndPoint, CCircularLabyrinthObject)

public:
    CCircularLabyrinthEndPoint() { m_Kind = KIND_END_POINT; }
    bool IsOnRing(int32_t ring) const override { return ring == m_RingNumber; }
    void GetRings(int32_t& a, int32_t& b) const override { a = b = m_RingNumber; }
    void SetRingNumber(int32_t ring) { m_RingNumber = ring; }

private:
    int32_t m_RingNumber = 0;
    // Content's note of the ball meant for it; every ball on the ring may rest here.
    reference_ptr<CCircularLabyrinthBall> m_Ball;
};
} // namespace Tovra
