/*
 * Plays tweens and sequences from pooled slots, named by handles of index and generation that go
 * stale on release. A new slot waits in a pending list; the next pass files it by update type and
 * advances the playing ones, by a short route for plain values or through Goto, which handles
 * delay, start, loops, callbacks and completion. A sequence drives its children through the same
 * Goto, so the pass skips nested tweens. User callbacks run in the middle of this, so slots are
 * rechecked after them and recycled when the outermost Scope closes.
 */
#include "platform/tween/TweenEngine.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>
#include <glm/gtc/quaternion.hpp>
#include "platform/Transform.h"

namespace {

// Marks a raw index as a sequence, so one number names a slot in either pool: 0x80000003 is
// sequence 3, plain 3 is tweener 3.
constexpr std::uint32_t kSequenceBit = 0x80000000u;
constexpr std::uint32_t kBlockSize = 1024;
// Ends the linked item lists, where 0 would be a valid index.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// Game-time sums of float deltas fall a hair short of round numbers; this keeps "after 2 s" at 2 s.
constexpr double kTimeEps = 1e-6;
// Limits how many whole cycles of a sequence one step plays, so a long step over a very short
// sequence does a bounded amount of work.
constexpr int kMaxCyclesPerStep = 100000;

// Hot part of a tween or sequence: what one update reads; the plain-value fields come first.
struct Slot {
    double elapsed = 0;  // own timeline, delay included
    // One cycle, without delay or loops. While speedBased is set it holds a speed, which
    // CaptureStart turns into seconds.
    float duration = 0;
    float delay = 0;
    // Derived from duration by UpdateFast, so a change of duration on a started tween has to be
    // followed by that call.
    float invDuration = 0;
    // Compared with the generation in a handle. It starts at 1 because Find takes 0 to mean no
    // tween.
    std::uint32_t generation = 1;
    bool fast = false;  // a started plain value tween with nothing but a setter: see Pass
    bool alive = false;
    bool playing = true;
    bool inSequence = false;
    bool unscaled = false;
    Ease ease = Ease::Unset;
    UpdateType updateType = UpdateType::Normal;
    glm::vec4 from{0.0f};
    glm::vec4 to{0.0f};
    TweenSetter setter;
    int loops = 1;  // -1 endless
    TweenEngine::Kind kind = TweenEngine::Kind::Lerp;
    TweenEngine::Property property = TweenEngine::Property::Custom;
    LoopType loopType = LoopType::Restart;
    bool isSequence = false;
    // The start value is captured and the end resolved. This survives Rewind and Restart, so a
    // replay uses the same from and to; for a sequence it also closes building.
    bool started = false;
    bool completed = false;
    bool autoKill = true;
    bool relative = false;
    bool speedBased = false;
    bool hasOnUpdate = false;
    bool hasLink = false;
    bool startedOnce = false;  // OnStart fired
    Transform* transform = nullptr;
    float jumpPower = 0;
    int numJumps = 1;
    std::uint32_t raw = 0;  // own index, for reaching the cold part
    // Sequence state.
    std::uint32_t firstItem = kNone;
    std::uint32_t lastItem = kNone;
    // Where Join puts the next tween: the start of the item or interval added last.
    float lastInsertTime = 0;
    // The cycle now playing, with seqPos as the time inside it. Both count forward even when a
    // yoyo cycle runs backward; PlayRange does the mirroring.
    int seqCycle = 0;
    double seqPos = 0;
};

// Cold part: read at start, completion and kill only.
struct Cold {
    TweenGetter getter;
    TweenCallback onStart, onUpdate, onComplete, onKill;
    const void* target = nullptr;
    // Shared with the linked object, so its alive flag can still be read after the object is gone.
    std::shared_ptr<Object::Life> life;
    // The point a LookAt tween turns to. It is kept apart because CaptureStart fills Slot::to with
    // the resolved rotation.
    glm::vec4 lookPoint{0.0f};
    TweenGetterD getterD;
    TweenSetterD setterD;
    // Integer tweens keep both ends in double, since a float holds consecutive whole numbers
    // exactly just up to 16,777,216.
    double fromD = 0;
    double toD = 0;
    glm::vec3 lookUp{0, 1, 0};
    std::uint32_t parent = kNone;
};

// One entry of a sequence, either a child tween or a callback. The start is in the sequence's
// cycle time, and the span covers the child's delay and loops. Links go both ways because a yoyo
// cycle walks the list from the end.
struct Item {
    float start = 0;
    float span = 0;
    bool isCallback = false;
    bool fired = false;
    TweenId child;
    TweenCallback callback;
    std::uint32_t next = kNone;
    std::uint32_t prev = kNone;
};

template <typename T>
struct Block {
    T items[kBlockSize];
};

// Fixed-size slots in blocks that never move, so references survive growth mid-update.
template <typename T>
class BlockPool {
public:
    // With blocks of 1024, index 1500 is item 476 of block 1. The index must be below Size(), as
    // nothing is checked here.
    T& operator[](std::uint32_t i) { return _blocks[i / kBlockSize]->items[i % kBlockSize]; }
    std::uint32_t Size() const { return static_cast<std::uint32_t>(_blocks.size()) * kBlockSize; }
    // New slots go on freeList (lowest index handed out first); the cold pools keep none.
    void GrowTo(std::uint32_t count, std::vector<std::uint32_t>* freeList) {
        // Growth is by whole blocks: asking an empty pool for 1025 slots gives 2048.
        while (Size() < count) {
            const std::uint32_t base = Size();
            _blocks.push_back(std::make_unique<Block<T>>());
            if (!freeList) continue;
            // Leaves room for the indices of the whole pool, so handing a slot back later does not
            // allocate.
            freeList->reserve(Size());
            for (std::uint32_t i = kBlockSize; i-- > 0;) freeList->push_back(base + i);
        }
    }
    void Clear() { _blocks.clear(); }

private:
    std::vector<std::unique_ptr<Block<T>>> _blocks;
};

// A list's reference to a slot. The generation tells whether the slot still holds the tween that
// was listed, so a released tween need not be searched for and erased at once.
struct Entry {
    std::uint32_t index;
    std::uint32_t generation;
};

struct Engine {
    BlockPool<Slot> tweeners, sequences;
    BlockPool<Cold> tweenerCold, sequenceCold;
    BlockPool<Item> items;
    std::vector<std::uint32_t> freeTweeners, freeSequences, freeItems;
    // Indexed by the UpdateType value. Entries may be stale, nested or filed under an old type
    // until Compact sorts them out.
    std::vector<Entry> lists[2];
    std::vector<Entry> pending;
    // Released slots whose callables may still be running; they join the free lists once
    // callbackDepth is back to zero.
    std::vector<std::uint32_t> deferredFree;
    bool dirty[2] = {false, false};
    int callbackDepth = 0;
    int tweenerCapacity = 0;
    int sequenceCapacity = 0;
    int activeCount = 0;
    Ease defaultEase = Ease::OutQuad;

