// Owns every scene object; runs the per-frame callbacks and the end-of-frame destroy.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/RoutineScheduler.h"

class Scene;

// A template builds an object tree under the given parent and returns its root.
using Template = std::function<GameObject*(Scene&, Transform* parent)>;

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& templ, Transform* parent = nullptr);

    // Takes effect at the end of the frame (OnDisable then OnDestroy, children first);
    // the object stops updating and its routines end at once.
    void Destroy(GameObject* obj);
    void Destroy(Component* component);
    // Destroys once this much scaled game time has passed (then as above).
    void Destroy(GameObject* obj, float delaySeconds);
    void Destroy(Component* component, float delaySeconds);
    void DestroyImmediate(GameObject* obj);
    // Runs the deferred destroys; the frame driver calls it last in each frame.
    void FlushDestroyed();

    // Per-frame passes over every active, enabled component (Start runs before the first Update).
    void RunStart();
    void RunUpdate();
    void RunFixedUpdate();
    void RunLateUpdate();

    // Named in screenshot file names.
    std::string name = "Game";

    const std::vector<GameObject*>& roots() const { return _roots; }
    // "Root/Child/Grandchild", or a bare name searched over the whole scene.
    GameObject* Find(const std::string& pathOrName) const;

    template <typename T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : _roots)
            if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        FindObjectsOfType(out, includeInactive);
        return out;
    }
    // The same into a list kept from frame to frame: it allocates only when it has to grow.
    template <typename T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        for (GameObject* r : _roots) r->CollectInChildren<T>(out, includeInactive);
    }

    std::size_t ObjectCount() const { return _objects.size(); }

    RoutineScheduler& routines() { return _routines; }
    const RoutineScheduler& routines() const { return _routines; }

    // Calls fn on every component of an active object that is not being destroyed.
    template <typename Fn>
    void Broadcast(Fn&& fn) {
        IterationGuard guard(*this);
        const std::size_t count = _components.size();
        for (std::size_t i = 0; i < count; ++i) {
            Component* c = _components[i];
            if (c->IsAlive() && !c->_destroyQueued && c->_gameObject->IsLiveInHierarchy()) fn(*c);
        }
    }

    // While one is alive, dead objects keep their memory: a loop over them is running.
    class IterationGuard {
    public:
        explicit IterationGuard(Scene& s) : _scene(s) { ++_scene._iterating; }
        ~IterationGuard() { --_scene._iterating; }
        IterationGuard(const IterationGuard&) = delete;
        IterationGuard& operator=(const IterationGuard&) = delete;

    private:
        Scene& _scene;
    };

    // The scene being played; set by whoever drives it (the game, a test).
    static Scene* Current();
    static void SetCurrent(Scene* scene);

private:
    friend class GameObject;
    friend class Component;
    void RegisterComponent(Component* c);
    void RemoveRoot(GameObject* obj);
    void AddRoot(GameObject* obj);
    void DestroyTree(GameObject* obj);
    void StopRoutinesInTree(GameObject* obj);
    // Components the skip test passes over are not even checked for being live (a cheap test first).
    // The components a pass may call, in update order: the pass's skip test leaves out the
    // rest, and the list is made again when components come or go or too many are skipped.
    struct PassList {
        std::vector<Component*> components;
        std::uint64_t version = ~0ull;
        bool stale = true;
    };
    enum Pass { kUpdatePass, kFixedUpdatePass, kLateUpdatePass, kPassCount };
    template <typename Skip, typename Fn>
    void ForEachLive(Pass pass, Skip&& skip, Fn&& fn);

    // Declared first so it is destroyed last: routine frames may hold Refs into the scene.
    RoutineScheduler _routines;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;  // update order = creation order
    std::vector<GameObject*> _pendingObjects;
    std::vector<Component*> _pendingComponents;
    struct DelayedDestroy {
        Ref<GameObject> object;
        Ref<Component> component;
        double due;
    };
    std::vector<DelayedDestroy> _delayed;
    bool _componentsDirty = false;
    std::uint64_t _componentsVersion = 0;
    PassList _passLists[kPassCount];
    // Registered and not started yet, in creation order.
    std::vector<Component*> _unstarted;
    int _iterating = 0;
};
