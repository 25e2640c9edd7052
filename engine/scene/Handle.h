#pragma once

#include <memory>

namespace engine {

// A liveness token shared by an object and every handle to it; it dies with the object.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)) {}
    Lifetime(const Lifetime&) : Lifetime() {}  // a copy is a new object with its own life
    Lifetime& operator=(const Lifetime&) { return *this; }
    std::weak_ptr<char> Token() const { return token_; }
    // Whether `token` was taken from this life (and not from another object's), without
    // copying a token of its own.
    bool Owns(const std::weak_ptr<char>& token) const {
        return !token.owner_before(token_) && !token_.owner_before(token);
    }
    void EndLife() { token_.reset(); }

private:
    std::shared_ptr<char> token_;
};

// A non-owning pointer that knows whether its object has been destroyed. Whatever outlives a
// call (a routine, a tween, a subscriber) holds one and checks it before touching the object.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* object) : object_(object) {  // NOLINT: a pointer converts naturally
        if (object) token_ = object->life().Token();
    }
    T* get() const { return token_.expired() ? nullptr : object_; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& other) const { return get() == other.get(); }

private:
    T* object_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace engine
