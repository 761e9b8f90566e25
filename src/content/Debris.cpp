/*
 * Collects the pieces' objects and distinct materials into one job, then queues a tween sequence
 * that waits, dissolves the materials and cleans up. The closing callback shares ownership of the
 * job, so its lists outlive the call that built them.
 */
#include "content/Debris.h"
#include <set>
#include "core/Extansions.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Scene.h"
#include "platform/tween/Tweens.h"

using Game::FreakObjects::ObjectData;

void Debris::FadeAway(std::vector<std::shared_ptr<ObjectData>> pieces, GameObject* holder, float lieSeconds,
                      float fadeSeconds, std::function<void()> then) {
    struct Job {
        std::vector<Ref<GameObject>> objects;
        std::vector<std::shared_ptr<Material>> looks;
        std::function<void()> then;
    };
    auto job = std::make_shared<Job>();
    // Pieces may share a material, and two tweens must not drive the same one, so each is listed
    // once.
    std::set<Material*> seen;
    for (const auto& piece : pieces) {
        if (!piece) continue;
        if (GameObject* go = piece->gameObject()) job->objects.emplace_back(go);
        if (MeshRenderer* r = piece->renderer.Get())
            for (const auto& m : r->materials)
                if (m && seen.insert(m.get()).second) job->looks.push_back(m);
    }
    if (holder) job->objects.emplace_back(holder);
    job->then = std::move(then);

    Sequence fade = Tweens::Sequence();
    fade.AppendInterval(lieSeconds);
    bool first = true;
    for (const auto& m : job->looks) {
        Tween t = Extansions::SetDissolve(*m, false, fadeSeconds);
        // Append starts the first dissolve after the wait; Join runs the rest beside it, so three
        // materials still take `fadeSeconds`, not triple.
        if (first) fade.Append(t);
        else fade.Join(t);
        first = false;
    }
    fade.AppendCallback([job] {
        for (const Ref<GameObject>& o : job->objects)
            if (GameObject* go = o.Get()) go->scene().Destroy(go);
        // The looks are shared with the whole object, which may be shown again.
        for (const auto& m : job->looks) m->SetFloat("_Dissolve", 0.0f);
        // Runs last, once the looks are restored; an empty `then` is skipped.
        if (job->then) job->then();
    });
}
