// The value a menu row or grid item carries for its owner: nothing, a scalar, a wide string, a
// list, a map from wide strings, or an owner-defined record. Copies are deep; a moved-from value
// holds nothing.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace rothmel::any {

namespace detail {

template <class T>
class any_body_t;

template <>
class any_body_t<void> {
public:
    virtual ~any_body_t() = default;
    virtual std::unique_ptr<any_body_t<void>> clone() const = 0;
    virtual const char* type_name() const = 0;
};

template <class T>
class any_body_t : public any_body_t<void> {
public:
    explicit any_body_t(T value) : value(std::move(value)) {}
    std::unique_ptr<any_body_t<void>> clone() const override { return std::make_unique<any_body_t<T>>(value); }
    const char* type_name() const override { return typeid(T).name(); }

    T value;
};

}  // namespace detail

class CAny {
public:
    enum kind_t : std::uint32_t {
        kNone = 0,
        kBool = 1,
        kInt64 = 2,
        kInt32 = 3,
        kScalar = 4,
        kString = 5,
        kList = 6,
        kMap = 7,
        kRecord = 8,
    };
    using list_t = std::vector<CAny>;
    using map_t = std::unordered_map<std::u16string, CAny>;

    CAny() = default;
    CAny(bool value);
    CAny(std::int64_t value);
    CAny(std::int32_t value);
    CAny(std::u16string value);
    CAny(list_t value);
    CAny(map_t value);
    // An inline 8-byte scalar that is copied as it stands.
    static CAny Scalar(std::uint64_t bits);
    template <class T>
    static CAny Record(T value)
    {
        CAny result;
        result.kind_ = kRecord;
        result.record_ = std::make_unique<detail::any_body_t<T>>(std::move(value));
        return result;
    }

    CAny(const CAny& other);
    CAny(CAny&& other) noexcept;
    CAny& operator=(const CAny& other);
    CAny& operator=(CAny&& other) noexcept;
    ~CAny() = default;

    kind_t kind() const { return kind_; }
    // Kinds 2 and 3: the low 32 bits as a signed integer; every other kind 0.
    std::int32_t ReadInt() const;
    // Kinds 2 and 3 keep their kind (and kind 2 its high word); any other becomes kind 3.
    void WriteInt(std::int32_t value);

    bool AsBool() const { return kind_ == kBool && (bits_ & 1) != 0; }
    std::uint64_t bits() const { return bits_; }
    const std::u16string* String() const { return kind_ == kString ? string_.get() : nullptr; }
    const list_t* List() const { return kind_ == kList ? list_.get() : nullptr; }
    list_t* List() { return kind_ == kList ? list_.get() : nullptr; }
    const map_t* Map() const { return kind_ == kMap ? map_.get() : nullptr; }
    map_t* Map() { return kind_ == kMap ? map_.get() : nullptr; }
    // The record when this value holds a T, else null (the value belongs to someone else).
    template <class T>
    const T* RecordAs() const
    {
        const auto* body = kind_ == kRecord ? dynamic_cast<const detail::any_body_t<T>*>(record_.get()) : nullptr;
        return body != nullptr ? &body->value : nullptr;
    }
    const char* RecordTypeName() const { return kind_ == kRecord && record_ ? record_->type_name() : nullptr; }

private:
    void Reset();

    kind_t kind_ = kNone;
    std::uint64_t bits_ = 0;
    std::unique_ptr<std::u16string> string_;
    std::unique_ptr<list_t> list_;
    std::unique_ptr<map_t> map_;
    std::unique_ptr<detail::any_body_t<void>> record_;
};

}  // namespace rothmel::any