    Engine() { Reserve(200, 50); }

    // Capacity grows and does not shrink: a smaller request keeps the earlier maximum. The first
    // call, for 200 and 50, already gives a block of 1024 for both kinds.
    void Reserve(int t, int s) {
        tweenerCapacity = std::max(tweenerCapacity, t);
        sequenceCapacity = std::max(sequenceCapacity, s);
        const auto tc = static_cast<std::uint32_t>(tweenerCapacity);
        const auto sc = static_cast<std::uint32_t>(sequenceCapacity);
        GrowBoth(tweeners, tweenerCold, tc, freeTweeners);
        GrowBoth(sequences, sequenceCold, sc, freeSequences);
        // Allows four items per requested sequence; AllocateItem adds a block when that runs out.
        if (items.Size() < sc * 4) items.GrowTo(sc * 4, &freeItems);
        const std::size_t total = tweeners.Size() + sequences.Size();
        // The lists get room for one entry per slot.
        for (auto& l : lists) l.reserve(total);
        pending.reserve(total);
        deferredFree.reserve(total);
    }

    static void GrowBoth(BlockPool<Slot>& hot, BlockPool<Cold>& cold, std::uint32_t n, std::vector<std::uint32_t>& fl) {
        if (hot.Size() >= n) return;
        // The cold pool grows first, so by the time an index is on the free list both halves of
        // the tween exist.
        cold.GrowTo(n, nullptr);
        hot.GrowTo(n, &fl);
    }

