#include "platform/Scene.h"
#include <algorithm>

namespace {
Scene* g_current = nullptr;
}

Scene* Scene::Current() { return g_current; }
void Scene::SetCurrent(Scene* scene) { g_current = scene; }

Scene::Scene() {
    if (!g_current) g_current = this;
}

Scene::~Scene() {
    // Tear down roots first so OnDestroy handlers still see a whole scene.
    auto roots = _roots;
    for (GameObject* r : roots) DestroyTree(r);
    // Routines started from teardown callbacks end here, while their owners still exist.
    _routines.StopEverything();
    _objects.clear();
    if (g_current == this) g_current = nullptr;
}

GameObject* Scene::CreateGameObject(const std::string& name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, name);
    GameObject* raw = obj.get();
    _objects.push_back(std::move(obj));
    _roots.push_back(raw);
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

GameObject* Scene::Instantiate(const Template& templ, Transform* parent) {
    return templ ? templ(*this, parent) : nullptr;
}

void Scene::RegisterComponent(Component* c) {
    _components.push_back(c);
    _unstarted.push_back(c);
    ++_componentsVersion;
}

void Scene::AddRoot(GameObject* obj) {
    if (std::find(_roots.begin(), _roots.end(), obj) == _roots.end()) _roots.push_back(obj);
}

void Scene::RemoveRoot(GameObject* obj) { std::erase(_roots, obj); }

void Scene::StopRoutinesInTree(GameObject* obj) {
    for (auto& c : obj->_components) c->StopAllRoutines();
    const auto kids = obj->transform().children();
    for (Transform* k : kids) StopRoutinesInTree(&k->gameObject());
}

void Scene::Destroy(GameObject* obj) {
    if (!obj || !obj->IsAlive() || obj->LifeToken()->destroyRequested) return;
    // Stops updating at once (the update passes skip it); its callbacks run at the end
    // of the frame. The active flags are left as they are.
    obj->LifeToken()->destroyRequested = true;
    StopRoutinesInTree(obj);
    _pendingObjects.push_back(obj);
}

void Scene::Destroy(Component* c) {
    if (!c || !c->IsAlive() || c->_destroyQueued) return;
    c->_destroyQueued = true;
    c->StopAllRoutines();
    _pendingComponents.push_back(c);
}

void Scene::Destroy(GameObject* obj, float delaySeconds) {
    if (delaySeconds <= 0) return Destroy(obj);
    if (obj && obj->IsAlive()) _delayed.push_back({obj, nullptr, _routines.time() + delaySeconds});
}

void Scene::Destroy(Component* c, float delaySeconds) {
    if (delaySeconds <= 0) return Destroy(c);
    if (c && c->IsAlive()) _delayed.push_back({nullptr, c, _routines.time() + delaySeconds});
}

void Scene::DestroyImmediate(GameObject* obj) {
    if (!obj || !obj->IsAlive()) return;
    obj->LifeToken()->destroyRequested = true;
    DestroyTree(obj);
    _componentsDirty = true;
    FlushDestroyed();
}

void Scene::DestroyTree(GameObject* obj) {
    if (!obj->IsAlive()) return;
    obj->LifeToken()->destroyRequested = true;
    // Children first; each component gets OnDisable, then OnDestroy.
    auto kids = obj->transform().children();
    for (Transform* k : kids) DestroyTree(&k->gameObject());
    for (std::size_t i = 0; i < obj->_components.size(); ++i) {
        Component* c = obj->_components[i].get();
        if (!c->IsAlive()) continue;
        c->EngineDisable();
        if (c->_awoken) c->OnDestroy();
        c->StopAllRoutines();
        c->MarkDead();
    }
    obj->transform().DetachFromParent();
    RemoveRoot(obj);
    obj->MarkDead();
    _componentsDirty = true;
}

