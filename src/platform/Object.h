// Base of everything the scene owns; carries the liveness token that Ref<T> watches.
#pragma once
#include <memory>
#include <string>

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // True until the object is destroyed (end of frame after Destroy, or scene teardown).
    bool IsAlive() const { return _life->alive; }
    // Text form used in log lines (blocker names and the like).
    virtual std::string ToString() const;

    struct Life {
        bool alive = true;
        bool destroyRequested = false;
    };
    const std::shared_ptr<Life>& LifeToken() const { return _life; }

protected:
    // Called by the owner at the moment of destruction, before the destructor runs.
    void MarkDead() { _life->alive = false; }
    friend class Scene;
    friend class GameObject;

private:
    std::shared_ptr<Life> _life;
};
