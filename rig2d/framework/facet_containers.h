// The framework's containers, with storage from the framework allocator: a growing vector and an
// insertion-ordered map with unique keys.
#pragma once
#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "rig2d/framework/facet_framework.h"

namespace Rig2D::Facet::Framework {

// Items are built and destroyed by hand in raw storage: places below count_ hold live objects,
// those above are unbuilt memory. Growth replaces the storage, so pointers, references and
// iterators into it last only until the next growth or Clear.
template <class T>
class fctVector {
public:
    fctVector() = default;
    fctVector(const fctVector& other)
    {
        Reserve(other.count_);
        for (std::int32_t i = 0; i < other.count_; ++i)
            PushBack(other.items_[i]);
    }
    fctVector& operator=(const fctVector& other)
    {
        // Without this test, self-assignment would clear the very items it is about to copy.
        if (this != &other) {
            Clear();
            Reserve(other.count_);
            for (std::int32_t i = 0; i < other.count_; ++i)
                PushBack(other.items_[i]);
        }
        return *this;
    }
    virtual ~fctVector() { Clear(); }

    void PushBack(const T& value)
    {
        // Capacity goes 10, 20, 40; after Reserve(3) on an empty vector, the next growth is to 6.
        if (count_ == capacity_)
            Reserve(capacity_ == 0 ? 10 : capacity_ * 2);
        new (items_ + count_) T(value);
        ++count_;
    }
    // The index is not checked; it must lie in 0 to Count() - 1.
    T& operator[](std::int32_t index) { return items_[index]; }
    const T& operator[](std::int32_t index) const { return items_[index]; }
    std::int32_t Count() const { return count_; }
    T* begin() { return items_; }
    T* end() { return items_ + count_; }
    const T* begin() const { return items_; }
    const T* end() const { return items_ + count_; }

    void Reserve(std::int32_t capacity)
    {
        // Capacity never shrinks here, and copying an empty vector allocates nothing.
        if (capacity <= capacity_)
            return;
        T* grown = static_cast<T*>(FrameworkAlloc(sizeof(T) * static_cast<std::size_t>(capacity)));
        for (std::int32_t i = 0; i < count_; ++i) {
            new (grown + i) T(items_[i]);
            items_[i].~T();
        }
        FrameworkFree(items_);
        items_ = grown;
        capacity_ = capacity;
    }
    // Shrinking destroys items from the back and keeps the capacity; growing fills the new places
    // with copies of value.
    void Resize(std::int32_t count, const T& value = T())
    {
        Reserve(count);
        while (count_ > count)
            items_[--count_].~T();
        while (count_ < count)
            new (items_ + count_++) T(value);
    }
    void Clear()
    {
        for (std::int32_t i = 0; i < count_; ++i)
            items_[i].~T();
        // The storage goes too, so the next PushBack starts again from a capacity of 10.
        FrameworkFree(items_);
        items_ = nullptr;
        count_ = capacity_ = 0;
    }

private:
    T* items_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t capacity_ = 0;
};

template <class K, class V>
class fctPair {
public:
    fctPair(const K& key, const V& value) : first(key), second(value) {}
    virtual ~fctPair() = default;
    K first;
    V second;
};

// Lookups walk the pairs in insertion order, so their cost grows with the count. A reference from
// operator[] or a pointer from Find lasts only until the next growth or Clear.
template <class K, class V>
class fctMap {
public:
    using Pair = fctPair<K, V>;

    fctMap() = default;
    fctMap(const fctMap&) = delete;
    fctMap& operator=(const fctMap&) = delete;
    virtual ~fctMap() { Clear(); }

    // The value under the key, appended with a default value when the key is new.
    V& operator[](const K& key)
    {
        if (Pair* found = Find(key))
            return found->second;
        AppendKey(key);
        return pairs_[count_ - 1].second;
    }
    // Does no lookup. A key already present would get a second pair that Find never reaches, so
    // call this directly only for new keys.
    void AppendKey(const K& key, const V& value = V())
    {
        Grow(count_ + 1);
        new (pairs_ + count_) Pair(key, value);
        ++count_;
    }
    Pair* Find(const K& key) const
    {
        for (std::int32_t i = 0; i < count_; ++i) {
            if (pairs_[i].first == key)
                return pairs_ + i;
        }
        return nullptr;
    }
    bool Has(const K& key) const { return Find(key) != nullptr; }
    std::int32_t Count() const { return count_; }
    Pair* begin() const { return pairs_; }
    Pair* end() const { return pairs_ + count_; }
    void Clear()
    {
        for (std::int32_t i = 0; i < count_; ++i)
            pairs_[i].~Pair();
        FrameworkFree(pairs_);
        pairs_ = nullptr;
        count_ = capacity_ = 0;
    }

private:
    void Grow(std::int32_t needed)
    {
        if (needed <= capacity_)
            return;
        // At least 10 at first, then at least double: needing 11 with capacity 10 gives 20.
        const std::int32_t capacity = pairs_ ? std::max(needed, capacity_ * 2) : std::max(10, needed);
        Pair* grown = static_cast<Pair*>(FrameworkAlloc(sizeof(Pair) * static_cast<std::size_t>(capacity)));
        for (std::int32_t i = 0; i < count_; ++i) {
            // fctPair declares its destructor and so has no implicit move constructor; std::move
            // here ends up copying the pair.
            new (grown + i) Pair(std::move(pairs_[i]));
            pairs_[i].~Pair();
        }
        FrameworkFree(pairs_);
        pairs_ = grown;
        capacity_ = capacity;
    }

    Pair* pairs_ = nullptr;
    std::int32_t count_ = 0;
    std::int32_t capacity_ = 0;
};

}  // namespace Rig2D::Facet::Framework