    // Every entry point that may run user code holds one; stale slots are recycled when the
    // outermost one ends, so a callback that kills its own tween never destroys itself mid-call.
    struct Scope {
        Engine& e;
        explicit Scope(Engine& en) : e(en) { ++e.callbackDepth; }
        ~Scope() {
            if (--e.callbackDepth == 0) e.FlushDeferred();
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    bool IsSeq(std::uint32_t raw) const { return (raw & kSequenceBit) != 0; }
    Slot& S(std::uint32_t raw) { return IsSeq(raw) ? sequences[raw & ~kSequenceBit] : tweeners[raw]; }
    Cold& C(std::uint32_t raw) { return IsSeq(raw) ? sequenceCold[raw & ~kSequenceBit] : tweenerCold[raw]; }

    Cold& ColdOf(const Slot& s) { return C(s.raw); }

    // Turns a handle into its slot, or null if the tween has ended, the slot was reused or the
    // index is out of range. Public calls start here, which is what makes them no-ops on a stale
    // handle.
    Slot* Find(TweenId id) {
        if (id.generation == 0) return nullptr;
        const std::uint32_t i = id.index & ~kSequenceBit;
        if (IsSeq(id.index) ? i >= sequences.Size() : i >= tweeners.Size()) return nullptr;
        Slot& s = S(id.index);
        return (s.alive && s.generation == id.generation) ? &s : nullptr;
    }

    TweenId Allocate(bool isSequence) {
        auto& fl = isSequence ? freeSequences : freeTweeners;
        if (fl.empty()) {
            // Past the configured capacity: grow by one block (allocates, once).
            if (isSequence) GrowBoth(sequences, sequenceCold, sequences.Size() + kBlockSize, fl);
            else GrowBoth(tweeners, tweenerCold, tweeners.Size() + kBlockSize, fl);
            const std::size_t total = tweeners.Size() + sequences.Size();
            for (auto& l : lists) l.reserve(total);
            pending.reserve(total);
            deferredFree.reserve(total);
        }
        const std::uint32_t i = fl.back();
        fl.pop_back();
        const std::uint32_t raw = isSequence ? (i | kSequenceBit) : i;
        Slot& s = S(raw);
        // The generation must outlive the reset. Going back to 1 would let an old handle match the
        // new tween.
        const std::uint32_t gen = s.generation;
        s = Slot{};
        s.generation = gen;
        s.alive = true;
        s.isSequence = isSequence;
        s.raw = raw;
        // Recycle has already emptied the callables and the link, so just the plain fields that
        // carry over are reset. The look point and the double ends are written by the create calls
        // that use them.
        Cold& c = C(raw);
        c.target = nullptr;
        c.lookUp = glm::vec3(0, 1, 0);
        c.parent = kNone;
        ++activeCount;
        // New tweens go to pending and not straight into a list, so options set right after
        // creation, such as the update type, count when they are filed.
        pending.push_back({raw, gen});
        return TweenId{raw, gen};
    }

    std::uint32_t AllocateItem() {
        if (freeItems.empty()) items.GrowTo(items.Size() + kBlockSize, &freeItems);
        const std::uint32_t i = freeItems.back();
        freeItems.pop_back();
        items[i] = Item{};
        return i;
    }

    // Ends a tween: the handle goes stale at once; stored callables are destroyed once no
    // callback is running, since one of them may be the caller.
    void Release(std::uint32_t raw, bool fireOnKill) {
        Slot& s = S(raw);
        if (!s.alive) return;
        // Cleared before OnKill runs, so a handler that kills the same tween finds a stale handle
        // and the release is not repeated.
        s.alive = false;
        // Skips 0 when the counter wraps, because 0 stands for no tween.
        s.generation = s.generation + 1 == 0 ? 1 : s.generation + 1;
        --activeCount;
        // Both lists are flagged, since the update type may have changed after the entry was
        // filed.
        dirty[0] = dirty[1] = true;
        // Children end with their sequence, nested sequences by recursion, and their OnKill does
        // not run even if the parent's does.
        if (s.isSequence) {
            for (std::uint32_t it = s.firstItem; it != kNone; it = items[it].next) {
                Item& item = items[it];
                if (!item.isCallback && Find(item.child)) Release(item.child.index, false);
            }
        }
        if (fireOnKill && C(raw).onKill) Invoke(C(raw).onKill);
        if (callbackDepth == 0) Recycle(raw);
        else deferredFree.push_back(raw);
    }

    // Drops what the user's callables and the link hold, then gives the items and the slot back.
    // The slot may be handed out again right after this, so no caller may go on using it.
    void Recycle(std::uint32_t raw) {
        Slot& s = S(raw);
        Cold& c = C(raw);
        s.setter.Reset();
        c.getter.Reset();
        c.getterD.Reset();
        c.setterD.Reset();
        c.onStart.Reset();
        c.onUpdate.Reset();
        c.onComplete.Reset();
        c.onKill.Reset();
        c.life.reset();
        for (std::uint32_t it = s.firstItem; it != kNone;) {
            const std::uint32_t next = items[it].next;
            items[it].callback.Reset();
            freeItems.push_back(it);
            it = next;
        }
        s.firstItem = s.lastItem = kNone;
        // The free lists hold plain pool indices, so the sequence bit is stripped here and put
        // back by Allocate.
        if (IsSeq(raw)) freeSequences.push_back(raw & ~kSequenceBit);
        else freeTweeners.push_back(raw);
    }

    // The raised depth makes a Release inside the callback wait. Leaving does not flush, because
    // the caller still reads its slot after this; the enclosing Scope does that.
    void Invoke(const TweenCallback& cb) {
        ++callbackDepth;
        cb();
        --callbackDepth;
    }

    void FlushDeferred() {
        // Recycling may not call back into user code, so the list is stable here.
        for (std::size_t i = 0; i < deferredFree.size(); ++i) Recycle(deferredFree[i]);
        deferredFree.clear();
    }

    // A tween whose linked object is gone ends silently before it touches the object.
    bool DropIfDead(std::uint32_t raw) {
        if (!LinkDead(raw)) return false;
        Release(raw, false);
        return true;
    }

    bool LinkDead(std::uint32_t raw) {
        Slot& s = S(raw);
        // Answers from the hot slot first, so unlinked tweens do not touch the cold part.
        if (!s.hasLink) return false;
        const auto& life = C(raw).life;
        // A link without a life token counts as dead, so such a tween ends and does not run on
        // unguarded.
        return !life || !life->alive;
    }

    // ---- values ----

    glm::vec4 ReadProperty(Slot& s) {
        Transform& t = *s.transform;
        switch (s.property) {
            case TweenEngine::Property::Position: return glm::vec4(t.position(), 0);
            case TweenEngine::Property::LocalPosition: return glm::vec4(t.localPosition(), 0);
            case TweenEngine::Property::LocalScale: return glm::vec4(t.localScale(), 0);
            case TweenEngine::Property::Rotation:
            case TweenEngine::Property::LocalRotation: {
                const glm::quat q = s.property == TweenEngine::Property::Rotation ? t.rotation() : t.localRotation();
                // LookAt interpolates quaternions, packed as x, y, z, w; the other rotation kinds
                // work on Euler angles in degrees.
                if (s.kind == TweenEngine::Kind::LookAt) return glm::vec4(q.x, q.y, q.z, q.w);
                return glm::vec4(Transform::ToEuler(q), 0);
            }
            case TweenEngine::Property::Custom: break;
        }
        return glm::vec4(0.0f);
    }

    // Brings an angle difference into -180 to 180, the shorter way round: 270 becomes -90, -340
    // becomes 20, and 370 becomes 10.
    static float Wrap180(float a) {
        a = std::fmod(a, 360.0f);
        if (a > 180.0f) a -= 360.0f;
        if (a < -180.0f) a += 360.0f;
        return a;
    }

    glm::quat LookRotation(Slot& s, Cold& c) {
        glm::vec3 dir = glm::vec3(c.lookPoint) - s.transform->position();
        // The target sits on the object, so there is no direction to look in. The start rotation
        // is returned and the tween turns nothing. The glm constructor takes w first, unlike the
        // packed order.
        if (glm::dot(dir, dir) < 1e-12f) return glm::quat(s.from.w, s.from.x, s.from.y, s.from.z);
        dir = glm::normalize(dir);
        glm::vec3 up = c.lookUp;
        // Looking along up would make the cross product vanish. With the default up and a target
        // straight above, the dot is 1, so z takes over as the up vector.
        if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
        // Builds an orthonormal basis whose third column is the look direction, so the object's
        // local z axis ends up facing the target.
        const glm::vec3 right = glm::normalize(glm::cross(up, dir));
        const glm::vec3 realUp = glm::cross(dir, right);
        return glm::quat_cast(glm::mat3(right, realUp, dir));
    }

    // Captures the start value and resolves relative, shortest-way and speed-based settings.
    void CaptureStart(std::uint32_t raw, bool resolveEnd) {
        Slot& s = S(raw);
        Cold& c = C(raw);
        // A custom tween without a getter keeps the from it has, which is zero for a new slot.
        if (s.property != TweenEngine::Property::Custom) s.from = ReadProperty(s);
        else if (c.getter) s.from = c.getter();
        if (s.kind == TweenEngine::Kind::Integer && c.getterD) c.fromD = c.getterD();
        if (!resolveEnd) return;
        switch (s.kind) {
            case TweenEngine::Kind::Integer:
                // A relative end is an offset until now. Adding the start makes it absolute, so
                // this must happen once per end value.
                if (s.relative) c.toD += c.fromD;
                break;
            case TweenEngine::Kind::Lerp:
            case TweenEngine::Kind::Jump:
                if (s.relative) s.to += s.from;
                break;
            case TweenEngine::Kind::EulerFast:
            case TweenEngine::Kind::EulerBeyond: {
                glm::vec4 diff = s.relative ? s.to : s.to - s.from;
                // EulerFast goes the shorter way: from 350 to 10 the difference of -340 wraps to
                // 20, so the end becomes 370. EulerBeyond keeps the -340 and turns all the way
                // back. A relative offset is not wrapped in either kind.
                if (s.kind == TweenEngine::Kind::EulerFast && !s.relative)
                    diff = glm::vec4(Wrap180(diff.x), Wrap180(diff.y), Wrap180(diff.z), 0);
                s.to = s.from + diff;
                break;
            }
            case TweenEngine::Kind::LookAt: {
                const glm::quat q = LookRotation(s, c);
                s.to = glm::vec4(q.x, q.y, q.z, q.w);
                break;
            }
        }
        // From here duration changes meaning from units per second to seconds: a distance of 10 at
        // speed 5 lasts 2 seconds.
        if (s.speedBased && !s.inSequence) {
            float distance;
            if (s.kind == TweenEngine::Kind::LookAt) {
                const glm::quat a(s.from.w, s.from.x, s.from.y, s.from.z), b(s.to.w, s.to.x, s.to.y, s.to.z);
                // The absolute value picks the shorter arc, as q and -q are the same rotation. The
                // clamp keeps rounding above 1 from giving acos a NaN. For a quarter turn the dot
                // is about 0.707, which gives 90 degrees.
                const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
                distance = glm::degrees(2.0f * std::acos(d));
            } else if (s.kind == TweenEngine::Kind::Integer) {
                distance = static_cast<float>(std::abs(c.toD - c.fromD));
            } else {
                distance = glm::length(s.to - s.from);
            }
            const float speed = s.duration;
            // A speed of zero gives a duration of zero, and the tween then finishes on its first
            // step.
            s.duration = speed > 0 ? distance / speed : 0.0f;
            // Cleared so that a later capture, as in ChangeEndValue, does not take the seconds for
            // a speed.
            s.speedBased = false;
        }
    }

    // Writes the value for eased progress e. Easing curves may leave the range 0 to 1, so the
    // result may pass either end. The setter can be user code.
    void Apply(Slot& s, float e, float cycle) {
        glm::vec4 v;
        switch (s.kind) {
            case TweenEngine::Kind::Integer: {
                Cold& c = ColdOf(s);
                double d = c.fromD + (c.toD - c.fromD) * static_cast<double>(e);
                // Each finished cycle adds the whole distance again: from 0 to 10, halfway through
                // cycle 2, the value is 5 + 20 = 25.
                if (s.loopType == LoopType::Incremental && cycle > 0)
                    d += (c.toD - c.fromD) * static_cast<double>(cycle);
                c.setterD(d);
                return;
            }
            case TweenEngine::Kind::LookAt: {
                const glm::quat a(s.from.w, s.from.x, s.from.y, s.from.z), b(s.to.w, s.to.x, s.to.y, s.to.z);
                // slerp turns at an even rate along the shorter arc, which matches the angle
                // measured for speed-based tweens.
                const glm::quat q = glm::slerp(a, b, e);
                if (s.property == TweenEngine::Property::Rotation) s.transform->SetRotation(q);
                else s.transform->SetLocalRotation(q);
                return;
            }
            case TweenEngine::Kind::Jump: {
                v = s.from + (s.to - s.from) * e;
                // The hop is left out at both ends, so the object starts and lands exactly on from
                // and to.
                if (e < 1.0f && e > 0.0f) {
                    const float phase = e * static_cast<float>(s.numJumps);
                    const float p = phase - std::floor(phase);
                    // A parabola per hop that peaks at jumpPower. With two jumps and e = 0.25 the
                    // phase is 0.5, and 4 * 0.5 * 0.5 gives the full height; at e = 0.5 the phase
                    // is 1, so p is 0 and it touches down.
                    v.y += s.jumpPower * 4.0f * p * (1.0f - p);
                }
                break;
            }
            default:
                v = s.from + (s.to - s.from) * e;
                if (s.loopType == LoopType::Incremental && cycle > 0) v += (s.to - s.from) * cycle;
                break;
        }
        switch (s.property) {
            case TweenEngine::Property::Custom: s.setter(v); break;
            case TweenEngine::Property::Position: s.transform->SetPosition(glm::vec3(v)); break;
            case TweenEngine::Property::LocalPosition: s.transform->SetLocalPosition(glm::vec3(v)); break;
            case TweenEngine::Property::LocalScale: s.transform->SetLocalScale(glm::vec3(v)); break;
            case TweenEngine::Property::Rotation: s.transform->SetRotation(Transform::Euler(glm::vec3(v))); break;
            case TweenEngine::Property::LocalRotation:
                s.transform->SetLocalRotation(Transform::Euler(glm::vec3(v)));
                break;
        }
    }

    // The delay counts once and the duration once per loop: delay 1, duration 2 and 3 loops give
    // 7. Infinity for endless tweens lets Goto clamp without a special case.
    double TotalTime(const Slot& s) const {
        if (s.loops < 0) return std::numeric_limits<double>::infinity();
        return static_cast<double>(s.delay) + static_cast<double>(s.duration) * s.loops;
    }

    // Moves a tween or sequence to position t of its own timeline, running its callbacks.
    // Returns false when the tween ended (killed) on the way.
    bool Goto(std::uint32_t raw, double t) {
        // The reference stays valid across callbacks, since blocks do not move; whether it is
        // still the same tween is what stillAlive checks.
        Slot& s = S(raw);
        const std::uint32_t gen = s.generation;
        auto stillAlive = [&] { return s.alive && s.generation == gen; };
        if (LinkDead(raw)) {
            Release(raw, false);
            return false;
        }
        const double total = TotalTime(s);
        t = std::clamp(t, 0.0, total);
        const double prev = s.elapsed;
        s.elapsed = t;
        // A time within kTimeEps of the delay counts as reached: with a delay of 2, a t of
        // 1.9999995 already starts the tween.
        if (t < s.delay && !(s.delay > 0 && t >= s.delay - kTimeEps)) {
            // Before its start (waiting, or rewound by a looping parent).
            if (s.started) {
                if (s.isSequence) Rewind(raw);
                else Apply(s, EaseValue(ResolvedEase(s), 0.0f), 0);
            }
            s.completed = false;
            return true;
        }
        if (!s.started) {
            // The start is captured after the delay and not at creation, so the tween sets out
            // from the value as it is then.
            s.started = true;
            if (!s.isSequence) CaptureStart(raw, true);
            // Must follow CaptureStart, which may have turned a speed into a new duration.
            UpdateFast(s);
        }
        // Separate from started, so that Restart can let OnStart run again without capturing a new
        // start value.
        if (!s.startedOnce) {
            s.startedOnce = true;
            if (C(raw).onStart) {
                Invoke(C(raw).onStart);
                if (!stillAlive()) return false;
            }
        }
        const double local = std::max(0.0, t - s.delay);
        const double d = s.duration;
        bool done = false;
        if (s.isSequence) {
            // Going back in time means a rewind and a replay from the first cycle, because
            // AdvanceSequence just moves forward.
            if (t < prev) Rewind(raw);
            if (d <= 0 || (s.loops >= 0 && local >= d * s.loops - kTimeEps)) done = true;
            if (!AdvanceSequence(raw, local, done)) return false;
        } else {
            // Cycles are counted in double so an endless short loop never overflows.
            double cycle = 0;
            double frac = 1;
            // With no duration there is no progress to divide, so the tween goes straight to the
            // end of its last cycle. An endless one ends as well.
            if (d <= 0) {
                cycle = s.loops > 0 ? s.loops - 1 : 0;
                done = true;
            } else if (s.loops >= 0 && local >= d * s.loops - kTimeEps) {
                // At the end the last cycle is used with frac at 1. Dividing would give the cycle
                // after it at progress 0: three loops of 1 second at local 3 would read as cycle
                // 3.
                cycle = std::max(0, s.loops - 1);
                done = true;
            } else {
                // With a duration of 2 and local at 5, this is cycle 2 at progress 0.5.
                cycle = std::floor(local / d);
                frac = std::clamp((local - cycle * d) / d, 0.0, 1.0);
            }
            // Odd cycles run backward, so a yoyo of two loops ends in cycle 1 with frac 0, back at
            // its start. The flip comes before easing, so the way back retraces the same curve.
            if (s.loopType == LoopType::Yoyo && std::fmod(cycle, 2.0) == 1.0) frac = 1 - frac;
            Apply(s, EaseValue(ResolvedEase(s), static_cast<float>(frac)), static_cast<float>(cycle));
        }
        // An endless tween can be done through a zero duration, and its total is infinite, so its
        // elapsed is left alone.
        if (done && s.loops >= 0) s.elapsed = total;
        if (s.hasOnUpdate) {
            Invoke(C(raw).onUpdate);
            if (!stillAlive()) return false;
        }
        if (!done) {
            s.completed = false;
            return true;
        }
        // A kept tween, or a child its sequence moves to the end again, does not repeat OnComplete
        // until something clears this flag.
        if (!s.completed) {
            s.completed = true;
            // Set before OnComplete, so a Restart in the handler can switch playing on again.
            if (!s.inSequence) s.playing = false;
            if (C(raw).onComplete) {
                Invoke(C(raw).onComplete);
                if (!stillAlive()) return false;
            }
            // Tests completed again because OnComplete may have restarted the tween, which then
            // must not be released. Nested tweens stay for their sequence to replay.
            if (s.autoKill && !s.inSequence && s.completed) {
                Release(raw, true);
                return false;
            }
        }
        return true;
    }

    static void UpdateFast(Slot& s) {
        // The short route in Pass does not look at links, OnUpdate, loops or sequences, so a tween
        // with one of these must not be marked. Calls that change one of them on a started tween
        // come back here.
        s.fast = s.started && !s.isSequence && !s.inSequence && s.kind == TweenEngine::Kind::Lerp &&
                 s.property == TweenEngine::Property::Custom && !s.hasLink && !s.hasOnUpdate && s.loops == 1 &&
                 s.duration > 0;
        s.invDuration = s.duration > 0 ? 1.0f / s.duration : 0.0f;
    }

    // Resolved at each use, so a new default ease also reaches running tweens that did not choose
    // one.
    Ease ResolvedEase(const Slot& s) const { return s.ease == Ease::Unset ? defaultEase : s.ease; }

    // Puts every child back to its start (latest first) and re-arms the callbacks; runs none.
    void Rewind(std::uint32_t raw) {
        Slot& s = S(raw);
        // Going from the last item to the first matters when two children move the same value: the
        // earlier one writes last, and its start is what remains.
        for (std::uint32_t it = s.lastItem; it != kNone; it = items[it].prev) {
            Item& item = items[it];
            item.fired = false;
            if (item.isCallback) continue;
            Slot* child = Find(item.child);
            if (!child) continue;
            // A child that has not started has no captured start to put back, and one with a dead
            // link must not touch its object.
            if (child->started && !LinkDead(item.child.index)) {
                if (child->isSequence) Rewind(item.child.index);
                else Apply(*child, EaseValue(ResolvedEase(*child), 0.0f), 0);
            }
            // The child's started and startedOnce stay set, so a looping sequence reuses the
            // captured values and does not repeat the child's OnStart.
            child->elapsed = 0;
            child->completed = false;
        }
        s.seqCycle = 0;
        s.seqPos = 0;
    }

    bool AdvanceSequence(std::uint32_t raw, double local, bool done) {
        Slot& s = S(raw);
        const std::uint32_t gen = s.generation;
        const double d = s.duration;
        int targetCycle;
        double targetPos;
        // A sequence without length still plays its position 0 once, so callbacks placed there
        // run.
        if (d <= 0) {
            targetCycle = 0;
            targetPos = 0;
        } else if (done) {
            // The end is the last cycle at its full length, not the following cycle at 0.
            targetCycle = std::max(0, s.loops - 1);
            targetPos = d;
        } else {
            targetCycle = static_cast<int>(std::floor(local / d));
            targetPos = local - targetCycle * d;
        }
        int guard = 0;
        // Cycles are played out one by one, so a long step does not skip callbacks in between.
        // With a duration of 1 and local at 2.5, two full cycles play first, then the third from 0
        // to 0.5.
        while (s.seqCycle < targetCycle && guard++ < kMaxCyclesPerStep) {
            if (!PlayRange(raw, s.seqCycle, s.seqPos, d)) return false;
            if (!(s.alive && s.generation == gen)) return false;
            // Next cycle: restart loops put everything back, yoyo runs the other way.
            const int next = s.seqCycle + 1;
            // Rewind also sets seqCycle to 0, which is why the next cycle number is worked out
            // before it. A yoyo keeps its children where they are, as the way back begins there.
            if (s.loopType != LoopType::Yoyo) Rewind(raw);
            for (std::uint32_t it = s.firstItem; it != kNone; it = items[it].next) items[it].fired = false;
            if (!(s.alive && s.generation == gen)) return false;
            s.seqCycle = next;
            s.seqPos = 0;
        }
        if (!PlayRange(raw, s.seqCycle, s.seqPos, targetPos)) return false;
        if (!(s.alive && s.generation == gen)) return false;
        // The next step continues from here, so a callback already passed is not looked at as new
        // ground.
        s.seqPos = targetPos;
        return true;
    }

    // Plays one cycle of a sequence from cycle time `from` to `to`.
    bool PlayRange(std::uint32_t raw, int cycle, double from, double to) {
        Slot& s = S(raw);
        const std::uint32_t gen = s.generation;
        const double d = s.duration;
        const bool backward = s.loopType == LoopType::Yoyo && (cycle % 2) == 1;
        // A backward cycle mirrors its time: in a sequence of 3 seconds, playing from 0 to 1
        // covers positions 3 down to 2.
        const double a = backward ? d - from : from;
        const double b = backward ? d - to : to;
        std::uint32_t it = backward ? s.lastItem : s.firstItem;
        while (it != kNone) {
            Item& item = items[it];
            const std::uint32_t next = backward ? item.prev : item.next;
            const double start = item.start;
            const double end = start + item.span;
            if (item.isCallback) {
                // Reached means at or behind the current position; fired keeps it to one call per
                // cycle. The start of the range is not tested, so a callback at its very edge is
                // not lost between two steps.
                const bool reached = backward ? start >= b - kTimeEps : start <= b + kTimeEps;
                if (!item.fired && reached) {
                    item.fired = true;
                    Invoke(item.callback);
                    if (!(s.alive && s.generation == gen)) return false;
                }
            } else if (Find(item.child)) {
                if (LinkDead(item.child.index)) {
                    // A tween in it lost its target: the whole sequence goes, silently.
                    Release(raw, false);
                    return false;
                }
                // Catches children that the step enters, leaves or jumps over. Moving from 1 to 4
                // touches a child spanning 2 to 3, which thus still arrives at its end.
                const bool touches = backward ? (start <= a + kTimeEps && end >= b - kTimeEps)
                                              : (start <= b + kTimeEps && end >= a - kTimeEps);
                if (touches) {
                    // The sequence position becomes the child's own time, delay included, held to
                    // its span: position 4 with a start of 2 and a span of 1 gives 1. A child's
                    // callback may end the sequence, hence the check after it.
                    Goto(item.child.index, std::clamp(b - start, 0.0, static_cast<double>(item.span)));
                    if (!(s.alive && s.generation == gen)) return false;
                }
            }
            it = next;
        }
        return true;
    }

    // Appends in the order of adding, not of start time, so items due in the same step run in that
    // order. The duration stretches to the latest end: adding an item at 1 with span 3 to a
    // 2-second sequence makes it 4.
    void AddItem(std::uint32_t seqRaw, std::uint32_t itemIndex) {
        Slot& s = S(seqRaw);
        Item& item = items[itemIndex];
        item.prev = s.lastItem;
        if (s.lastItem != kNone) items[s.lastItem].next = itemIndex;
        else s.firstItem = itemIndex;
        s.lastItem = itemIndex;
        s.duration = std::max(s.duration, item.start + item.span);
    }

    Slot* Buildable(TweenId seq) {
        Slot* s = Find(seq);
        // Once a sequence has started, its layout is in use by playback, so the building calls do
        // nothing.
        return (s && s->isSequence && !s->started) ? s : nullptr;
    }

    void Nest(TweenId seq, TweenId tween, float time) {
        Slot* s = Buildable(seq);
        Slot* t = Find(tween);
        // A tween can have one driver and must not have run yet, as its start is captured when the
        // sequence reaches it.
        if (!s || !t || t->inSequence || t->started || tween == seq) return;
        t->inSequence = true;
        t->speedBased = false;  // a sequence's layout is fixed when it is built
        C(tween.index).parent = seq.index;
        // An endless child would have no span to lay out, so it plays once.
        if (t->loops < 0) t->loops = 1;
        const std::uint32_t i = AllocateItem();
        Item& item = items[i];
        item.start = time;
        // A delay of 0.5 and two loops of 1 second take up 2.5 seconds. SetDelay and SetLoops
        // refuse nested tweens, so those parts of the span do not change afterwards.
        item.span = t->delay + t->duration * static_cast<float>(t->loops);
        item.child = tween;
        s->lastInsertTime = time;
        AddItem(seq.index, i);
    }

    void Pass(UpdateType type, float scaledDt, float unscaledDt) {
        Scope scope(*this);
        const int li = static_cast<int>(type);
        // Tweens made since the last pass join their list now; those made during this pass wait.
        for (const Entry& e : pending) {
            Slot& s = S(e.index);
            // A tween that was released or nested before its first pass is dropped here and does
            // not enter a list.
            if (s.alive && s.generation == e.generation && !s.inSequence)
                lists[static_cast<int>(s.updateType)].push_back(e);
        }
        pending.clear();
        auto& list = lists[li];
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < n; ++i) {
            // Copied, not referenced, because user code run below may change the list.
            const Entry e = list[i];
            Slot& s = S(e.index);
            // Such entries are just skipped and flagged; the list is compacted after the walk, so
            // the indices do not shift under it.
            if (!s.alive || s.generation != e.generation || s.inSequence || s.updateType != type) {
                dirty[li] = true;
                continue;
            }
            if (!s.playing) continue;
            // Added up in double, so small deltas keep their weight in a long-running tween.
            const double t = s.elapsed + (s.unscaled ? unscaledDt : scaledDt);
            if (s.fast) {
                // Mid-flight plain value: no start, end or callback can happen, so skip the general path.
                const float local = static_cast<float>(t - s.delay);
                // A negative local means the delay still runs, and the last kTimeEps belongs to
                // the end. Both go to Goto, which also handles completion.
                if (local < s.duration - static_cast<float>(kTimeEps) && local >= 0) {
                    s.elapsed = t;
                    const float frac = local * s.invDuration;
                    float e;
                    // The common curves are computed in place to spare a call; they have to agree
                    // with EaseValue, which Goto uses for the last step.
                    switch (s.ease == Ease::Unset ? defaultEase : s.ease) {
                        case Ease::Linear: e = frac; break;
                        case Ease::OutQuad: e = frac * (2 - frac); break;
                        case Ease::InQuad: e = frac * frac; break;
                        default: e = EaseValue(s.ease == Ease::Unset ? defaultEase : s.ease, frac); break;
                    }
                    s.setter(s.from + (s.to - s.from) * e);
                    continue;
                }
            }
            Goto(e.index, t);
        }
        if (dirty[li]) Compact(li);
    }

