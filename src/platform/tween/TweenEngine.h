// The tween pools and their per-frame and per-physics-step update.
#pragma once
#include <cstdint>
#include <memory>
#include <glm/glm.hpp>
#include "platform/Object.h"
#include "platform/tween/Ease.h"
#include "platform/tween/InplaceFunction.h"

class Transform;

// A tween or sequence handle's identity: a slot and the slot's generation at creation.
// A handle to an ended or recycled tween no longer matches and reads as inactive.
struct TweenId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};

enum class LoopType : std::uint8_t { Restart, Yoyo, Incremental };
// Normal runs in the frame (scaled time unless the tween asks for unscaled), Fixed in the physics step.
enum class UpdateType : std::uint8_t { Normal, Fixed };
// Fast turns each Euler axis the short way; FastBeyond360 turns by the full difference (spins).
enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

using TweenCallback = InplaceFunction<void(), 48>;
using TweenSetter = InplaceFunction<void(const glm::vec4&), 32>;
using TweenGetter = InplaceFunction<glm::vec4(), 32>;
// Integer tweens run in double so large counts (money) stay exact.
using TweenSetterD = InplaceFunction<void(double), 32>;
using TweenGetterD = InplaceFunction<double(), 32>;

class TweenEngine {
public:
    // Entry points for the frame driver.
    static void UpdateFrame(float scaledDt, float unscaledDt);
    static void UpdateFixed(float fixedDt);

    // Pre-sizes the pools; beyond them the pools grow (which allocates, once).
    static void SetCapacity(int tweeners, int sequences);
    static int TweenerCapacity();
    static int SequenceCapacity();
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();
    // Kills everything without callbacks (scene change, tests).
    static void KillAll();
    // Tweens and sequences alive (playing, paused or waiting), nested ones included.
    static int ActiveCount();

    // Creation (used by Tweens and the shortcuts).
    enum class Kind : std::uint8_t { Lerp, EulerFast, EulerBeyond, LookAt, Jump, Integer };
    enum class Property : std::uint8_t { Custom, Position, LocalPosition, LocalScale, Rotation, LocalRotation };
    static TweenId CreateCustom(TweenGetter getter, TweenSetter setter, const glm::vec4& end, float duration);
    static TweenId CreateInteger(TweenGetterD getter, TweenSetterD setter, double end, float duration);
    static TweenId CreateTransform(Transform& transform, Property property, Kind kind, const glm::vec4& end,
                                   float duration);
    static void SetJump(TweenId id, float jumpPower, int numJumps);
    static void SetLookUp(TweenId id, const glm::vec3& up);
    static TweenId CreateSequence();

    // Handle operations; all are no-ops on a stale handle.
    static bool IsActive(TweenId id);
    static bool IsPlaying(TweenId id);
    static bool IsComplete(TweenId id);
    static float Duration(TweenId id, bool includeLoops);
    static float Elapsed(TweenId id);
    static void SetEase(TweenId id, Ease ease);
    static void SetLoops(TweenId id, int loops, LoopType type);
    static void SetDelay(TweenId id, float delay);
    static void SetRelative(TweenId id, bool relative);
    static void SetSpeedBased(TweenId id, bool speedBased);
    static void SetUpdate(TweenId id, UpdateType type, bool unscaled);
    static void SetTarget(TweenId id, const void* target);
    static void SetLink(TweenId id, const Object& owner);
    static void SetAutoKill(TweenId id, bool autoKill);
    static void SetOnStart(TweenId id, TweenCallback cb);
    static void SetOnUpdate(TweenId id, TweenCallback cb);
    static void SetOnComplete(TweenId id, TweenCallback cb);
    static void SetOnKill(TweenId id, TweenCallback cb);
    static void Kill(TweenId id, bool complete);
    static void Complete(TweenId id);
    static void Pause(TweenId id);
    static void Play(TweenId id);
    static void Restart(TweenId id);
    static void ChangeEndValue(TweenId id, const glm::vec4& end, float duration, bool snapStartValue);
    static int KillTarget(const void* target, bool complete);

    // Sequence building; only before the sequence first runs.
    static void Append(TweenId seq, TweenId tween);
    static void Join(TweenId seq, TweenId tween);
    static void Insert(TweenId seq, float time, TweenId tween);
    static void AppendInterval(TweenId seq, float interval);
    static void PrependInterval(TweenId seq, float interval);
    static void AppendCallback(TweenId seq, TweenCallback cb);
    static void InsertCallback(TweenId seq, float time, TweenCallback cb);
};
