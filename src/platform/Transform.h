// Position, rotation and scale of a scene object in its parent's space, and the hierarchy.
#pragma once
#include <string>
#include <vector>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// Holds a node's local pose, its links to parent and children, and a lazily built world matrix.
// Local values are what is stored; world position, rotation and scale are worked out from them and
// the parent chain at each request. Changes must go through the setters, because these mark the
// cached matrices below as stale.
class GameObject;

// Axes follow the scene data's convention: +X right, +Y up, +Z forward.
// Euler angles are degrees, applied Z, then X, then Y.
class Transform {
public:
    explicit Transform(GameObject& owner) : _gameObject(&owner) {}

    GameObject& gameObject() const { return *_gameObject; }

    glm::vec3 localPosition() const { return _localPosition; }
    glm::quat localRotation() const { return _localRotation; }
    glm::vec3 localScale() const { return _localScale; }
    glm::vec3 localEulerAngles() const;
    void SetLocalPosition(const glm::vec3& p);
    void SetLocalRotation(const glm::quat& q);
    void SetLocalScale(const glm::vec3& s);
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void SetPosition(const glm::vec3& p);
    void SetRotation(const glm::quat& q);
    void SetEulerAngles(const glm::vec3& degrees);

    // The three direction getters come from rotation alone, so they keep unit length whatever the
    // scale.
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }

    const glm::mat4& localToWorldMatrix() const;
    // Inverted anew on each call, so keep the result when converting many points. It needs an
    // invertible matrix: no zero scale on this node or above it.
    glm::mat4 worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    // Unlike TransformPoint, applies neither position nor scale; the length of d is kept.
    glm::vec3 TransformDirection(const glm::vec3& d) const { return rotation() * d; }

    void Translate(const glm::vec3& worldDelta) { SetPosition(position() + worldDelta); }
    void LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* parent() const { return _parent; }
    // Keeps the world pose when worldPositionStays is true.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(_children.size()); }
    // Throws std::out_of_range for a bad index; a negative one becomes a huge size_t and throws
    // too.
    Transform* GetChild(int index) const { return _children.at(static_cast<std::size_t>(index)); }
    // The live list, not a copy: re-parenting or reordering children while iterating over it
    // invalidates the iterators.
    const std::vector<Transform*>& children() const { return _children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const Transform* other) const;
    // Finds a descendant by a slash-separated path of names ("Panel/Button").
    Transform* Find(const std::string& path) const;

    static glm::quat Euler(const glm::vec3& degrees);
    static glm::vec3 ToEuler(const glm::quat& q);

private:
    friend class GameObject;
    friend class Scene;
    void MarkDirty();
    void DetachFromParent();

    GameObject* _gameObject;
    Transform* _parent = nullptr;
    // The vector's order is the sibling order.
    std::vector<Transform*> _children;
    glm::vec3 _localPosition{0.0f};
    glm::quat _localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _localScale{1.0f};
    // Written by const getters, so even reading a position can change this object.
    mutable glm::mat4 _world{1.0f};
    // Starts true so that the first read builds the matrix instead of returning the identity
    // above.
    mutable bool _dirty = true;
};