    // Keeps the order of the entries that stay, moves those whose update type changed to the other
    // list and drops the rest. The write index does not overtake the read index, so it works in
    // place.
    void Compact(int li) {
        auto& list = lists[li];
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            const Entry e = list[r];
            Slot& s = S(e.index);
            if (!s.alive || s.generation != e.generation || s.inSequence) continue;
            if (static_cast<int>(s.updateType) != li) {
                lists[static_cast<int>(s.updateType)].push_back(e);
                continue;
            }
            list[w++] = e;
        }
        list.resize(w);
        dirty[li] = false;
    }

    // Passes on stale and nested entries too, so the callback or its caller has to check them
    // before use.
    template <typename F>
    void ForEachStandalone(F&& f) {
        for (auto* l : {&lists[0], &lists[1], &pending})
            for (std::size_t i = 0; i < l->size(); ++i) f((*l)[i]);
    }
};

// Never destroyed: gates and panels held by other statics may still kill their tweens at exit.
Engine& E() {
    static Engine* engine = new Engine();
    return *engine;
}

}  // namespace

void TweenEngine::UpdateFrame(float scaledDt, float unscaledDt) { E().Pass(UpdateType::Normal, scaledDt, unscaledDt); }
// Gives the same delta for both clocks, so the unscaled option makes no difference in fixed
// updates.
void TweenEngine::UpdateFixed(float fixedDt) { E().Pass(UpdateType::Fixed, fixedDt, fixedDt); }

