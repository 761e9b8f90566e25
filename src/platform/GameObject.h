// A named node of the scene: transform, tag, active flag and its components.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Transform.h"

class Scene;

class GameObject : public Object {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Scene& scene() const { return *_scene; }
    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    // Destroy was called on this object or an ancestor; it is gone at the end of the frame.
    bool destroyPending() const;
    // Active in the hierarchy and not about to be destroyed: what updates and routines need.
    bool IsLiveInHierarchy() const;
    void SetActive(bool value);
    bool CompareTag(const std::string& t) const { return tag == t; }

    std::string ToString() const override { return name; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }

    template <typename T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyQueued) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyQueued) out.push_back(t);
        return out;
    }
    // Depth-first, this object first; includeInactive as in the engine's lookup.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (includeInactive || activeInHierarchy())
            if (T* t = GetComponent<T>()) return t;
        for (Transform* child : _transform.children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = &_transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }
    // Slash-separated path of names from the root ("Canvas/Panel/Button").
    std::string Path() const;

private:
    friend class Transform;
    friend class Scene;
    friend class Component;
    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (includeInactive || activeInHierarchy())
            for (auto& c : _components)
                if (auto* t = dynamic_cast<T*>(c.get()); t && !c->_destroyQueued) out.push_back(t);
        for (Transform* child : _transform.children()) child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> c);
    void OnParentChanged();
    int RootIndex() const;
    // Runs Awake/OnEnable or OnDisable on this subtree after its activeInHierarchy changed.
    void PropagateActiveChange();
    void ApplyActive(bool nowActive);

    Scene* _scene;
    Transform _transform;
    bool _activeSelf = true;
    bool _lastActiveInHierarchy = true;
    std::vector<std::unique_ptr<Component>> _components;
};
