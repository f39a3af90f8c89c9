// Pre-shared ownership: the owning reference of an object exists before its constructor runs,
// so the constructor can register the object (weakly or owningly) with containers, keepers and
// global lists. The storage carries a constructed flag in front of the object; the deleter runs
// the destructor only when construction finished.
#pragma once
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include "framework/node_pool.h"

namespace rothmel::pre_shared {

// The object's future owner, handed to its constructor as the first argument.
template <class T>
class self_t {
public:
    self_t() = default;
    explicit self_t(std::weak_ptr<T> reference) : reference_(std::move(reference)) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    self_t(const self_t<U>& other) : reference_(other.reference())
    {
    }

    const std::weak_ptr<T>& reference() const { return reference_; }

private:
    std::weak_ptr<T> reference_;
};

namespace detail {

template <class T>
class _has_weak_this_t {
public:
    virtual ~_has_weak_this_t() = default;

    // Empty once the last owner has gone.
    std::shared_ptr<T> lock_self() const { return weak_this_.lock(); }
    // Throws std::bad_weak_ptr once the last owner has gone.
    std::shared_ptr<T> shared_self() const { return std::shared_ptr<T>(weak_this_); }
    const std::weak_ptr<T>& weak_self() const { return weak_this_; }

    void _set_weak_this(std::weak_ptr<T> reference) { weak_this_ = std::move(reference); }

protected:
    _has_weak_this_t() = default;
    explicit _has_weak_this_t(const self_t<T>& self) : weak_this_(self.reference()) {}

private:
    std::weak_ptr<T> weak_this_;
};

template <class T>
struct _storage_t {
    bool constructed = false;
    alignas(T) unsigned char object[sizeof(T)];
};

template <class T>
using _storage_allocator_t = node_pool::allocator_t<_storage_t<T>>;

template <class T>
struct _deleter_t {
    _storage_t<T>* storage;

    void operator()(T* object) const
    {
        if (object == nullptr) return;
        if (storage->constructed) std::launder(object)->~T();
        storage->~_storage_t<T>();
        _storage_allocator_t<T>().deallocate(storage, 1);
    }
};

template <class T>
concept has_pre_shared_base = requires { typename T::pre_shared_type; };

}  // namespace detail

// Base of classes created pre-shared; T is the class whose weak self-reference it keeps.
template <class T>
class enable_pre_shared_from_this : public detail::_has_weak_this_t<T> {
public:
    using pre_shared_type = T;

protected:
    enable_pre_shared_from_this() = default;
    explicit enable_pre_shared_from_this(const self_t<T>& self) : detail::_has_weak_this_t<T>(self) {}
};

// Creates T with the owning reference in place before the constructor runs; T's constructor
// takes the self reference as its first argument. A throwing constructor leaves no object: the
// storage is freed without the destructor and the exception goes on.
template <class T, class... Args>
std::shared_ptr<T> make_pre_shared(Args&&... args)
{
    // The storage and the counts come from recycled blocks: holders and commands made and
    // dropped every frame cost no trip through the general heap.
    auto* storage = ::new (static_cast<void*>(detail::_storage_allocator_t<T>().allocate(1))) detail::_storage_t<T>;
    T* address = reinterpret_cast<T*>(storage->object);
    std::shared_ptr<T> owner(address, detail::_deleter_t<T>{storage}, node_pool::allocator_t<T>());
    try {
        ::new (static_cast<void*>(storage->object)) T(self_t<T>(owner), std::forward<Args>(args)...);
    } catch (...) {
        storage->constructed = false;
        owner.reset();
        throw;
    }
    storage->constructed = true;
    if constexpr (detail::has_pre_shared_base<T>) {
        using base_t = typename T::pre_shared_type;
        T* object = std::launder(address);
        static_cast<detail::_has_weak_this_t<base_t>&>(*object)._set_weak_this(std::shared_ptr<base_t>(owner, object));
    }
    return std::shared_ptr<T>(owner, std::launder(address));
}

}  // namespace rothmel::pre_shared

namespace rothmel {
using pre_shared::enable_pre_shared_from_this;
using pre_shared::make_pre_shared;
}  // namespace rothmel
