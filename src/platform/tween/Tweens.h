// Creating tweens: plain values through a getter and setter, sequences, and transform shortcuts.
#pragma once
#include <cmath>
#include <type_traits>
#include <utility>
#include "platform/tween/Tween.h"

class Transform;

class Tweens {
public:
    // Pre-sizes the pools (the game asks for 50000 tweens and 4000 sequences).
    static void SetTweensCapacity(int tweeners, int sequences) { TweenEngine::SetCapacity(tweeners, sequences); }

    // Tweens a value read by getter at start and written by setter on every step. The value's
    // type is the getter's: float, an integer type, glm::vec2, glm::vec3 or glm::vec4 (colours).
    // Integers are interpolated in double and rounded to the nearest (halves to even) on every step.
    template <typename G, typename S, typename E>
    static Tween To(G&& getter, S&& setter, const E& end, float duration) {
        using T = std::decay_t<std::invoke_result_t<G&>>;
        if constexpr (std::is_integral_v<T>) {
            TweenGetterD g = [get = std::forward<G>(getter)]() { return static_cast<double>(get()); };
            TweenSetterD s = [set = std::forward<S>(setter)](double v) { set(static_cast<T>(std::nearbyint(v))); };
            return Tween(TweenEngine::CreateInteger(std::move(g), std::move(s), static_cast<double>(end), duration));
        } else {
            static_assert(std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, glm::vec2> ||
                              std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>,
                          "tweens run on float, integers, glm::vec2, glm::vec3 or glm::vec4");
            using V = std::conditional_t<std::is_same_v<T, double>, float, T>;
            return Make<V>(std::forward<G>(getter), std::forward<S>(setter), Widen<V>(static_cast<V>(end)), duration);
        }
    }
    template <typename G, typename S>
    static Tween DOColor(G&& getter, S&& setter, const glm::vec4& end, float duration) {
        return To(std::forward<G>(getter), std::forward<S>(setter), end, duration);
    }
    // An image's fill amount: a float kept in 0..1.
    template <typename G, typename S>
    static Tween DOFillAmount(G&& getter, S&& setter, float end, float duration) {
        return To(std::forward<G>(getter), std::forward<S>(setter), end < 0 ? 0.0f : (end > 1 ? 1.0f : end), duration);
    }

    static ::Sequence Sequence() { return ::Sequence(TweenEngine::CreateSequence()); }
    // Kills every standalone tween whose target is `target`; returns how many.
    static int Kill(const void* target, bool complete = false) { return TweenEngine::KillTarget(target, complete); }
    static void KillAll() { TweenEngine::KillAll(); }
    static void SetDefaultEase(Ease ease) { TweenEngine::SetDefaultEase(ease); }

private:
    template <typename T>
    static glm::vec4 Widen(const T& v) {
        if constexpr (std::is_same_v<T, float>) return glm::vec4(v, 0, 0, 0);
        else if constexpr (std::is_same_v<T, glm::vec2>) return glm::vec4(v, 0, 0);
        else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec4(v, 0);
        else return v;
    }
    template <typename T>
    static T Narrow(const glm::vec4& v) {
        if constexpr (std::is_same_v<T, float>) return v.x;
        else if constexpr (std::is_same_v<T, glm::vec2>) return glm::vec2(v);
        else if constexpr (std::is_same_v<T, glm::vec3>) return glm::vec3(v);
        else return v;
    }
    template <typename T, typename G, typename S>
    static Tween Make(G&& getter, S&& setter, const glm::vec4& end, float duration) {
        TweenGetter g = [get = std::forward<G>(getter)]() { return Widen<T>(static_cast<T>(get())); };
        TweenSetter s = [set = std::forward<S>(setter)](const glm::vec4& v) { set(Narrow<T>(v)); };
        return Tween(TweenEngine::CreateCustom(std::move(g), std::move(s), end, duration));
    }
};

// Transform shortcuts. Each tween targets the transform (for Tweens::Kill) and dies with its object.
Tween DOMove(Transform& t, const glm::vec3& end, float duration);
Tween DOLocalMove(Transform& t, const glm::vec3& end, float duration);
Tween DOScale(Transform& t, const glm::vec3& end, float duration);
Tween DOScale(Transform& t, float end, float duration);
Tween DORotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform& t, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
// Turns the transform's forward (+Z) towards a world point.
Tween DOLookAt(Transform& t, const glm::vec3& towards, float duration, const glm::vec3& up = glm::vec3(0, 1, 0));
// An arc of numJumps hops of height jumpPower that lands exactly on the end.
Tween DOJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps, float duration);
Tween DOLocalJump(Transform& t, const glm::vec3& endLocal, float jumpPower, int numJumps, float duration);
