/*
 * Simulates rows of hinged bodies in joint space, with one angle and one speed per hinge, and
 * writes the resulting poses to the bodies' transforms. Group builds the chains by walking from a
 * base body through the connected bodies, and fills in the rest poses that the later steps rely
 * on. Step solves for the joint speeds, advances the angles and poses the links, using
 * ComputePoses before and after the solve. ReadSettings refreshes springs, limits and masses
 * between steps without disturbing the motion.
 */
#include "platform/physics/SpringChain.h"
#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_set>
#include "platform/GameObject.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kTeleportDistance = 3.0f;  // a base jumping this far in one step was placed, not moved

// Row-major index (row, col) of a block width wide, computed in std::size_t.
std::size_t At(int row, int width, int col) {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(col);
}

// Solves a (n x n, row-major) x = b by Gaussian elimination with partial pivoting; a and b are clobbered.
void Solve(float* a, float* b, float* x, int n) {
    for (int c = 0; c < n; ++c) {
        // Taking the largest entry of the column as pivot keeps each factor f at 1 or below in
        // size, which limits rounding errors.
        int piv = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(a[r * n + c]) > std::fabs(a[piv * n + c])) piv = r;
        if (piv != c) {
            for (int k = 0; k < n; ++k) std::swap(a[c * n + k], a[piv * n + k]);
            std::swap(b[c], b[piv]);
        }
        const float d = a[c * n + c];
        // A column without a usable pivot is skipped; the back substitution below then sets that
        // unknown to 0 instead of dividing by almost nothing.
        if (std::fabs(d) < 1e-12f) continue;
        for (int r = c + 1; r < n; ++r) {
            const float f = a[r * n + c] / d;
            if (f == 0) continue;
            for (int k = c; k < n; ++k) a[r * n + k] -= f * a[c * n + k];
            b[r] -= f * b[c];
        }
    }
    // Runs from the last row up, because row r needs every x[k] with k > r.
    for (int r = n - 1; r >= 0; --r) {
        float s = b[r];
        for (int k = r + 1; k < n; ++k) s -= a[r * n + k] * x[k];
        const float d = a[r * n + r];
        x[r] = std::fabs(d) < 1e-12f ? 0.0f : s / d;
    }
}
}  // namespace

void SpringChain::ReadSettings() {
    for (Link& l : links) {
        const HingeJoint& j = *l.joint;
        l.sprung = j.useSpring();
        l.stiffness = j.spring().spring;
        l.damping = j.spring().damper;
        l.target = glm::radians(j.spring().targetPosition);
        l.limited = j.useLimits();
        // Limits entered in reverse still work: 30 and -10 become -10 to 30. std::clamp in Step
        // requires lower <= upper.
        l.lower = glm::radians(std::min(j.limits().min, j.limits().max));
        l.upper = glm::radians(std::max(j.limits().min, j.limits().max));
        l.mass = std::max(l.body->mass(), 1e-6f);
        // Inertia of a solid ball of radius 0.25, whatever the body's real shape: mass 1 gives
        // 0.025.
        l.inertia = 0.4f * l.mass * 0.25f * 0.25f;
        l.gravity = l.body->useGravity();
        const float len = glm::length(j.axis());
        l.axis = len > 1e-6f ? j.axis() / len : glm::vec3(1, 0, 0);
        l.anchor = j.anchor();
    }
}

void SpringChain::ComputePoses(std::vector<Pose>& out) const {
    // out[0] is the base and out[i + 1] is link i, so each link can build on the pose just before
    // it.
    out.resize(links.size() + 1);
    const Transform& bt = base->transform();
    out[0] = {bt.position(), bt.rotation()};
    for (std::size_t i = 0; i < links.size(); ++i) {
        const Link& l = links[i];
        const auto& lower = out[i];
        const glm::quat bend = glm::angleAxis(l.angle, l.axis);
        out[i + 1].q = glm::normalize(lower.q * bend * l.restRotation);
        // The rest offset turns about the anchor, not the lower body's origin. With anchor
        // (0,0.5,0), rest position (0,1,0) and a bend of 90 degrees about X, the link lands at
        // (0,0.5,0.5) in the lower body's frame.
        out[i + 1].p = lower.p + lower.q * (l.anchor + bend * (l.restPosition - l.anchor));
    }
}