void TweenEngine::SetCapacity(int tweeners, int sequences) {
    E().Reserve(std::max(0, tweeners), std::max(0, sequences));
}
// Reports the slots that exist, a multiple of the block size: after asking for 1500 it gives 2048.
int TweenEngine::TweenerCapacity() { return static_cast<int>(E().tweeners.Size()); }
int TweenEngine::SequenceCapacity() { return static_cast<int>(E().sequences.Size()); }
// Unset cannot be the default, since ResolvedEase would then have nothing to resolve it to.
void TweenEngine::SetDefaultEase(Ease ease) { E().defaultEase = ease == Ease::Unset ? Ease::OutQuad : ease; }
Ease TweenEngine::DefaultEase() { return E().defaultEase; }
int TweenEngine::ActiveCount() { return E().activeCount; }

void TweenEngine::KillAll() {
    Engine& e = E();
    Engine::Scope scope(e);
    std::vector<Entry> all;
    e.ForEachStandalone([&](const Entry& en) { all.push_back(en); });
    // Releasing a sequence also ends its children, which may be in this copy as well, so entries
    // are looked up again first. No OnKill runs.
    for (const Entry& en : all)
        if (e.Find({en.index, en.generation})) e.Release(en.index, false);
    for (auto& l : e.lists) l.clear();
    e.pending.clear();
}

