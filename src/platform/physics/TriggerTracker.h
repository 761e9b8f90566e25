// Which colliders touch which, among trigger zones and what enters them, and the messages that follow.
#pragma once
#include <unordered_map>
#include <utility>
#include <vector>

class Collider;
class PhysicsBodies;

// After each step the touching pairs (a contact of negative distance in a manifold with a zone
// in it) are diffed against the last step's: OnTriggerExit for the pairs that ended, then
// OnTriggerEnter for the new ones, to the enabled components of both objects, once per pair of
// colliders. A handler may end a pair or remove a collider; what it ended is not reported again.
class TriggerTracker {
public:
    // Gives the collider its id on first joining (kept for life, so pair order stays stable).
    void Add(Collider* c);
    // The collider went away: everything it touched leaves it at once.
    void Remove(Collider* c);
    // Finds this step's pairs and sends the enter and exit messages.
    void Update(PhysicsBodies& bodies);
    int OverlapCount() const { return static_cast<int>(_overlaps.size()); }
    // What touches the collider as of the last update.
    std::vector<Collider*> Touching(const Collider& c) const;

private:
    using PairKey = std::pair<unsigned long long, unsigned long long>;
    void FindOverlaps(PhysicsBodies& bodies, std::vector<PairKey>& out) const;
    bool IsOverlapping(const PairKey& k) const;

    std::unordered_map<unsigned long long, Collider*> _byId;
    std::vector<PairKey> _overlaps;  // sorted
    std::vector<PairKey> _scratch;
    unsigned long long _nextId = 1;
};
