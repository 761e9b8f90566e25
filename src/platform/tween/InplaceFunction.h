// A callable kept inside a fixed buffer, so tween slots can hold callbacks without heap objects.
#pragma once
#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

// Left undefined, so a signature that is not of the form R(Args...) fails to compile.
template <typename Signature, std::size_t Size>
class InplaceFunction;

// Callables up to Size bytes live in the buffer; a larger one is boxed once on the heap when it is
// assigned (at tween creation), never while tweens run.
template <typename R, typename... Args, std::size_t Size>
class InplaceFunction<R(Args...), Size> {
public:
    InplaceFunction() = default;
    InplaceFunction(std::nullptr_t) {}
    // The template shuts out InplaceFunction itself, so a move goes to the move constructor
    // instead of wrapping one function inside another, and a callable that does not fit the
    // signature is refused at overload resolution.
    template <typename F, typename = std::enable_if_t<!std::is_same_v<std::decay_t<F>, InplaceFunction> &&
                                                      std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
    InplaceFunction(F&& f) {
        Assign(std::forward<F>(f));
    }
    InplaceFunction(InplaceFunction&& other) noexcept { MoveFrom(other); }
    InplaceFunction& operator=(InplaceFunction&& other) noexcept {
        if (this != &other) {
            Reset();
            MoveFrom(other);
        }
        return *this;
    }
    InplaceFunction(const InplaceFunction&) = delete;
    InplaceFunction& operator=(const InplaceFunction&) = delete;
    ~InplaceFunction() { Reset(); }

    template <typename F>
    void Assign(F&& f) {
        using D = std::decay_t<F>;
        Reset();
        // An empty std::function (or null pointer) stays empty.
        if constexpr (requires(const D& d) { static_cast<bool>(d); })
            if (!static_cast<bool>(f)) return;
        // Inline storage also needs a move that cannot throw, because MoveFrom relocates the
        // object inside noexcept operations; a small callable without one is boxed too.
        if constexpr (sizeof(D) <= Size && alignof(D) <= alignof(std::max_align_t) &&
                      std::is_nothrow_move_constructible_v<D>) {
            ::new (static_cast<void*>(_buf)) D(std::forward<F>(f));
            _invoke = [](void* p, Args... a) -> R { return (*static_cast<D*>(p))(std::forward<Args>(a)...); };
            // One function does both jobs: with from set it relocates the callable into raw
            // storage and destroys the source, with null it destroys the callable in self.
            _manage = [](void* self, void* from) {
                if (from) {
                    ::new (self) D(std::move(*static_cast<D*>(from)));
                    static_cast<D*>(from)->~D();
                } else {
                    static_cast<D*>(self)->~D();
                }
            };
        } else {
            D* boxed = new D(std::forward<F>(f));
            ::new (static_cast<void*>(_buf)) D*(boxed);
            _invoke = [](void* p, Args... a) -> R { return (**static_cast<D**>(p))(std::forward<Args>(a)...); };
            // Moving a box hands over its pointer, so ownership changes without the callable
            // itself being moved.
            _manage = [](void* self, void* from) {
                if (from) ::new (self) D*(*static_cast<D**>(from));
                else delete *static_cast<D**>(self);
            };
        }
    }

    void Reset() {
        if (_manage) _manage(_buf, nullptr);
        _invoke = nullptr;
        _manage = nullptr;
    }

    explicit operator bool() const { return _invoke != nullptr; }
    // The const_cast lets a const call reach a callable that changes its own state. Empty is not
    // checked here, so test bool first.
    R operator()(Args... args) const { return _invoke(const_cast<unsigned char*>(_buf), std::forward<Args>(args)...); }

private:
    // Expects this to be empty, since the buffer is overwritten without destroying what it held;
    // the source ends up empty.
    void MoveFrom(InplaceFunction& other) {
        if (!other._invoke) return;
        other._manage(_buf, other._buf);
        _invoke = other._invoke;
        _manage = other._manage;
        other._invoke = nullptr;
        other._manage = nullptr;
    }

    alignas(std::max_align_t) unsigned char _buf[Size];
    R (*_invoke)(void*, Args...) = nullptr;
    void (*_manage)(void* self, void* from) = nullptr;
};
