/*
 * Keeps each object's stored active state in step with the hierarchy and turns changes into
 * component callbacks. SetActive flips the object's own flag, then a recursive pass compares the
 * new combined state with the stored one, calls the components and descends to the children.
 * Attach does the first-time calls for a component added to an object that is already active. The
 * state queries climb the parent links from this object to the root.
 */
#include "platform/GameObject.h"
#include <algorithm>
#include "platform/Scene.h"

GameObject::GameObject(Scene& scene, std::string n) : name(std::move(n)), _scene(&scene), _transform(*this) {}

GameObject::~GameObject() = default;

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (!t->gameObject()._activeSelf) return false;
    return true;
}

bool GameObject::destroyPending() const {
    for (const Transform* t = &_transform; t; t = t->parent())
        if (t->gameObject().LifeToken()->destroyRequested) return true;
    return false;
}

bool GameObject::IsLiveInHierarchy() const {
    for (const Transform* t = &_transform; t; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (!g._activeSelf || g.LifeToken()->destroyRequested) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value) return;
    _activeSelf = value;
    PropagateActiveChange();
}

void GameObject::PropagateActiveChange() { ApplyActive(activeInHierarchy()); }

void GameObject::ApplyActive(bool nowActive) {
    if (!IsAlive()) return;
    // The stored state is updated before any callback runs, so a nested SetActive compares against
    // the new value and overtaken() can notice that it changed.
    const bool changed = nowActive != _lastActiveInHierarchy;
    _lastActiveInHierarchy = nowActive;
    Scene::IterationGuard guard(*_scene);
    // A callback may flip this object again (SetActive from OnEnable, say); the nested
    // change then finishes the work, and this pass must stop where it is.
    auto overtaken = [&] { return _lastActiveInHierarchy != nowActive || !IsAlive(); };
    if (changed) {
        // Iterate by index: a callback may add components.
        for (std::size_t i = 0; i < _components.size(); ++i) {
            Component* c = _components[i].get();
            if (c->_destroyQueued || !c->IsAlive()) continue;
            if (nowActive) {
                if (!c->_awoken) {
                    c->_awoken = true;
                    c->Awake();
                    if (overtaken()) return;
                }
                // Awake may have disabled this component or switched off an ancestor, so both are
                // read afresh instead of relying on nowActive.
                if (c->_enabled && activeInHierarchy()) c->EngineEnable();
            } else {
                c->EngineDeactivate();
            }
            if (overtaken()) return;
        }
    }
    // This is a copy, because callbacks below may reparent children and change the list. The loop
    // therefore also checks that each child still belongs here.
    const auto kids = _transform.children();
    for (Transform* child : kids) {
        GameObject& g = child->gameObject();
        if (g.IsAlive() && g._transform.parent() == &_transform) g.ApplyActive(nowActive && g._activeSelf);
        if (overtaken()) return;
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->_gameObject = this;
    _components.push_back(std::move(c));
    _scene->RegisterComponent(raw);
    Scene::IterationGuard guard(*_scene);
    // On an inactive object Awake is put off: _awoken stays false and ApplyActive calls it at the
    // first activation.
    if (activeInHierarchy() && !destroyPending()) {
        raw->_awoken = true;
        raw->Awake();
        if (raw->_enabled && activeInHierarchy() && !raw->_destroyQueued) raw->EngineEnable();
    }
}

void GameObject::OnParentChanged() {
    if (_transform.parent()) _scene->RemoveRoot(this);
    else _scene->AddRoot(this);
}

int GameObject::RootIndex() const {
    const auto& r = _scene->roots();
    // An object that is not among the roots gives the number of roots, not -1.
    return static_cast<int>(std::find(r.begin(), r.end(), this) - r.begin());
}

std::string GameObject::Path() const {
    std::string p = name;
    for (const Transform* t = _transform.parent(); t; t = t->parent()) p.insert(0, t->gameObject().name + "/");
    return p;
}
