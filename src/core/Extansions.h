// Shared helpers: safe calls on optional engine objects, float comparisons, number formatting,
// the partial ordering of the carried stack's columns, and small geometry.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include "platform/GameObject.h"
#include "platform/tween/Tweens.h"

class Animation;
class Animator;
class Material;
class Mesh;
class ParticleEffect;
class Transform;

class Extansions {
public:
    // Kill without completing: no callback of the tween runs. A stale or empty handle is ignored.
    static void SafeKill(Tween tween) { tween.Kill(false); }
    static void SafeKill(Sequence sequence) { sequence.Kill(false); }

    static void SafePlay(ParticleEffect* effect);
    static void SafePlay(Animation* animation);
    static void SafePlay(Animation* animation, const std::string& name);
    static void SafeStop(Animation* animation);
    static void SafeStop(Animation* animation, const std::string& name);
    static void SafeAnimatorTrigger(Animator* animator, const std::string& triggerParameter);

    static bool IsEqZero(float thisNumber, float _eps) { return std::abs(thisNumber) <= _eps; }
    static bool IsEqFloat(float thisNumber, float number, float _eps) { return std::abs(thisNumber - number) <= _eps; }
    static bool CompareVector3(const glm::vec3& vector, const glm::vec3& otherVector, float _eps);

    template <typename C>
    static bool IsNullOrEmpty(C* collection) {
        return collection == nullptr || collection->empty();
    }
    template <typename C>
    requires(!std::is_pointer_v<C>) static bool IsNullOrEmpty(const C& collection) { return collection.empty(); }

    // The object's component of type T, added when missing.
    template <typename T>
    static T* CheckAndAddComponent(GameObject& baseObject) {
        if (T* existing = baseObject.GetComponent<T>()) return existing;
        return baseObject.AddComponent<T>();
    }
    template <typename T>
    static T* CheckAndAddComponent(Component& baseObject) {
        return CheckAndAddComponent<T>(baseObject.gameObject());
    }

    // Per axis uniform in [p - s/2, p + s/2], drawn x, then y, then z.
    static glm::vec3 GetRandomPositionInside(const glm::vec3& position, const glm::vec3& size);
    static glm::vec3 ClampMagnitude(const glm::vec3& vector, float min, float max);
    static glm::vec3 ClampVector(const glm::vec3& vector, const glm::vec3& min, const glm::vec3& max);
    // Each axis into [leftEgeIntervel, leftEgeIntervel + 360] by whole turns.
    static glm::vec3 ToNormalRotation(const glm::vec3& rotation, float leftEgeIntervel);
    static float ToNormalCoordinates(float coordinates, float leftEdgeInterval);
    // Sum of the components of the projection of vector onto projectedSpace.
    static float ProjectDrag(const glm::vec3& vector, const glm::vec3& projectedSpace);
    static float ProjectDrag(const glm::vec2& vector, const glm::vec2& projectedSpace);
    static float PercentFromSize(float current, float min, float max);
    static float SizeFromPercent(float percent, float min, float max) { return (max - min) * percent + min; }
    static float ProjectSize(float size, float minSelf, float maxSelf, float minOther, float maxOther) {
        return SizeFromPercent(PercentFromSize(size, minSelf, maxSelf), minOther, maxOther);
    }
    template <typename N>
    static N ClampMax(N value, N maxValue) {
        return value > maxValue ? maxValue : value;
    }
    template <typename N>
    static N ClampMin(N value, N minValue) {
        return value < minValue ? minValue : value;
    }
    static float DistanceTo(float thisValue, float value) { return std::abs(thisValue - value); }

    // Plane coefficients [nx, ny, nz, -(p . n)].
    static std::array<float, 4> coefPloskost(const glm::vec3& point, const glm::vec3& normVector);
    // Distance from point to the plane through pointPloscost with normal normVector.
    static float Distance(const glm::vec3& point, const glm::vec3& pointPloscost, const glm::vec3& normVector);
    static float SignedVolumeOfTriangle(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3);
    // Absolute sum of the signed volumes of every triangle of every submesh.
    static float Volume(const Mesh& mesh);

    // Kills the material's tweens, then fades "_Dissolve" to 0 (active) or 1 over duration, linearly.
    static Tween SetDissolve(Material& material, bool isActive, float duration);
    // Turns the parent so the transform keeps its world rotation while its local one becomes localRotation.
    static void SetLocalRotationWithoutGlobal(Transform& transform, const glm::quat& localRotation);
    static void SetLocalRotationWithoutGlobal(Transform& transform, const glm::vec3& localEulerAngles);

    // Digits grouped by threes with one blank: 1234567 -> "1 234 567".
    static std::string ToFormatString(long long number);

    // Bubble passes that let element j+1 pass element j when its key is at least `part` times
    // element j's key, or when element j's key is zero.
    template <typename T, typename KeySelector>
    static std::vector<T> OrderByPart(const std::vector<T>& source, KeySelector keySelector, float part) {
        std::vector<T> list = source;
        const std::size_t n = list.size();
        for (std::size_t i = 1; i < n; ++i) {
            for (std::size_t j = 0; j + i < n; ++j) {
                const float a = static_cast<float>(keySelector(list[j]));
                const float b = static_cast<float>(keySelector(list[j + 1]));
                if (IsEqZero(a, 0.000001f) || b / a >= part) std::swap(list[j], list[j + 1]);
            }
        }
        return list;
    }
};
