#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace tarvolin {

namespace detail {
template <class M>
struct MethodOf;
template <class C>
struct MethodOf<void (C::*)()> {
    using Class = C;
};
template <class C>
struct MethodOf<void (C::*)() noexcept> {
    using Class = C;
};
}  // namespace detail

// A parameterless callback that knows which operation on which object it names, so that a freshly
// made value compares equal to the one registered earlier and can remove it:
//
//   button.onClick().AddListener(Callback::Of<&MenuView::Close>(this));
//   EscapeChecker::instance().RemoveEscapeAction(Callback::Of<&MenuView::Close>(this));
//
// Operations that are not member functions name themselves with an owner and a key:
//   Callback(this, "OnRewardPopupClose", [this] { ... });
// A callback made from a bare function equals only its own copies.
class Callback {
public:
    Callback() = default;

    // The object is taken as the class that declares the operation, so a callback made from a
    // derived pointer equals one made inside the base class.
    template <auto Method, class T>
    static Callback Of(T* object) {
        using C = typename detail::MethodOf<decltype(Method)>::Class;
        Callback c;
        c.object_ = static_cast<C*>(object);
        c.thunk_ = &Thunk<C, Method>;
        return c;
    }

    Callback(const void* owner, std::string key, std::function<void()> function)
        : object_(const_cast<void*>(owner)),
          key_(std::move(key)),
          function_(std::make_shared<const std::function<void()>>(std::move(function))) {}

    explicit Callback(std::function<void()> function)
        : function_(std::make_shared<const std::function<void()>>(std::move(function))) {}

    void operator()() const {
        if (thunk_)
            thunk_(object_);
        else if (function_ && *function_)
            (*function_)();
    }
    explicit operator bool() const { return thunk_ || (function_ && *function_); }

    friend bool operator==(const Callback& a, const Callback& b) {
        if (a.object_ != b.object_ || a.thunk_ != b.thunk_ || a.key_ != b.key_) return false;
        // Named operations compare by name; anonymous ones only by identity.
        if (a.thunk_ || !a.key_.empty()) return true;
        return a.function_ == b.function_;
    }

private:
    template <class T, auto Method>
    static void Thunk(void* object) {
        (static_cast<T*>(object)->*Method)();
    }

    void* object_ = nullptr;
    void (*thunk_)(void*) = nullptr;
    std::string key_;
    std::shared_ptr<const std::function<void()>> function_;
};

}  // namespace tarvolin
