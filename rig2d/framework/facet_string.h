// The framework's string: up to 62 characters inline, longer ones in a framework block, with the
// hash that speeds up comparisons.
#pragma once
#include <cstdint>

namespace Rig2D::Facet::Framework {

class fctString {
public:
    fctString();
    fctString(const char* text);  // NOLINT: texts convert as the framework's callers expect
    fctString(const char* text, std::int32_t length);
    fctString(const fctString& other);
    fctString& operator=(const fctString& other);
    fctString& operator=(const char* text);
    virtual ~fctString();

    fctString operator+(const fctString& other) const;
    fctString operator+(const char* text) const;
    fctString& operator+=(const fctString& other);
    fctString& Append(const char* text, std::int32_t length);
    fctString& Append(std::int32_t count, char c);

    bool operator==(const fctString& other) const;
    bool operator==(const char* text) const;

    const char* CharData() const { return heapText_ ? heapText_ : inlineText_; }
    std::int32_t Length() const { return length_; }
    std::int32_t Hash() const { return hash_; }

    static std::int32_t HashOf(const char* text, std::int32_t length);

private:
    void Assign(const char* text, std::int32_t length);
    void Release();

    char* heapText_ = nullptr;
    std::int32_t length_ = 0;
    std::int32_t hash_ = 0;
    char inlineText_[64] = {};
};

}  // namespace Rig2D::Facet::Framework