void SpringChain::Step(float dt, const glm::vec3& gravity) {
    const int n = static_cast<int>(links.size());
    if (n == 0 || dt <= 0) return;

    // Base motion: the chain is solved in the base's frame, so its acceleration acts as a pseudo-force.
    const glm::vec3 basePos = base->transform().position();
    glm::vec3 acc(0.0f);
    // On the first step or after a jump the acceleration stays 0. Otherwise a placement 3 units
    // away would count as 150 units per second at a step of 0.02 s and whip the chain.
    if (!_primed || glm::length(basePos - _basePos) > kTeleportDistance) {
        _baseVel = glm::vec3(0.0f);
        _primed = true;
    } else {
        const glm::vec3 vel = (basePos - _basePos) / dt;
        // A base that starts from rest and moves 0.02 in a step of 0.02 s has velocity 1 and
        // acceleration 50.
        acc = (vel - _baseVel) / dt;
        _baseVel = vel;
    }
    _basePos = basePos;

    ComputePoses(_poses);
    // Joint origins and axes in world space; Jacobian columns per body.
    _jv.resize(At(n, n, 0));
    std::vector<glm::vec3>& jv = _jv;  // jv[k*n+i]: velocity of body k per unit speed of joint i
    // These fixed arrays hold 64 joints, the same cap that Group puts on a chain.
    glm::vec3 axes[64];
    glm::vec3 origins[64];
    const int m = std::min(n, 64);
    for (int i = 0; i < m; ++i) {
        const auto& lower = _poses[static_cast<std::size_t>(i)];
        axes[i] = lower.q * links[static_cast<std::size_t>(i)].axis;
        origins[i] = lower.p + lower.q * links[static_cast<std::size_t>(i)].anchor;
    }
    // Joint i moves only the bodies above it, so only entries with i <= k are filled and read. A
    // body 2 units from a joint's axis, measured at right angles, gets a column of length 2.
    for (int k = 0; k < m; ++k)
        for (int i = 0; i <= k; ++i)
            jv[At(k, n, i)] = glm::cross(axes[i], _poses[static_cast<std::size_t>(k) + 1].p - origins[i]);

    _m.assign(At(m, m, 0), 0.0f);
    _rhs.assign(static_cast<std::size_t>(m), 0.0f);
    // Each body adds its mass and inertia to every pair of joints below it, giving the joint-space
    // mass matrix _m, and its weight to the joint forces in _rhs.
    for (int k = 0; k < m; ++k) {
        const Link& body = links[static_cast<std::size_t>(k)];
        // The base's acceleration is subtracted, so a base speeding up along +X pushes the links
        // toward -X.
        const glm::vec3 g = (body.gravity ? gravity : glm::vec3(0.0f)) - acc;
        for (int i = 0; i <= k; ++i) {
            const glm::vec3& ji = jv[At(k, n, i)];
            _rhs[static_cast<std::size_t>(i)] += body.mass * glm::dot(g, ji);
            for (int j = 0; j <= k; ++j)
                _m[At(i, m, j)] +=
                    body.mass * glm::dot(ji, jv[At(k, n, j)]) + body.inertia * glm::dot(axes[i], axes[j]);
        }
    }
    // Implicit spring and damper: (M + dt C + dt^2 K) w' = M w + dt (Q - K (theta - target)).
    _a.resize(At(m, m, 0));
    float b[64];
    for (int i = 0; i < m; ++i) {
        const Link& l = links[static_cast<std::size_t>(i)];
        const float k = l.sprung ? l.stiffness : 0.0f;
        const float c = l.sprung ? l.damping : 0.0f;
        // Row i must be read before its diagonal gets the spring terms below, since M w uses the
        // plain mass matrix.
        float mw = 0;
        for (int j = 0; j < m; ++j) mw += _m[At(i, m, j)] * links[static_cast<std::size_t>(j)].speed;
        _rhs[static_cast<std::size_t>(i)] = mw + dt * (_rhs[static_cast<std::size_t>(i)] - k * (l.angle - l.target));
        // Stiffness makes the diagonal larger instead of the step wilder: with k = 1000, c = 10
        // and dt = 0.02 it grows by 0.2 + 0.4 = 0.6.
        _m[At(i, m, i)] += dt * c + dt * dt * k;
    }

    // Limits as hard stops: lock a joint that would pass its limit at the limit and solve again.
    _locked.assign(static_cast<std::size_t>(m), 0);
    _x.assign(static_cast<std::size_t>(m), 0.0f);
    for (int i = 0; i < m; ++i) {
        Link& l = links[static_cast<std::size_t>(i)];
        // Limits may have been narrowed since the last step; starting inside them means the stop
        // speed below covers only the way left to the limit.
        if (l.limited) l.angle = std::clamp(l.angle, l.lower, l.upper);
    }
    // Each repeat locks at least one more joint and none is released within a step, so m + 1
    // passes are enough.
    for (int pass = 0; pass <= m; ++pass) {
        int freeIdx[64];
        int f = 0;
        for (int i = 0; i < m; ++i)
            if (!_locked[static_cast<std::size_t>(i)]) freeIdx[f++] = i;
        for (int r = 0; r < f; ++r) {
            const int i = freeIdx[r];
            float s = _rhs[static_cast<std::size_t>(i)];
            // A locked joint's speed is already known, so its share moves to the right-hand side
            // and only the free joints are solved.
            for (int j = 0; j < m; ++j)
                if (_locked[static_cast<std::size_t>(j)]) s -= _m[At(i, m, j)] * _x[static_cast<std::size_t>(j)];
            b[r] = s;
            // The free rows and columns are packed into a copy, because Solve overwrites its input
            // and the next pass needs _m intact.
            for (int c = 0; c < f; ++c) _a[At(r, f, c)] = _m[At(i, m, freeIdx[c])];
        }
        float sol[64];
        Solve(_a.data(), b, sol, f);
        for (int r = 0; r < f; ++r) _x[static_cast<std::size_t>(freeIdx[r])] = sol[r];
        bool again = false;
        for (int i = 0; i < m; ++i) {
            Link& l = links[static_cast<std::size_t>(i)];
            if (!l.limited || _locked[static_cast<std::size_t>(i)]) continue;
            const float next = l.angle + dt * _x[static_cast<std::size_t>(i)];
            if (next > l.upper || next < l.lower) {
                _locked[static_cast<std::size_t>(i)] = 1;
                // The speed that ends exactly on the limit: from 0.9 to an upper limit of 1.0 in
                // 0.02 s is 5 radians per second. The other joints feel it in the next pass.
                _x[static_cast<std::size_t>(i)] = ((next > l.upper ? l.upper : l.lower) - l.angle) / dt;
                again = true;
            }
        }
        if (!again) break;
    }

    glm::vec3 before[64];
    for (int i = 0; i < m; ++i) before[i] = _poses[static_cast<std::size_t>(i) + 1].p;
    for (int i = 0; i < m; ++i) {
        Link& l = links[static_cast<std::size_t>(i)];
        // A joint stopped at its limit keeps no speed into the stop.
        l.speed = _locked[static_cast<std::size_t>(i)] ? 0.0f : _x[static_cast<std::size_t>(i)];
        // Uses the solved speed rather than l.speed, so a locked joint still travels the rest of
        // the way to its stop.
        l.angle += dt * _x[static_cast<std::size_t>(i)];
        // Removes the rounding error that could leave the angle just past its limit.
        if (l.limited) l.angle = std::clamp(l.angle, l.lower, l.upper);
    }
    ComputePoses(_poses);
    // The links usually share one parent (the carrier): invert its pose once, not per link.
    const Transform* parent = nullptr;
    bool haveParent = false;
    glm::mat4 toParent(1.0f);
    glm::quat toParentRot(1, 0, 0, 0);
    for (int i = 0; i < m; ++i) {
        Link& l = links[static_cast<std::size_t>(i)];
        Transform& t = l.body->transform();
        // Links are posed from the base upward, so a parent that is itself an earlier link already
        // has its new pose when its matrix is read.
        if (!haveParent || t.parent() != parent) {
            parent = t.parent();
            haveParent = true;
            toParent = parent ? parent->worldToLocalMatrix() : glm::mat4(1.0f);
            toParentRot = parent ? glm::inverse(parent->rotation()) : glm::quat(1, 0, 0, 0);
        }
        t.SetLocalPosition(glm::vec3(toParent * glm::vec4(_poses[static_cast<std::size_t>(i) + 1].p, 1.0f)));
        t.SetLocalRotation(toParentRot * _poses[static_cast<std::size_t>(i) + 1].q);
        // Both poses use the base's current position, so this is the velocity from the change in
        // joint angles alone.
        l.body->_velocity = (_poses[static_cast<std::size_t>(i) + 1].p - before[i]) / dt;
        // Group reads these two values back when it rebuilds the links, which lets a regrouped
        // chain go on from its current bend and speed.
        l.joint->_angle = glm::degrees(l.angle);
        l.joint->_angularSpeed = glm::degrees(l.speed);
    }
}

