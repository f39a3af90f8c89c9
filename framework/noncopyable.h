// Objects with identity: nodes, containers and cores are never copied or assigned.
#pragma once

namespace rothmel {

class noncopyable {
protected:
    noncopyable() = default;
    ~noncopyable() = default;

public:
    noncopyable(const noncopyable&) = delete;
    noncopyable& operator=(const noncopyable&) = delete;
};

}  // namespace rothmel