void Scene::FlushDestroyed() {
    if (!_delayed.empty()) {
        // Same tolerance as the routines' timed waits: "after 0.5 s" is the 15th frame at 30 fps.
        const double now = _routines.time() + 1e-5;
        for (std::size_t i = 0; i < _delayed.size();) {
            DelayedDestroy& d = _delayed[i];
            if (!d.object && !d.component) {
                _delayed.erase(_delayed.begin() + static_cast<std::ptrdiff_t>(i));
            } else if (d.due <= now) {
                if (GameObject* o = d.object.Get()) Destroy(o);
                if (Component* c = d.component.Get()) Destroy(c);
                _delayed.erase(_delayed.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // Destroy handlers may queue more destroys; loop until quiet.
    while (!_pendingObjects.empty() || !_pendingComponents.empty()) {
        auto comps = std::move(_pendingComponents);
        _pendingComponents.clear();
        for (Component* c : comps) {
            if (!c->IsAlive()) continue;
            c->EngineDisable();
            if (c->_awoken) c->OnDestroy();
            c->StopAllRoutines();
            c->MarkDead();
            _componentsDirty = true;
        }
        auto objs = std::move(_pendingObjects);
        _pendingObjects.clear();
        for (GameObject* o : objs) DestroyTree(o);
    }
    // Inside a pass (DestroyImmediate from Update) the memory stays until the pass is over.
    // So does a routine body that destroyed its own object: it runs on until it suspends.
    if (!_componentsDirty || _iterating > 0 || _routines.resuming()) return;
    _componentsDirty = false;
    if (std::erase_if(_components, [](Component* c) { return !c->IsAlive(); }) > 0) ++_componentsVersion;
    std::erase_if(_unstarted, [](Component* c) { return !c->IsAlive(); });
    for (auto& o : _objects) {
        if (!o->IsAlive()) continue;
        std::erase_if(o->_components, [](const std::unique_ptr<Component>& c) { return !c->IsAlive(); });
    }
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return !o->IsAlive(); });
}

template <typename Skip, typename Fn>
void Scene::ForEachLive(Pass pass, Skip&& skip, Fn&& fn) {
    // Components added during the pass wait for the next one.
    IterationGuard guard(*this);
    PassList& list = _passLists[pass];
    if (list.stale || list.version != _componentsVersion) {
        list.components.clear();
        for (Component* c : _components)
            if (!skip(c)) list.components.push_back(c);
        list.version = _componentsVersion;
        list.stale = false;
    }
    // A copy of the list's length: a callback that registers components changes the version only.
    const std::size_t count = list.components.size();
    std::size_t skipped = 0;
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list.components[i];
        if (skip(c)) {
            ++skipped;
            continue;
        }
        if (c->IsAlive() && c->isActiveAndEnabled()) fn(c);
    }
    if (skipped * 4 > count) list.stale = true;
}

void Scene::RunStart() {
    // Only the components not started yet, in creation order; those added meanwhile wait for the next pass.
    IterationGuard guard(*this);
    const std::size_t count = _unstarted.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = _unstarted[i];
        if (c->_started || !c->IsAlive() || !c->isActiveAndEnabled()) continue;
        c->_started = true;
        // The other passes take it from their next run on.
        for (PassList& list : _passLists) list.stale = true;
        c->Start();
    }
    std::erase_if(_unstarted, [](Component* c) { return c->_started; });
}

void Scene::RunUpdate() {
    ForEachLive(
        kUpdatePass, [](const Component* c) { return !c->_started || (c->_emptyPasses & Component::kEmptyUpdate); },
        [](Component* c) { c->Update(); });
}

void Scene::RunFixedUpdate() {
    ForEachLive(
        kFixedUpdatePass,
        [](const Component* c) { return !c->_started || (c->_emptyPasses & Component::kEmptyFixedUpdate); },
        [](Component* c) { c->FixedUpdate(); });
}

void Scene::RunLateUpdate() {
    ForEachLive(
        kLateUpdatePass,
        [](const Component* c) { return !c->_started || (c->_emptyPasses & Component::kEmptyLateUpdate); },
        [](Component* c) { c->LateUpdate(); });
}

GameObject* Scene::Find(const std::string& pathOrName) const {
    // A leading slash anchors the path at a root, as does any path with a slash.
    const std::string path = pathOrName.starts_with('/') ? pathOrName.substr(1) : pathOrName;
    if (path.empty()) return nullptr;
    const auto slash = path.find('/');
    if (slash == std::string::npos && pathOrName.starts_with('/')) {
        for (GameObject* r : _roots)
            if (r->name == path && !r->destroyPending()) return r;
        return nullptr;
    }
    if (slash == std::string::npos) {
        // Bare name: breadth over roots, then depth.
        std::vector<GameObject*> stack(_roots.rbegin(), _roots.rend());
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            if (g->name == path && !g->destroyPending()) return g;
            const auto& kids = g->transform().children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
        return nullptr;
    }
    const std::string root = path.substr(0, slash);
    for (GameObject* r : _roots)
        if (r->name == root)
            if (Transform* t = r->transform().Find(path.substr(slash + 1)); t && !t->gameObject().destroyPending())
                return &t->gameObject();
    return nullptr;
}
