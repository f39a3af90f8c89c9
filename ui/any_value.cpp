/*
 * Holds one of several kinds of value: kind_ tells which member counts, with plain numbers in
 * bits_ and larger values behind an owning pointer. Copying clones what the pointer owns, moving
 * takes it and leaves the source at kNone, and copy assignment goes through both.
 */
#include "ui/any_value.h"

#include <utility>

namespace rothmel::any {

CAny::CAny(bool value) : kind_(kBool), bits_(value ? 1 : 0) {}
CAny::CAny(std::int64_t value) : kind_(kInt64), bits_(static_cast<std::uint64_t>(value)) {}
// The step through uint32 keeps the high word zero: -1 is stored as 0x00000000FFFFFFFF.
CAny::CAny(std::int32_t value) : kind_(kInt32), bits_(static_cast<std::uint32_t>(value)) {}
CAny::CAny(std::u16string value) : kind_(kString), string_(std::make_unique<std::u16string>(std::move(value))) {}
CAny::CAny(list_t value) : kind_(kList), list_(std::make_unique<list_t>(std::move(value))) {}
CAny::CAny(map_t value) : kind_(kMap), map_(std::make_unique<map_t>(std::move(value))) {}

CAny CAny::Scalar(std::uint64_t bits)
{
    CAny result;
    result.kind_ = kScalar;
    result.bits_ = bits;
    return result;
}

// Builds the copy completely before anything is stored, so a failed allocation leaves nothing
// half made and the source untouched.
CAny::CAny(const CAny& other) : kind_(other.kind_), bits_(other.bits_)
{
    if (other.string_) string_ = std::make_unique<std::u16string>(*other.string_);
    if (other.list_) list_ = std::make_unique<list_t>(*other.list_);
    if (other.map_) map_ = std::make_unique<map_t>(*other.map_);
    if (other.record_) record_ = other.record_->clone();
}

// Moving the pointers alone would leave the old kind_ naming a value that is gone, so kind and
// bits are cleared too.
CAny::CAny(CAny&& other) noexcept
    : kind_(std::exchange(other.kind_, kNone)),
      bits_(std::exchange(other.bits_, 0)),
      string_(std::move(other.string_)),
      list_(std::move(other.list_)),
      map_(std::move(other.map_)),
      record_(std::move(other.record_))
{
}

CAny& CAny::operator=(const CAny& other)
{
    // The copy is made before the old value is touched, so a throw leaves this value as it was.
    if (this != &other) *this = CAny(other);
    return *this;
}

// The old value is moved aside and destroyed last, so a value that owns its own source survives.
CAny& CAny::operator=(CAny&& other) noexcept
{
    if (this == &other) return *this;
    CAny old(std::move(*this));
    kind_ = std::exchange(other.kind_, kNone);
    bits_ = std::exchange(other.bits_, 0);
    string_ = std::move(other.string_);
    list_ = std::move(other.list_);
    map_ = std::move(other.map_);
    record_ = std::move(other.record_);
    return *this;
}

std::int32_t CAny::ReadInt() const
{
    if (kind_ != kInt64 && kind_ != kInt32) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits_));
}

void CAny::WriteInt(std::int32_t value)
{
    if (kind_ != kInt64 && kind_ != kInt32) {
        Reset();
        kind_ = kInt32;
        bits_ = 0;
    }
    // Unsigned conversion keeps a negative value out of the high word: writing -1 over
    // 0x0000000100000005 gives 0x00000001FFFFFFFF.
    bits_ = (bits_ & 0xFFFFFFFF00000000ull) | static_cast<std::uint32_t>(value);
}

void CAny::Reset()
{
    kind_ = kNone;
    bits_ = 0;
    string_.reset();
    list_.reset();
    map_.reset();
    record_.reset();
}

}  // namespace rothmel::any