TweenId TweenEngine::CreateCustom(TweenGetter getter, TweenSetter setter, const glm::vec4& end, float duration) {
    Engine& e = E();
    const TweenId id = e.Allocate(false);
    Slot& s = e.S(id.index);
    s.kind = Kind::Lerp;
    s.property = Property::Custom;
    s.to = end;
    s.duration = std::max(0.0f, duration);
    s.setter = std::move(setter);
    e.C(id.index).getter = std::move(getter);
    return id;
}

TweenId TweenEngine::CreateInteger(TweenGetterD getter, TweenSetterD setter, double end, float duration) {
    Engine& e = E();
    const TweenId id = e.Allocate(false);
    Slot& s = e.S(id.index);
    s.kind = Kind::Integer;
    s.property = Property::Custom;
    s.duration = std::max(0.0f, duration);
    Cold& c = e.C(id.index);
    c.getterD = std::move(getter);
    c.setterD = std::move(setter);
    c.fromD = 0;
    c.toD = end;
    return id;
}

TweenId TweenEngine::CreateTransform(Transform& transform, Property property, Kind kind, const glm::vec4& end,
                                     float duration) {
    Engine& e = E();
    const TweenId id = e.Allocate(false);
    Slot& s = e.S(id.index);
    s.kind = kind;
    s.property = property;
    // A bare pointer that does not keep the transform alive. SetLink is what makes the tween end
    // when an object goes.
    s.transform = &transform;
    s.to = end;
    if (kind == Kind::LookAt) e.C(id.index).lookPoint = end;
    s.duration = std::max(0.0f, duration);
    // Makes the transform the target from the start, so KillTarget with its address finds the
    // tween until SetTarget replaces it.
    e.C(id.index).target = &transform;
    return id;
}

