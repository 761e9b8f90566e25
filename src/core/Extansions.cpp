/*
 * Static helpers that keep no state between calls. The play, stop and trigger wrappers do nothing
 * on a null pointer, so callers can leave optional effects unset. The numeric ones settle their
 * degenerate inputs, such as zero vectors, empty ranges and broken indices, before dividing or
 * reading. The last group acts on live engine objects, where the order of the calls matters.
 */
#include "core/Extansions.h"

#include <algorithm>
#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/ParticleEffect.h"
#include "platform/Random.h"
#include "platform/Transform.h"

void Extansions::SafePlay(ParticleEffect* effect) {
    if (effect) effect->Play();
}
void Extansions::SafePlay(Animation* animation) {
    if (animation) animation->Play();
}
void Extansions::SafePlay(Animation* animation, const std::string& name) {
    if (animation) animation->Play(name);
}
void Extansions::SafeStop(Animation* animation) {
    if (animation) animation->Stop();
}
void Extansions::SafeStop(Animation* animation, const std::string& name) {
    if (animation) animation->Stop(name);
}
void Extansions::SafeAnimatorTrigger(Animator* animator, const std::string& triggerParameter) {
    if (animator) animator->SetTrigger(triggerParameter);
}

// Each axis is tested by itself, so the tolerance is a box and not a radius: with _eps 0.1, a
// difference of (0.09, 0.09, 0.09) still counts as equal.
bool Extansions::CompareVector3(const glm::vec3& vector, const glm::vec3& otherVector, float _eps) {
    return IsEqFloat(vector.x, otherVector.x, _eps) && IsEqFloat(vector.y, otherVector.y, _eps) &&
           IsEqFloat(vector.z, otherVector.z, _eps);
}

glm::vec3 Extansions::GetRandomPositionInside(const glm::vec3& position, const glm::vec3& size) {
    const glm::vec3 half = size / 2.0f;
    const float x = Random::Range(position.x - half.x, position.x + half.x);
    const float y = Random::Range(position.y - half.y, position.y + half.y);
    const float z = Random::Range(position.z - half.z, position.z + half.z);
    return {x, y, z};
}

// Shortens first, then lengthens, so the minimum wins if it exceeds the maximum. With limits 2 and
// 5, (0, 0, 10) becomes (0, 0, 5) and (1, 0, 0) becomes (2, 0, 0).
glm::vec3 Extansions::ClampMagnitude(const glm::vec3& vector, float min, float max) {
    glm::vec3 v = vector;
    float length = glm::length(v);
    if (length > max) {
        v = v / length * max;
        // The test and division below need the length of the shortened vector.
        length = max;
    }
    // A zero vector has no direction to lengthen along; it stays zero.
    if (length < min && length > 0.0f) v = v / length * min;
    return v;
}

// std::clamp requires min not to exceed max on each axis.
glm::vec3 Extansions::ClampVector(const glm::vec3& vector, const glm::vec3& min, const glm::vec3& max) {
    return {std::clamp(vector.x, min.x, max.x), std::clamp(vector.y, min.y, max.y), std::clamp(vector.z, min.z, max.z)};
}

float Extansions::ToNormalCoordinates(float coordinates, float leftEdgeInterval) {
    // No number of turns brings infinity or NaN into range, so they are returned as they came.
    if (!std::isfinite(coordinates)) return coordinates;
    // Whole turns at once rather than one per loop step: same result, bounded work for large angles.
    if (coordinates < leftEdgeInterval) {
        // With a left edge of -180, -450 gives 270 / 360 = 0.75, rounded up to one turn, and ends
        // at -90.
        const float turns = std::ceil((leftEdgeInterval - coordinates) / 360.0f);
        coordinates += turns * 360.0f;
    } else if (coordinates > leftEdgeInterval + 360.0f) {
        // Only the excess over the right edge is counted, and that edge itself is in range: with a
        // left edge of -180, 180 stays 180 and 900 takes two turns to reach 180.
        const float turns = std::ceil((coordinates - (leftEdgeInterval + 360.0f)) / 360.0f);
        coordinates -= turns * 360.0f;
    }
    return coordinates;
}

glm::vec3 Extansions::ToNormalRotation(const glm::vec3& rotation, float leftEgeIntervel) {
    return {ToNormalCoordinates(rotation.x, leftEgeIntervel), ToNormalCoordinates(rotation.y, leftEgeIntervel),
            ToNormalCoordinates(rotation.z, leftEgeIntervel)};
}

// The result is signed and is not a length. Projecting (3, 4, 0) onto (2, 0, 0) gives d = 4, a
// factor of 6 / 4 and p = (3, 0, 0), so 3; onto (1, -1, 0) the components of p cancel and the sum
// is 0.
float Extansions::ProjectDrag(const glm::vec3& vector, const glm::vec3& projectedSpace) {
    const float d = glm::dot(projectedSpace, projectedSpace);
    // A zero axis has no direction; returning here avoids dividing by zero.
    if (d <= 0.0f) return 0.0f;
    const glm::vec3 p = projectedSpace * (glm::dot(vector, projectedSpace) / d);
    return p.x + p.y + p.z;
}

