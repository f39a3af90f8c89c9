#include "rig2d/framework/facet_matrix.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

namespace Rig2D::Facet::Framework {

void FacetMatrix44::MakeIdentity()
{
    for (int i = 0; i < 16; ++i)
        values_[i] = i % 5 == 0 ? 1.0f : 0.0f;
}

void FacetMatrix44::Assign(const float* values)
{
    std::memcpy(values_, values, sizeof values_);
}

void FacetMatrix44::Product(const float* a, const float* b, float* destination)
{
    float result[16];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[r * 4 + k] * b[k * 4 + c];
            result[r * 4 + c] = sum;
        }
    }
    std::memcpy(destination, result, sizeof result);
}

void FacetMatrix44::PreScale(float x, float y)
{
    FacetMatrix44 scale;
    scale.SetScale(x, y);
    Product(scale.values_, values_, values_);
}

void FacetMatrix44::PreTranslate(float x, float y)
{
    FacetMatrix44 translate;
    translate.SetOffsetX(x);
    translate.SetOffsetY(y);
    Product(translate.values_, values_, values_);
}

FacetModelMatrix::FacetModelMatrix(float width, float height) : width_(width), height_(height)
{
    SetScale(2.0f / height, 2.0f / height);
}

void FacetModelMatrix::ApplyLayout(const fctMap<fctString, float>& layout)
{
    for (const auto& entry : layout) {
        if (entry.first == "width") {
            const float s = entry.second / width_;
            SetScale(s, s);
        } else if (entry.first == "height") {
            const float s = entry.second / height_;
            SetScale(s, s);
        }
    }
    for (const auto& entry : layout) {
        const float value = entry.second;
        if (entry.first == "x" || entry.first == "left")
            SetOffsetX(value);
        else if (entry.first == "y" || entry.first == "top")
            SetOffsetY(value);
        else if (entry.first == "center_x")
            SetOffsetX(value - width_ * ScaleX() / 2);
        else if (entry.first == "center_y")
            SetOffsetY(value - height_ * ScaleY() / 2);
        else if (entry.first == "bottom")
            SetOffsetY(value - height_ * ScaleY());
        else if (entry.first == "right")
            SetOffsetX(value - width_ * ScaleX());
    }
}

void FacetViewMatrix::SetScreenArea(float left, float right, float bottom, float top)
{
    areaLeft_ = left;
    areaRight_ = right;
    areaBottom_ = bottom;
    areaTop_ = top;
}

void FacetViewMatrix::SetScreenLimits(float left, float right, float bottom, float top)
{
    limitLeft_ = left;
    limitRight_ = right;
    limitBottom_ = bottom;
    limitTop_ = top;
}

void Vec2::MakeUnit()
{
    const float length = std::pow(X * X + Y * Y, 0.5f);
    X /= length;
    Y /= length;
}

float DegreesToRadians(float degrees)
{
    return degrees / 180.0f * kPi;
}

Vec2 RadiansToDirection(float radians)
{
    return {std::sin(radians), std::cos(radians)};
}

float DirectionAngle(const Vec2& a, const Vec2& b)
{
    float angle = std::atan2(b.Y, b.X) - std::atan2(a.Y, a.X);
    while (angle < -kPi)
        angle += 2 * kPi;
    while (angle > kPi)
        angle -= 2 * kPi;
    return angle;
}

fctString PrintfString(const char* format, ...)
{
    std::vector<char> buffer(256);
    for (;;) {
        va_list args;
        va_start(args, format);
        const int length = std::vsnprintf(buffer.data(), buffer.size(), format, args);
        va_end(args);
        if (length < 0)
            return fctString();
        if (static_cast<std::size_t>(length) < buffer.size())
            return fctString(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

}  // namespace Rig2D::Facet::Framework
