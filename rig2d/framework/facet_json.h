// The framework's JSON reader and its value tree. Lookups never fail: a missing key or a wrong
// kind yields the shared null or error value, whose Holds* tell the reader and whose As* return
// the reader's default.
#pragma once
#include <cstddef>
#include <cstdint>

#include "rig2d/framework/facet_containers.h"
#include "rig2d/framework/facet_string.h"

namespace Rig2D::Facet::Framework::Utils {

class Value;
using ValueList = fctVector<Value*>;
using PairMap = fctMap<fctString, Value*>;
using KeyVector = fctVector<fctString>;

class Value {
public:
    Value() = default;
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    virtual ~Value() = default;

    virtual const fctString& AsText(const fctString& defaultText = fctString(), const fctString& indent = fctString()) = 0;
    const char* CharData(const fctString& defaultText = fctString(), const fctString& indent = fctString())
    {
        return AsText(defaultText, indent).CharData();
    }
    virtual std::int32_t AsInt(std::int32_t fallback = 0) const { return fallback; }
    virtual float AsFloat(float fallback = 0.0f) const { return fallback; }
    virtual bool AsBool(bool fallback = false) const { return fallback; }
    virtual std::int32_t ElementCount() { return 0; }
    // Without a default the caller receives a new empty vector it must delete.
    virtual ValueList* ElementList(ValueList* fallback = nullptr) { return fallback ? fallback : new ValueList(); }
    virtual PairMap* PairTable(PairMap* fallback = nullptr) { return fallback; }
    virtual Value& operator[](const char* key);
    virtual Value& operator[](const fctString& key);
    virtual Value& operator[](std::int32_t index);
    virtual const KeyVector* KeyList();
    virtual bool HoldsError() const { return false; }
    virtual bool HoldsNull() const { return false; }
    virtual bool HoldsBool() const { return false; }
    virtual bool HoldsNumber() const { return false; }
    virtual bool HoldsText() const { return false; }
    virtual bool HoldsList() const { return false; }
    virtual bool HoldsObject() const { return false; }
    virtual bool SameAs(bool) const { return false; }
    virtual bool SameAs(float) const { return false; }
    virtual bool SameAs(std::int32_t) const { return false; }
    virtual bool SameAs(const char*) const { return false; }
    virtual bool SameAs(const fctString&) const { return false; }
    virtual bool IsShared() const { return false; }
    virtual Value* StampError(const char* text);

    static void MakeSharedConstants();
    static void DropSharedConstants();
    static Value* SharedTrue();
    static Value* SharedFalse();
    static Value* SharedError();
    static Value* SharedNull();

protected:
    fctString text_;
};

// Deletes a value unless it is one of the shared ones.
void ReleaseValue(Value* value);

class String : public Value {
public:
    explicit String(const fctString& text) { text_ = text; }
    const fctString& AsText(const fctString&, const fctString&) override { return text_; }
    bool HoldsText() const override { return true; }
    bool SameAs(const char* text) const override { return text_ == text; }
    bool SameAs(const fctString& text) const override { return text_ == text; }
    using Value::SameAs;
};

class Error : public String {
public:
    Error(const fctString& text, bool shared) : String(text), shared_(shared) {}
    bool HoldsError() const override { return true; }
    bool IsShared() const override { return shared_; }
    Value* StampError(const char* text) override;

private:
    bool shared_;
};

class NullValue : public Value {
public:
    NullValue() { text_ = "NullValue"; }
    const fctString& AsText(const fctString&, const fctString&) override { return text_; }
    bool HoldsNull() const override { return true; }
    bool IsShared() const override { return true; }
};

class Float : public Value {
public:
    explicit Float(float value) : value_(value) {}
    const fctString& AsText(const fctString&, const fctString&) override;
    // Truncated toward zero, saturating at the 32-bit limits.
    std::int32_t AsInt(std::int32_t) const override;
    float AsFloat(float) const override { return value_; }
    bool HoldsNumber() const override { return true; }
    bool SameAs(float value) const override { return value_ == value; }
    using Value::SameAs;

private:
    float value_;
};

class Boolean : public Value {
public:
    explicit Boolean(bool value) : value_(value) {}
    const fctString& AsText(const fctString&, const fctString&) override;
    bool AsBool(bool) const override { return value_; }
    bool HoldsBool() const override { return true; }
    bool SameAs(bool value) const override { return value_ == value; }
    using Value::SameAs;
    bool IsShared() const override { return true; }

private:
    bool value_;
};

class Array : public Value {
public:
    ~Array() override;
    const fctString& AsText(const fctString& defaultText, const fctString& indent) override;
    std::int32_t ElementCount() override { return items_.Count(); }
    ValueList* ElementList(ValueList*) override { return &items_; }
    Value& operator[](const char* key) override;
    Value& operator[](const fctString& key) override;
    Value& operator[](std::int32_t index) override;
    bool HoldsList() const override { return true; }
    void Add(Value* value) { items_.PushBack(value); }

private:
    ValueList items_;
};

class Map : public Value {
public:
    ~Map() override;
    const fctString& AsText(const fctString& defaultText, const fctString& indent) override;
    std::int32_t ElementCount() override { return KeyList()->Count(); }
    PairMap* PairTable(PairMap*) override { return &pairs_; }
    Value& operator[](const char* key) override;
    Value& operator[](const fctString& key) override;
    using Value::operator[];
    const KeyVector* KeyList() override;
    bool HoldsObject() const override { return true; }
    // A repeated key keeps its place and takes the later value.
    void Put(const fctString& key, Value* value);

private:
    PairMap pairs_;
    KeyVector* keys_ = nullptr;
};

class FacetJson {
public:
    // A parsed document, or null (logged) when the text does not parse.
    static FacetJson* FromBytes(const std::uint8_t* bytes, std::size_t size);
    static void Destroy(FacetJson* document);

    FacetJson() = default;
    FacetJson(const FacetJson&) = delete;
    FacetJson& operator=(const FacetJson&) = delete;
    virtual ~FacetJson();

    Value& TopValue() const { return *root_; }
    // The first parse error, null after a successful parse.
    const char* ErrorText() const { return error_; }
    // Parses the text once into this document; false (logged) when it does not parse.
    bool Parse(const char* text, std::int32_t length);

private:
    friend class JsonParser;

    const char* error_ = nullptr;
    std::int32_t line_ = 0;
    Value* root_ = nullptr;
};

// Containers nested deeper than this fail the parse.
constexpr std::int32_t kJsonNestingLimit = 256;

}  // namespace Rig2D::Facet::Framework::Utils
