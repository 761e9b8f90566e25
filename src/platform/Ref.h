// Weak handle to a scene object: reads as null once the target is destroyed.
#pragma once
#include <memory>
#include <type_traits>
#include "platform/Object.h"

// Pairs a raw pointer with the target's shared life token. Get checks the token before handing out
// the pointer, so a destroyed target reads as null without its memory being touched. The operators
// go through Get, so test the handle before using -> or *. Reset reads the token from the target,
// which must therefore still exist.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { Reset(target); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    Ref& operator=(T* target) {
        Reset(target);
        return *this;
    }

    void Reset(T* target = nullptr) {
        _ptr = target;
        if (target) _life = static_cast<const Object*>(target)->LifeToken();
        else _life.reset();
    }

    T* Get() const { return (_ptr && _life && _life->alive) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // Handles whose targets have died equal each other and null, whatever they once pointed to.
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

private:
    T* _ptr = nullptr;
    std::shared_ptr<Object::Life> _life;
};
