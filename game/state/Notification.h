#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

namespace tarvolin {

// An ordered list of subscribers, each a method bound to an object. Subscribing appends (the
// same pair twice is called twice); unsubscribing removes the last entry with the same object
// and method, or nothing. A call walks the list as it was when the call started, so a
// subscriber may subscribe or unsubscribe from inside its handler. A subscriber that is a scene
// component is skipped once it has been destroyed.
template <class... Args>
class Notification {
public:
    template <class T>
    void Subscribe(T* object, void (T::*method)(Args...)) {
        Entry entry{
            object,
            KeyOf(method),
            [object, method](Args... args) { (object->*method)(std::forward<Args>(args)...); },
            {},
            false};
        if constexpr (requires { object->life().Token(); }) {
            entry.life = object->life().Token();
            entry.tracked = true;
        }
        auto next = Copy();
        std::erase_if(*next, [](const Entry& e) { return e.tracked && e.life.expired(); });
        next->push_back(std::move(entry));
        entries_ = std::move(next);
    }

    template <class T>
    void Unsubscribe(T* object, void (T::*method)(Args...)) {
        if (!entries_) return;
        MethodKey key = KeyOf(method);
        for (auto it = entries_->rbegin(); it != entries_->rend(); ++it) {
            if (it->object == object && it->key == key) {
                auto next = Copy();
                next->erase(next->begin() + (entries_->rend() - it - 1));
                entries_ = std::move(next);
                return;
            }
        }
    }

    void Invoke(Args... args) const {
        auto snapshot = entries_;  // the list as it is now, whatever the handlers do to it
        if (!snapshot) return;
        for (const auto& entry : *snapshot) {
            if (entry.tracked && entry.life.expired()) continue;
            entry.call(args...);
        }
    }

    std::size_t size() const { return entries_ ? entries_->size() : 0; }

private:
    struct MethodKey {
        std::type_index type = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
        bool operator==(const MethodKey&) const = default;
    };

    struct Entry {
        const void* object;
        MethodKey key;
        std::function<void(Args...)> call;
        std::weak_ptr<char> life;
        bool tracked;
    };

    template <class M>
    static MethodKey KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(MethodKey::bytes), "unexpected method pointer size");
        MethodKey key{typeid(M), {}};
        std::memcpy(key.bytes.data(), &method, sizeof(M));
        return key;
    }

    std::shared_ptr<std::vector<Entry>> Copy() const {
        return entries_ ? std::make_shared<std::vector<Entry>>(*entries_)
                        : std::make_shared<std::vector<Entry>>();
    }

    std::shared_ptr<const std::vector<Entry>> entries_;
};

}  // namespace tarvolin