void TweenEngine::SetJump(TweenId id, float jumpPower, int numJumps) {
    if (Slot* s = E().Find(id)) {
        s->jumpPower = jumpPower;
        s->numJumps = std::max(1, numJumps);
    }
}

void TweenEngine::SetLookUp(TweenId id, const glm::vec3& up) {
    if (E().Find(id)) E().C(id.index).lookUp = up;
}

TweenId TweenEngine::CreateSequence() {
    Engine& e = E();
    const TweenId id = e.Allocate(true);
    e.S(id.index).ease = Ease::Linear;
    return id;
}

bool TweenEngine::IsActive(TweenId id) { return E().Find(id) != nullptr; }
bool TweenEngine::IsPlaying(TweenId id) {
    Slot* s = E().Find(id);
    return s && s->playing && !s->completed;
}
bool TweenEngine::IsComplete(TweenId id) {
    Slot* s = E().Find(id);
    return s && s->completed;
}
float TweenEngine::Duration(TweenId id, bool includeLoops) {
    Slot* s = E().Find(id);
    if (!s) return 0;
    if (!includeLoops) return s->duration;
    return s->loops < 0 ? std::numeric_limits<float>::infinity() : s->duration * static_cast<float>(s->loops);
}
float TweenEngine::Elapsed(TweenId id) {
    Slot* s = E().Find(id);
    // The delay is left out, so this reads 0 while the tween waits.
    return s ? static_cast<float>(std::max(0.0, s->elapsed - s->delay)) : 0.0f;
}

void TweenEngine::SetEase(TweenId id, Ease ease) {
    if (Slot* s = E().Find(id); s && !s->isSequence) s->ease = ease;
}
void TweenEngine::SetLoops(TweenId id, int loops, LoopType type) {
    if (Slot* s = E().Find(id); s && !s->started && !s->inSequence) {
        // Negative counts become -1, the endless mark, and 0 becomes 1. After the start the count
        // is fixed here, since the current cycle is worked out from elapsed time.
        s->loops = loops < 0 ? -1 : std::max(1, loops);
        s->loopType = type;
    }
}
void TweenEngine::SetDelay(TweenId id, float delay) {
    if (Slot* s = E().Find(id); s && !s->started && !s->inSequence) s->delay = std::max(0.0f, delay);
}
void TweenEngine::SetRelative(TweenId id, bool relative) {
    if (Slot* s = E().Find(id); s && !s->started) s->relative = relative;
}
void TweenEngine::SetSpeedBased(TweenId id, bool speedBased) {
    if (Slot* s = E().Find(id); s && !s->started && !s->inSequence && !s->isSequence) s->speedBased = speedBased;
}
void TweenEngine::SetUpdate(TweenId id, UpdateType type, bool unscaled) {
    if (Slot* s = E().Find(id)) {
        // The entry sits in the list of the old type; the flag gets it moved when that list is
        // compacted.
        if (s->updateType != type) E().dirty[0] = E().dirty[1] = true;
        s->updateType = type;
        s->unscaled = unscaled;
    }
}
void TweenEngine::SetTarget(TweenId id, const void* target) {
    if (E().Find(id)) E().C(id.index).target = target;
}
void TweenEngine::SetLink(TweenId id, const Object& owner) {
    if (Slot* s = E().Find(id)) {
        E().C(id.index).life = owner.LifeToken();
        s->hasLink = true;
        // A linked tween must leave the short route, which does not ask whether the object still
        // lives.
        Engine::UpdateFast(*s);
    }
}
void TweenEngine::SetAutoKill(TweenId id, bool autoKill) {
    if (Slot* s = E().Find(id)) s->autoKill = autoKill;
}
void TweenEngine::SetOnStart(TweenId id, TweenCallback cb) {
    if (E().Find(id)) E().C(id.index).onStart = std::move(cb);
}
void TweenEngine::SetOnUpdate(TweenId id, TweenCallback cb) {
    if (Slot* s = E().Find(id)) {
        // Read before the move below, which leaves cb empty.
        s->hasOnUpdate = static_cast<bool>(cb);
        Engine::UpdateFast(*s);
        E().C(id.index).onUpdate = std::move(cb);
    }
}
void TweenEngine::SetOnComplete(TweenId id, TweenCallback cb) {
    if (E().Find(id)) E().C(id.index).onComplete = std::move(cb);
}
void TweenEngine::SetOnKill(TweenId id, TweenCallback cb) {
    if (E().Find(id)) E().C(id.index).onKill = std::move(cb);
}

