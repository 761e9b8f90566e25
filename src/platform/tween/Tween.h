// A handle to a running tween or sequence; safe to keep after the tween has ended.
#pragma once
#include <utility>
#include "platform/tween/TweenEngine.h"

// Shared handle operations; every call on an ended (or recycled) tween is a no-op.
template <typename Self>
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : _id(id) {}

    TweenId Id() const { return _id; }
    // True while the tween exists: playing, paused, waiting or completed but kept.
    bool IsActive() const { return TweenEngine::IsActive(_id); }
    bool IsPlaying() const { return TweenEngine::IsPlaying(_id); }
    bool IsComplete() const { return TweenEngine::IsComplete(_id); }
    float Duration(bool includeLoops = true) const { return TweenEngine::Duration(_id, includeLoops); }
    float Elapsed() const { return TweenEngine::Elapsed(_id); }

    Self& SetEase(Ease ease) {
        TweenEngine::SetEase(_id, ease);
        return self();
    }
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        TweenEngine::SetLoops(_id, loops, type);
        return self();
    }
    Self& SetDelay(float delay) {
        TweenEngine::SetDelay(_id, delay);
        return self();
    }
    Self& SetRelative(bool relative = true) {
        TweenEngine::SetRelative(_id, relative);
        return self();
    }
    // The duration given at creation becomes a speed (units, degrees or fill per second).
    Self& SetSpeedBased(bool speedBased = true) {
        TweenEngine::SetSpeedBased(_id, speedBased);
        return self();
    }
    Self& SetUpdate(UpdateType type, bool unscaledTime = false) {
        TweenEngine::SetUpdate(_id, type, unscaledTime);
        return self();
    }
    Self& SetUpdate(bool unscaledTime) {
        TweenEngine::SetUpdate(_id, UpdateType::Normal, unscaledTime);
        return self();
    }
    // Id for Tweens::Kill(target).
    Self& SetTarget(const void* target) {
        TweenEngine::SetTarget(_id, target);
        return self();
    }
    // The tween dies silently with this object.
    Self& SetLink(const Object& owner) {
        TweenEngine::SetLink(_id, owner);
        return self();
    }
    // With false the tween stays (paused at its end) after completing, for Restart.
    Self& SetAutoKill(bool autoKill) {
        TweenEngine::SetAutoKill(_id, autoKill);
        return self();
    }
    Self& OnStart(TweenCallback cb) {
        TweenEngine::SetOnStart(_id, std::move(cb));
        return self();
    }
    Self& OnUpdate(TweenCallback cb) {
        TweenEngine::SetOnUpdate(_id, std::move(cb));
        return self();
    }
    Self& OnComplete(TweenCallback cb) {
        TweenEngine::SetOnComplete(_id, std::move(cb));
        return self();
    }
    // Runs when the tween is released after completing (or Kill(true)); a plain Kill runs nothing.
    Self& OnKill(TweenCallback cb) {
        TweenEngine::SetOnKill(_id, std::move(cb));
        return self();
    }

    // Without complete: ends at once, no callback runs. With it: jumps to the end first.
    void Kill(bool complete = false) { TweenEngine::Kill(_id, complete); }
    // Jumps to the end and runs OnComplete.
    void Complete() { TweenEngine::Complete(_id); }
    void Pause() { TweenEngine::Pause(_id); }
    void Play() { TweenEngine::Play(_id); }
    void Restart() { TweenEngine::Restart(_id); }

    bool operator==(const TweenHandle& o) const { return _id == o._id; }

protected:
    TweenId _id;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenHandle<Tween> {
public:
    using TweenHandle::TweenHandle;
    // New end (and duration when >= 0); with snapStartValue the current value becomes the start.
    Tween& ChangeEndValue(const glm::vec4& end, float duration = -1, bool snapStartValue = false) {
        TweenEngine::ChangeEndValue(_id, end, duration, snapStartValue);
        return *this;
    }
    Tween& ChangeEndValue(const glm::vec3& end, float duration = -1, bool snapStartValue = false) {
        return ChangeEndValue(glm::vec4(end, 0), duration, snapStartValue);
    }
    Tween& ChangeEndValue(float end, float duration = -1, bool snapStartValue = false) {
        return ChangeEndValue(glm::vec4(end, 0, 0, 0), duration, snapStartValue);
    }
};

// A timeline of tweens, intervals and callbacks; the tweens in it are driven by it alone.
class Sequence : public TweenHandle<Sequence> {
public:
    using TweenHandle::TweenHandle;
    operator Tween() const { return Tween(_id); }

    // Building works until the sequence first runs.
    Sequence& Append(const Tween& t) {
        TweenEngine::Append(_id, t.Id());
        return *this;
    }
    Sequence& Append(const Sequence& s) {
        TweenEngine::Append(_id, s.Id());
        return *this;
    }
    // Starts together with the tween appended or inserted last.
    Sequence& Join(const Tween& t) {
        TweenEngine::Join(_id, t.Id());
        return *this;
    }
    Sequence& Join(const Sequence& s) {
        TweenEngine::Join(_id, s.Id());
        return *this;
    }
    Sequence& Insert(float time, const Tween& t) {
        TweenEngine::Insert(_id, time, t.Id());
        return *this;
    }
    Sequence& Insert(float time, const Sequence& s) {
        TweenEngine::Insert(_id, time, s.Id());
        return *this;
    }
    Sequence& AppendInterval(float interval) {
        TweenEngine::AppendInterval(_id, interval);
        return *this;
    }
    Sequence& PrependInterval(float interval) {
        TweenEngine::PrependInterval(_id, interval);
        return *this;
    }
    Sequence& AppendCallback(TweenCallback cb) {
        TweenEngine::AppendCallback(_id, std::move(cb));
        return *this;
    }
    Sequence& InsertCallback(float time, TweenCallback cb) {
        TweenEngine::InsertCallback(_id, time, std::move(cb));
        return *this;
    }
};
