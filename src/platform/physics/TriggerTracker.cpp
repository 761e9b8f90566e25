/*
 * Turns Bullet's contact points into enter and exit messages between colliders. Update rebuilds
 * the sorted list of overlapping pairs, compares it with the one from the step before, and sends
 * the exits first and then the enters, to both sides of each pair. Remove ends a collider's
 * overlaps at once, without waiting for the next Update. Handlers may destroy or disable things
 * while messages go out, so colliders are held through Ref and checked again before each delivery.
 */
#include "platform/physics/TriggerTracker.h"
#include <algorithm>
#include <iterator>
#include <btBulletDynamicsCommon.h>
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBodies.h"
#include "platform/physics/Rigidbody.h"

namespace {
using PairKey = std::pair<unsigned long long, unsigned long long>;
// The smaller id comes first, so ids 7 and 3 give the same key {3, 7} in either order.
PairKey MakeKey(unsigned long long a, unsigned long long b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }

void DeliverTo(GameObject& go, Collider* other, bool enter);

// Trigger messages go to every live, enabled component of the collider's object while it is
// active, and to the object of the body it moves with when that is a parent.
void Deliver(Collider* self, Collider* other, bool enter) {
    GameObject& go = self->gameObject();
    Rigidbody* rb = self->attachedRigidbody();
    // Stays null when the body sits on the collider's own object, which would otherwise get the
    // message twice.
    GameObject* bodyObject = rb && &rb->gameObject() != &go ? &rb->gameObject() : nullptr;
    Ref<GameObject> bodyRef = bodyObject;
    DeliverTo(go, other, enter);
    if (bodyRef && other->IsAlive()) DeliverTo(*bodyRef.Get(), other, enter);
}

void DeliverTo(GameObject& go, Collider* other, bool enter) {
    if (!go.activeInHierarchy()) return;
    // Handlers may add or destroy components, so the loop runs over its own list of refs rather
    // than the live one.
    std::vector<Ref<Component>> targets;
    for (Component* c : go.GetComponents<Component>()) targets.emplace_back(c);
    for (Ref<Component>& r : targets) {
        Component* c = r.Get();
        if (!c || !c->enabled() || !other->IsAlive()) continue;
        // A handler may have deactivated the object; its remaining components then get nothing.
        if (!go.activeInHierarchy()) return;
        if (enter) c->OnTriggerEnter(*other);
        else c->OnTriggerExit(*other);
    }
}
}  // namespace

void TriggerTracker::Add(Collider* c) {
    // An id, once given, is kept when the collider leaves and joins again; 0 means none yet.
    if (c->_physicsId == 0) c->_physicsId = _nextId++;
    _byId[c->_physicsId] = c;
}

void TriggerTracker::Remove(Collider* c) {
    // The id and its pairs go before any handler runs, so Touching no longer reports this collider
    // while the exits are sent.
    _byId.erase(c->_physicsId);
    std::vector<Collider*> others;
    for (auto p = _overlaps.begin(); p != _overlaps.end();) {
        if (p->first == c->_physicsId || p->second == c->_physicsId) {
            const unsigned long long other = p->first == c->_physicsId ? p->second : p->first;
            auto o = _byId.find(other);
            if (o != _byId.end()) others.push_back(o->second);
            p = _overlaps.erase(p);
        } else {
            ++p;
        }
    }
    Ref<Collider> self = c;
    for (Collider* o : others) {
        Ref<Collider> other = o;
        // Checked before each side, since the first handler may destroy either collider.
        if (other && self) Deliver(o, c, false);
        if (other && self) Deliver(c, o, false);
    }
}

void TriggerTracker::Update(PhysicsBodies& bodies) {
    FindOverlaps(bodies, _scratch);
    std::vector<PairKey> entered, left;
    // set_difference needs both lists sorted. With old pairs {1,2}, {2,3} and new pairs {2,3},
    // {2,5}, entered is {2,5} and left is {1,2}.
    std::set_difference(_scratch.begin(), _scratch.end(), _overlaps.begin(), _overlaps.end(),
                        std::back_inserter(entered));
    std::set_difference(_overlaps.begin(), _overlaps.end(), _scratch.begin(), _scratch.end(), std::back_inserter(left));
    // Swapped before any message, so handlers that call Touching see this step's overlaps, and a
    // Remove during delivery edits the current list.
    _overlaps.swap(_scratch);
    for (const PairKey& k : left) {
        auto a = _byId.find(k.first), b = _byId.find(k.second);
        if (a == _byId.end() || b == _byId.end()) continue;  // already told when it went away
        Ref<Collider> ra = a->second, rb = b->second;
        if (ra && rb) Deliver(ra.Get(), rb.Get(), false);
        if (ra && rb) Deliver(rb.Get(), ra.Get(), false);
    }
    for (const PairKey& k : entered) {
        if (!IsOverlapping(k)) continue;  // a handler already ended it
        auto a = _byId.find(k.first), b = _byId.find(k.second);
        if (a == _byId.end() || b == _byId.end()) continue;
        Ref<Collider> ra = a->second, rb = b->second;
        if (ra && rb) Deliver(ra.Get(), rb.Get(), true);
        // The first side's handler may have ended the overlap through Remove, which has then sent
        // the exits; a late enter would leave the second side with an occupant that is gone.
        if (ra && rb && IsOverlapping(k)) Deliver(rb.Get(), ra.Get(), true);
    }
}

void TriggerTracker::FindOverlaps(PhysicsBodies& bodies, std::vector<PairKey>& out) const {
    out.clear();
    btCollisionDispatcher& dispatcher = bodies.dispatcher();
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        // Only pairs with at least one trigger matter here; this flag marks objects that Bullet
        // detects but does not push apart.
        if (!((a->getCollisionFlags() | b->getCollisionFlags()) & btCollisionObject::CF_NO_CONTACT_RESPONSE)) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet also keeps points for shapes that are close but still apart: a distance of
            // 0.01 is skipped, -0.01 counts.
            if (pt.getDistance() >= 0) continue;
            Collider* ca = bodies.Resolve(a, pt.m_index0);
            Collider* cb = bodies.Resolve(b, pt.m_index1);
            if (ca && cb && ca != cb) out.push_back(MakeKey(ca->_physicsId, cb->_physicsId));
        }
    }
    // One pair can have several contact points, so duplicates are dropped. The order also matters
    // to set_difference in Update and to the binary search in IsOverlapping.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

std::vector<Collider*> TriggerTracker::Touching(const Collider& c) const {
    std::vector<Collider*> out;
    for (const PairKey& k : _overlaps) {
        if (k.first != c._physicsId && k.second != c._physicsId) continue;
        auto o = _byId.find(k.first == c._physicsId ? k.second : k.first);
        if (o != _byId.end()) out.push_back(o->second);
    }
    return out;
}

bool TriggerTracker::IsOverlapping(const PairKey& k) const {
    // Relies on _overlaps staying sorted; the erasing in Remove keeps the order.
    return std::binary_search(_overlaps.begin(), _overlaps.end(), k);
}
