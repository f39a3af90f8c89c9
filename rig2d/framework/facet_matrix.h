// The small geometry of the Rig2D layer: the 4 x 4 matrix of every transform, the model matrix
// that places a canvas and applies a layout, the view matrix, a float rectangle, vector and
// angle helpers, and string formatting.
#pragma once
#include <cstdint>

#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_string.h"

namespace Rig2D::Facet::Framework {

class FacetMatrix44 {
public:
    FacetMatrix44() { MakeIdentity(); }
    virtual ~FacetMatrix44() = default;

    void MakeIdentity();
    const float* Values() const { return values_; }
    void Assign(const float* values);
    // destination = a x b, row after row; the destination may be either operand.
    static void Product(const float* a, const float* b, float* destination);
    void PreScale(float x, float y);
    void PreTranslate(float x, float y);
    void SetScale(float x, float y)
    {
        values_[0] = x;
        values_[5] = y;
    }
    void SetOffsetX(float x) { values_[12] = x; }
    void SetOffsetY(float y) { values_[13] = y; }
    float ScaleX() const { return values_[0]; }
    float ScaleY() const { return values_[5]; }
    float MapX(float v) const { return values_[0] * v + values_[12]; }
    float MapY(float v) const { return values_[5] * v + values_[13]; }
    float UnmapX(float v) const { return (v - values_[12]) / values_[0]; }
    float UnmapY(float v) const { return (v - values_[13]) / values_[5]; }

protected:
    float values_[16];
};

class FacetModelMatrix : public FacetMatrix44 {
public:
    // Two units high: the canvas height maps to 2.
    FacetModelMatrix(float width, float height);
    void ApplyLayout(const fctMap<fctString, float>& layout);

private:
    float width_, height_;
};

class FacetViewMatrix : public FacetMatrix44 {
public:
    void SetScreenArea(float left, float right, float bottom, float top);
    void SetScreenLimits(float left, float right, float bottom, float top);
    void SetScaleCeiling(float scale) { scaleCeiling_ = scale; }
    void SetScaleFloor(float scale) { scaleFloor_ = scale; }
    float AreaLeft() const { return areaLeft_; }
    float AreaRight() const { return areaRight_; }
    float AreaTop() const { return areaTop_; }
    float AreaBottom() const { return areaBottom_; }
    float LimitLeft() const { return limitLeft_; }
    float LimitRight() const { return limitRight_; }
    float LimitTop() const { return limitTop_; }
    float LimitBottom() const { return limitBottom_; }
    float ScaleCeiling() const { return scaleCeiling_; }
    float ScaleFloor() const { return scaleFloor_; }

private:
    float areaLeft_ = 0, areaRight_ = 0, areaTop_ = 0, areaBottom_ = 0;
    float limitLeft_ = 0, limitRight_ = 0, limitTop_ = 0, limitBottom_ = 0;
    float scaleCeiling_ = 0, scaleFloor_ = 0;
};

class fctRectF {
public:
    fctRectF() = default;
    fctRectF(float left, float top, float width, float height) : x(left), y(top), w(width), h(height) {}
    virtual ~fctRectF() = default;
    void CopyFrom(const fctRectF& other)
    {
        x = other.x;
        y = other.y;
        w = other.w;
        h = other.h;
    }
    void Grow(float dw, float dh)
    {
        x -= dw;
        y -= dh;
        w += 2 * dw;
        h += 2 * dh;
    }
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
};

struct Vec2 {
    float X = 0.0f, Y = 0.0f;

    Vec2 operator+(const Vec2& o) const { return {X + o.X, Y + o.Y}; }
    Vec2 operator-(const Vec2& o) const { return {X - o.X, Y - o.Y}; }
    Vec2 operator*(float s) const { return {X * s, Y * s}; }
    Vec2& operator*=(float s)
    {
        X *= s;
        Y *= s;
        return *this;
    }
    Vec2& operator/=(float s)
    {
        X /= s;
        Y /= s;
        return *this;
    }
    void MakeUnit();
};

inline constexpr float kPi = 3.1415927f;

float DegreesToRadians(float degrees);
Vec2 RadiansToDirection(float radians);
// The angle from a to b in radians, within -pi..pi.
float DirectionAngle(const Vec2& a, const Vec2& b);

fctString PrintfString(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace Rig2D::Facet::Framework