std::vector<SpringChain> SpringChain::Group(const std::vector<HingeJoint*>& joints,
                                            const std::vector<Rigidbody*>& bodies,
                                            const std::vector<SpringChain>& previous) {
    const std::unordered_set<Rigidbody*> registered(bodies.begin(), bodies.end());
    // Spring-chain hinges: lower body -> joint; a chain starts where the lower body hangs on no chain.
    std::map<Rigidbody*, HingeJoint*> byLower;
    std::unordered_set<Rigidbody*> uppers;
    for (HingeJoint* j : joints) {
        if (j->_solver != HingeSolver::SpringChain) continue;
        Rigidbody* lower = j->gameObject().GetComponent<Rigidbody>();
        Rigidbody* upper = j->connectedBody();
        // Both ends must be registered bodies, and a body cannot hang on itself.
        if (!registered.count(lower) || !registered.count(upper) || lower == upper) continue;
        // A lower body carries one hinge at most; the first in the order of joints wins.
        if (!byLower.emplace(lower, j).second) continue;
        uppers.insert(upper);
    }
    std::vector<SpringChain> chains;
    // Cleared for every body first, so one that has left its chain goes back to the solver.
    for (Rigidbody* rb : bodies) rb->_drivenByChain = false;
    for (HingeJoint* j : joints) {
        if (j->_solver != HingeSolver::SpringChain) continue;
        Rigidbody* lower = j->gameObject().GetComponent<Rigidbody>();
        auto it = byLower.find(lower);
        // A chain starts only at a body that is nobody's upper body, so a closed ring has no start
        // and forms no chain.
        if (it == byLower.end() || it->second != j || uppers.count(lower)) continue;
        SpringChain chain;
        chain.base = lower;
        std::unordered_set<Rigidbody*> seen{lower};
        Rigidbody* cur = lower;
        while (true) {
            auto jt = byLower.find(cur);
            if (jt == byLower.end()) break;
            HingeJoint* hj = jt->second;
            Rigidbody* up = hj->connectedBody();
            // Stops a walk that runs into itself: with A to B, B to C and C back to B, the chain
            // from A ends at C.
            if (seen.count(up) || chain.links.size() >= 64) break;
            seen.insert(up);
            Link l;
            l.joint = hj;
            l.body = up;
            l.anchor = hj->anchor();
            const float len = glm::length(hj->axis());
            l.axis = len > 1e-6f ? hj->axis() / len : glm::vec3(1, 0, 0);
            l.angle = glm::radians(hj->_angle);
            l.speed = glm::radians(hj->_angularSpeed);
            // Rest pose: the upper body in the lower body's frame with the current bend taken out.
            const Transform& lt = cur->transform();
            const Transform& ut = up->transform();
            const glm::quat lq = lt.rotation();
            const glm::vec3 relP = glm::inverse(lq) * (ut.position() - lt.position());
            const glm::quat relQ = glm::inverse(lq) * ut.rotation();
            const glm::quat unbend = glm::angleAxis(-l.angle, l.axis);
            // Without a stored rest pose, this undoes the formula in ComputePoses: a link at
            // (0,0.5,0.5), bent 90 degrees about X at anchor (0,0.5,0), gives back (0,1,0).
            l.restPosition = hj->_hasRest ? hj->_restPosition : l.anchor + unbend * (relP - l.anchor);
            l.restRotation = hj->_hasRest ? hj->_restRotation : glm::normalize(unbend * relQ);
            chain.links.push_back(l);
            up->_drivenByChain = true;
            cur = up;
        }
        if (chain.links.empty()) continue;
        chain.ReadSettings();
        // A chain that survives the regrouping keeps its motion history.
        for (const SpringChain& o : previous)
            if (o.base == chain.base) chain.TakeMotionFrom(o);
        chains.push_back(std::move(chain));
    }
    return chains;
}
