/*
 * Keeps a tree of local poses and derives world poses from it on demand. Setters store local
 * values and mark the subtree dirty; localToWorldMatrix rebuilds a cached matrix the next time it
 * is read, parents first. World setters convert into the parent's space and then go through the
 * local ones, so the dirty marking happens in one place. SetParent relinks the tree and can
 * restore the world pose afterwards.
 */
#include "platform/Transform.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <glm/gtc/matrix_transform.hpp>
#include "platform/GameObject.h"

namespace {
// Brings an angle into one positive turn. fmod keeps the sign of its input, so -450 becomes -90
// and then 270.
float WrapDegrees(float a) {
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    return a;
}
}  // namespace

glm::quat Transform::Euler(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: Z, then X, then Y. ToEuler relies on this order, so the two
    // must change together.
    return qy * qx * qz;
}

glm::vec3 Transform::ToEuler(const glm::quat& qIn) {
    // Inverse of R = Ry * Rx * Rz.
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // m[col][row]
    const float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down, Y and Z turn about the same axis and cannot be told apart.
        // Z is set to 0 and Y carries the whole turn.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const { return ToEuler(_localRotation); }

void Transform::SetLocalPosition(const glm::vec3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
    // Normalized on each store, so rounding does not build up when rotations are repeatedly read,
    // combined and set back.
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) { SetLocalRotation(Euler(d)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (_dirty) {
        // Scale acts first, then rotation, then translation, so the object's own position is not
        // affected by its own scale.
        glm::mat4 local = glm::translate(glm::mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) *
                          glm::scale(glm::mat4(1.0f), _localScale);
        // The recursive call cleans the parent before this node is marked clean, which is the rule
        // MarkDirty depends on.
        _world = _parent ? _parent->localToWorldMatrix() * local : local;
        _dirty = false;
    }
    return _world;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const { return _parent ? _parent->rotation() * _localRotation : _localRotation; }

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }

// Multiplies scales per axis up the chain and ignores rotations, so it cannot express the skew
// that a rotated child of an unevenly scaled parent has in its matrix.
glm::vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(_parent ? glm::vec3(_parent->worldToLocalMatrix() * glm::vec4(p, 1.0f)) : p);
}

void Transform::SetRotation(const glm::quat& q) {
    // World rotation is parent * local, so the parent's inverse goes on the left.
    SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q);
}

void Transform::SetEulerAngles(const glm::vec3& d) { SetRotation(Euler(d)); }

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.0f));
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    // A target at practically the same point gives no direction to normalize; the rotation stays
    // as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // With up almost parallel to the view, the cross product below would be close to zero and
    // could not be normalized. Looking straight up, for example, uses +Z as up.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    // Basis with +Z forward, +Y up, +X right = up x forward.
    const glm::vec3 right = glm::normalize(glm::cross(up, dir));
    const glm::vec3 realUp = glm::cross(dir, right);
    SetRotation(glm::quat_cast(glm::mat3(right, realUp, dir)));
}

void Transform::MarkDirty() {
    // A clean child implies a clean parent (computing a matrix computes the parent's
    // first), so below a dirty transform everything is dirty already.
    if (_dirty) return;
    _dirty = true;
    for (Transform* c : _children) c->MarkDirty();
}

// Only unlinks the two nodes; marking matrices stale and telling the game object are left to the
// caller.
void Transform::DetachFromParent() {
    if (!_parent) return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == _parent) return;
    // Refuses to hang a node under itself or its own descendant, since a loop would make the walks
    // up the parents endless.
    if (newParent && (newParent == this || newParent->IsChildOf(this))) return;
    // The world pose and active state have to be read while the old parent is still linked.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    const bool wasActive = _gameObject->activeInHierarchy();
    DetachFromParent();
    _parent = newParent;
    if (newParent) newParent->_children.push_back(this);
    _gameObject->OnParentChanged();
    // Re-parented: the cached matrices of this whole subtree are stale.
    _dirty = false;
    MarkDirty();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // World scale 3 under a parent scale of 2 gives local 1.5. On an axis where the parent's
        // scale is 0, the old world value is stored instead of dividing.
        const glm::vec3 ps = _parent ? _parent->lossyScale() : glm::vec3(1.0f);
        SetLocalScale(
            glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
    }
    if (wasActive != _gameObject->activeInHierarchy()) _gameObject->PropagateActiveChange();
}

int Transform::GetSiblingIndex() const {
    if (!_parent) return _gameObject->RootIndex();
    const auto& s = _parent->_children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!_parent) return;
    auto& s = _parent->_children;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // The index counts the list without this node: moving A to 1 in A, B, C gives B, A, C.
    // SetAsLastSibling passes the full count and relies on this clamp.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (_parent) SetSiblingIndex(static_cast<int>(_parent->_children.size()));
}

// A node counts as a child of itself; SetParent's loop check uses this.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == other) return true;
    return false;
}

Transform* Transform::Find(const std::string& path) const {
    const Transform* cur = this;
    std::size_t start = 0;
    // With <=, a trailing slash or an empty path still looks up one empty name.
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        for (Transform* c : cur->_children)
            if (c->_gameObject->name == part) {
                // The first child with the name is taken and there is no going back: if its
                // subtree lacks the rest of the path, a later namesake is not tried.
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Transform*>(cur);
}