void TweenEngine::Kill(TweenId id, bool complete) {
    Engine& e = E();
    Engine::Scope scope(e);
    Slot* s = e.Find(id);
    if (!s || s->inSequence) return;  // a nested tween belongs to its sequence
    if (complete) {
        Complete(id);
        // Completing releases an auto-killed tween and runs its OnKill, so there is nothing left
        // to do. One that is kept, or had completed earlier, is released here with its OnKill.
        if (!e.Find(id)) return;
        e.Release(id.index, true);
        return;
    }
    e.Release(id.index, false);
}

void TweenEngine::Complete(TweenId id) {
    Engine& e = E();
    Engine::Scope scope(e);
    Slot* s = e.Find(id);
    if (!s || s->inSequence || s->completed) return;
    // An endless tween has no end to jump to, so it gets one at the end of the cycle it is in: 2.3
    // seconds into cycles of 1 second becomes 3 loops. During the delay the quotient is not
    // positive and one loop is used.
    if (s->loops < 0)
        s->loops = std::max(1, static_cast<int>(std::ceil((s->elapsed - s->delay) / std::max(1e-6f, s->duration))));
    e.Goto(id.index, e.TotalTime(*s));
}

void TweenEngine::Pause(TweenId id) {
    if (Slot* s = E().Find(id); s && !s->inSequence) s->playing = false;
}
void TweenEngine::Play(TweenId id) {
    // A completed tween does not resume from here; Restart is the way to run it again.
    if (Slot* s = E().Find(id); s && !s->inSequence && !s->completed) s->playing = true;
}
void TweenEngine::Restart(TweenId id) {
    Engine& e = E();
    Engine::Scope scope(e);
    Slot* s = e.Find(id);
    if (!s || s->inSequence || e.DropIfDead(id.index)) return;
    if (s->started) {
        // Puts the start value back at once, without waiting for the next pass, so it also shows
        // during a delay.
        if (s->isSequence) e.Rewind(id.index);
        else e.Apply(*s, EaseValue(e.ResolvedEase(*s), 0.0f), 0);
    }
    // Writing the start value may run a user's setter, which can kill this tween.
    if (!e.Find(id)) return;
    s->elapsed = 0;
    s->completed = false;
    s->startedOnce = false;
    s->playing = true;
}

void TweenEngine::ChangeEndValue(TweenId id, const glm::vec4& end, float duration, bool snapStartValue) {
    Engine& e = E();
    Engine::Scope scope(e);
    Slot* s = e.Find(id);
    if (!s || s->isSequence || s->inSequence || e.DropIfDead(id.index)) return;
    if (duration >= 0) s->duration = duration;
    if (s->kind == Kind::LookAt) e.C(id.index).lookPoint = end;
    else if (s->kind == Kind::Integer) e.C(id.index).toD = end.x;
    else s->to = end;
    if (!snapStartValue && !s->started) return;  // resolved when it starts
    // Resolve the new end against the current value (shortest way, look direction).
    const glm::vec4 keep = s->from;
    // The capture overwrites the start with the current value, so the old start is put back unless
    // a snap was asked for. For a tween from 0 that is now at 4, a new end of 20 gives 0 to 20, or
    // 4 to 20 with the snap.
    const double keepD = e.C(id.index).fromD;
    e.CaptureStart(id.index, true);
    if (!snapStartValue) {
        s->from = keep;
        e.C(id.index).fromD = keepD;
    }
    // Keeps Goto from capturing again when a snap came before the first step, which would add the
    // start to a relative end twice.
    s->started = true;
    Engine::UpdateFast(*s);
}

int TweenEngine::KillTarget(const void* target, bool complete) {
    Engine& e = E();
    Engine::Scope scope(e);
    // A tween without a target stores null, so a null argument must not match those.
    if (!target) return 0;
    std::vector<Entry> hits;  // rare call; kills may reshape the lists, so collect first
    e.ForEachStandalone([&](const Entry& en) {
        Slot& s = e.S(en.index);
        if (s.alive && s.generation == en.generation && !s.inSequence && e.C(en.index).target == target)
            hits.push_back(en);
    });
    int killed = 0;
    for (const Entry& en : hits) {
        const TweenId id{en.index, en.generation};
        // A callback run by an earlier kill may have ended this one too; it is then not counted.
        if (!e.Find(id)) continue;
        Kill(id, complete);
        ++killed;
    }
    return killed;
}

void TweenEngine::Append(TweenId seq, TweenId tween) {
    // Begins at the current end: after a tween of 1 second the next starts at 1, and if that lasts
    // 2, the sequence is 3 long.
    if (Slot* s = E().Buildable(seq)) E().Nest(seq, tween, s->duration);
}
void TweenEngine::Join(TweenId seq, TweenId tween) {
    if (Slot* s = E().Buildable(seq)) E().Nest(seq, tween, s->lastInsertTime);
}
void TweenEngine::Insert(TweenId seq, float time, TweenId tween) {
    if (E().Buildable(seq)) E().Nest(seq, tween, std::max(0.0f, time));
}
void TweenEngine::AppendInterval(TweenId seq, float interval) {
    if (Slot* s = E().Buildable(seq)) {
        // An interval is no item, just added length. Join after it starts together with the
        // interval, Append starts after it.
        s->lastInsertTime = s->duration;
        s->duration += std::max(0.0f, interval);
    }
}
void TweenEngine::PrependInterval(TweenId seq, float interval) {
    Engine& e = E();
    Slot* s = e.Buildable(seq);
    if (!s || interval <= 0) return;
    // Shifts the items already there: starts of 0 and 1 become 0.5 and 1.5 for an interval of 0.5.
    // The Join position moves along with them.
    for (std::uint32_t it = s->firstItem; it != kNone; it = e.items[it].next) e.items[it].start += interval;
    s->duration += interval;
    s->lastInsertTime += interval;
}
void TweenEngine::AppendCallback(TweenId seq, TweenCallback cb) {
    if (Slot* s = E().Buildable(seq)) InsertCallback(seq, s->duration, std::move(cb));
}
void TweenEngine::InsertCallback(TweenId seq, float time, TweenCallback cb) {
    Engine& e = E();
    // An empty callback is refused before an item is taken, so PlayRange can call what it finds
    // without a check.
    if (!e.Buildable(seq) || !cb) return;
    const std::uint32_t i = e.AllocateItem();
    Item& item = e.items[i];
    item.start = std::max(0.0f, time);
    item.span = 0;
    item.isCallback = true;
    item.callback = std::move(cb);
    e.AddItem(seq.index, i);
    // A Join that follows starts at the callback's time. A callback beyond the current end has
    // already lengthened the sequence through AddItem.
    e.S(seq.index).lastInsertTime = item.start;
}