float Extansions::ProjectDrag(const glm::vec2& vector, const glm::vec2& projectedSpace) {
    const float d = glm::dot(projectedSpace, projectedSpace);
    if (d <= 0.0f) return 0.0f;
    const glm::vec2 p = projectedSpace * (glm::dot(vector, projectedSpace) / d);
    return p.x + p.y;
}

float Extansions::PercentFromSize(float current, float min, float max) {
    // An empty range has no proportion; 0 instead of a division by zero.
    if (max == min) return 0.0f;
    // Not clamped: in the range 10 to 20, 25 gives 1.5 and 5 gives -0.5, so ProjectSize
    // extrapolates as well.
    return (current - min) / (max - min);
}

// The normal is used at its given length, so putting a point into these coefficients gives the
// distance times that length; Distance divides it out.
std::array<float, 4> Extansions::coefPloskost(const glm::vec3& point, const glm::vec3& normVector) {
    return {normVector.x, normVector.y, normVector.z, -glm::dot(point, normVector)};
}

float Extansions::Distance(const glm::vec3& point, const glm::vec3& pointPloscost, const glm::vec3& normVector) {
    const std::array<float, 4> c = coefPloskost(pointPloscost, normVector);
    const float length = glm::length(normVector);
    // Without a normal there is no plane, so the distance to the point itself is returned.
    if (length <= 0.0f) return glm::length(point - pointPloscost);
    // For a plane through (0, 0, 2) with normal (0, 0, 4), c[3] is -8; the point (0, 0, 5) gives
    // (20 - 8) / 4 = 3.
    return std::abs(c[0] * point.x + c[1] * point.y + c[2] * point.z + c[3]) / length;
}

float Extansions::SignedVolumeOfTriangle(const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3) {
    // This is the tetrahedron between the origin and the triangle; its sign follows the winding,
    // which lets Volume cancel the parts outside a closed mesh.
    return glm::dot(p1, glm::cross(p2, p3)) / 6.0f;
}

float Extansions::Volume(const Mesh& mesh) {
    float volume = 0.0f;
    const auto count = mesh.vertices.size();
    for (const auto& submesh : mesh.triangles) {
        // The bound drops an incomplete triple at the end of the list.
        for (std::size_t i = 0; i + 2 < submesh.size(); i += 3) {
            const auto a = submesh[i], b = submesh[i + 1], c = submesh[i + 2];
            if (a >= count || b >= count || c >= count) continue;  // a broken index list is skipped, not read past
            volume += SignedVolumeOfTriangle(mesh.vertices[a], mesh.vertices[b], mesh.vertices[c]);
        }
    }
    // Reversed winding flips only the sign of the sum. The figure is a true volume only for a
    // closed mesh with consistent winding.
    return std::abs(volume);
}

Tween Extansions::SetDissolve(Material& material, bool isActive, float duration) {
    // An earlier fade left running would write the same property as the new one.
    Tweens::Kill(&material);
    Material* m = &material;
    return Tweens::To([m] { return m->GetFloat("_Dissolve"); }, [m](float v) { m->SetFloat("_Dissolve", v); },
                      isActive ? 0.0f : 1.0f, duration)
        .SetEase(Ease::Linear)
        .SetTarget(&material)
        .SetLink(material);
}

void Extansions::SetLocalRotationWithoutGlobal(Transform& transform, const glm::quat& localRotation) {
    Transform* parent = transform.parent();
    if (!parent) {
        // No parent to turn: the local rotation is the world one.
        transform.SetLocalRotation(localRotation);
        return;
    }
    const glm::quat world = transform.rotation();
    // Read before detaching, because reattaching does not by itself restore the place among the
    // siblings.
    const int sibling = transform.GetSiblingIndex();
    // Detached with its world pose kept, so turning the parent does not carry it along. The
    // parent's other children do turn.
    transform.SetParent(nullptr, true);
    // World rotation is parent times local, so the parent must be world times the inverse of
    // local: for a world yaw of 90 and a wanted local yaw of 30, the parent gets 60.
    parent->SetRotation(world * glm::inverse(localRotation));
    transform.SetParent(parent, true);
    transform.SetSiblingIndex(sibling);
}

std::string Extansions::ToFormatString(long long number) {
    const bool negative = number < 0;
    // Through unsigned so the most negative value has a magnitude too.
    unsigned long long magnitude =
        negative ? 0ULL - static_cast<unsigned long long>(number) : static_cast<unsigned long long>(number);
    const std::string digits = std::to_string(magnitude);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3 + 1);
    if (negative) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Counts the digits still to be written: 1234567 gets blanks at i = 1 and i = 4, where 6
        // and 3 remain. The i > 0 test stops 123456 from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(' ');
        out.push_back(digits[i]);
    }
    return out;
}

void Extansions::SetLocalRotationWithoutGlobal(Transform& transform, const glm::vec3& localEulerAngles) {
    SetLocalRotationWithoutGlobal(transform, Transform::Euler(localEulerAngles));
}
