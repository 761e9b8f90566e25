/*
 * Drives the tween engine through 1500 frames of seeded random operations, then kills everything
 * and checks that no tween and no handle is still active. Each frame applies up to five
 * operations, may destroy an object, steps the frame and fixed updates and flushes destroyed
 * objects last. The callbacks share the handle and object lists with the main loop and change them
 * while an update is running.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/tween/Tweens.h"

namespace {

// Random creation, killing, completing and restarting, also from inside callbacks and with
// targets destroyed mid-flight. Run under the sanitizers this finds any slot used after reuse.
class TweenStress : public ::testing::TestWithParam<unsigned> {};

TEST_P(TweenStress, RandomOperationsKeepTheEngineConsistent) {
    Tweens::KillAll();
    Scene scene;
    // The seed fixes the random draws, so a failing seed can be replayed. The order in which
    // function arguments are evaluated is unspecified, so another compiler may turn the same seed
    // into different operations.
    std::mt19937 rng(GetParam());
    auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
    // Gives one of 1000 steps from lo up to just below hi: a draw of 250 in pick(-5, 5) is -2.5.
    // pick(0, x) can be exactly 0, so zero durations are covered too.
    auto pick = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() % 1000) / 1000.0f; };

    // Must not be resized: running tweens hold raw pointers to its elements.
    std::vector<float> values(64, 0.0f);
    std::vector<Tween> handles;
    std::vector<GameObject*> objects;
    int callbacks = 0;

    auto makeTween = [&]() -> Tween {
        float* v = &values[rng() % values.size()];
        Tween t = Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, pick(-5, 5), pick(0, 0.5f))
                      .SetEase(static_cast<Ease>(1 + rng() % 31));
        // The cast comes before the subtraction because rng() is unsigned and 0 - 1 would wrap.
        // The loop count runs from -1 (endless) to 2.
        if (chance(20)) t.SetLoops(static_cast<int>(rng() % 4) - 1, static_cast<LoopType>(rng() % 3));
        if (chance(20)) t.SetDelay(pick(0, 0.3f));
        if (chance(10)) t.SetUpdate(UpdateType::Fixed);
        if (chance(10)) t.SetAutoKill(false);
        return t;
    };

    for (int frame = 0; frame < 1500; ++frame) {
        const int ops = static_cast<int>(rng() % 6);
        for (int op = 0; op < ops; ++op) {
            switch (rng() % 8) {
                case 0:
                case 1: handles.push_back(makeTween()); break;
                case 2: {
                    Sequence s = Tweens::Sequence();
                    // SetLoops(1) replaces the count makeTween may have drawn, since an endless
                    // child would give the sequence no finite length.
                    s.Append(makeTween().SetLoops(1)).AppendInterval(pick(0, 0.2f));
                    // idx is copied when the sequence is built, the rest is captured by reference,
                    // so the modulo uses the list size at the time of the call.
                    s.AppendCallback([&, idx = handles.size()] {
                        ++callbacks;
                        if (!handles.empty()) handles[(idx * 7) % handles.size()].Kill(chance(50));
                        if (chance(30)) handles.push_back(makeTween());
                    });
                    if (chance(40)) s.Join(makeTween().SetLoops(1));
                    if (chance(30)) s.Insert(pick(0, 0.3f), makeTween().SetLoops(1));
                    if (chance(30))
                        s.SetLoops(static_cast<int>(rng() % 3) + 1, chance(50) ? LoopType::Yoyo : LoopType::Restart);
                    handles.push_back(s);
                    break;
                }
                case 3: {
                    GameObject* go = scene.CreateGameObject("Mover");
                    objects.push_back(go);
                    Tween move = chance(50) ? DOMove(go->transform(), {pick(-3, 3), 0, pick(-3, 3)}, pick(0, 0.4f))
                                            : DOLocalJump(go->transform(), {1, 0, 1}, 1, 2, pick(0, 0.4f));
                    move.OnComplete([&] {
                        ++callbacks;
                        if (!objects.empty() && chance(30)) {
                            scene.Destroy(objects.back());
                            // Removed together with the Destroy call, so neither this callback nor
                            // the main loop destroys the same object again.
                            objects.pop_back();
                        }
                    });
                    handles.push_back(move);
                    if (chance(50)) {
                        handles.push_back(Tweens::Sequence()
                                              .Append(DOScale(go->transform(), pick(0.5f, 2), 0.2f))
                                              .AppendCallback([&] { ++callbacks; }));
                    }
                    break;
                }
                default: {
                    if (handles.empty()) break;
                    Tween h = handles[rng() % handles.size()];  // a copy: callbacks may grow the list
                    switch (rng() % 6) {
                        case 0: h.Kill(); break;
                        case 1: h.Kill(true); break;
                        case 2: h.Complete(); break;
                        case 3: h.Pause(); break;
                        case 4: h.Play(); break;
                        default: h.Restart(); break;
                    }
                    // Also reached after h was killed, and h may be a sequence or a vector tween
                    // that gets a float end value.
                    if (chance(20)) h.ChangeEndValue(pick(-1, 1), pick(0, 0.3f), chance(50));
                    if (chance(10)) {
                        Sequence outer = Tweens::Sequence();
                        // inner is pushed last below, so handles.back() can be the very sequence
                        // that is running this callback.
                        Sequence inner = Tweens::Sequence().Append(makeTween().SetLoops(1)).AppendCallback([&] {
                            ++callbacks;
                            if (!handles.empty()) handles.back().Kill();
                        });
                        outer.AppendInterval(pick(0, 0.1f))
                            .Append(inner)
                            .SetLoops(2, chance(50) ? LoopType::Yoyo : LoopType::Restart);
                        handles.push_back(outer);
                        handles.push_back(inner);
                    }
                }
            }
        }
        if (!objects.empty() && chance(5)) {
            scene.Destroy(objects.front());
            objects.erase(objects.begin());
        }
        TweenEngine::UpdateFrame(0.02f, 0.02f);
        if (frame % 2 == 0) TweenEngine::UpdateFixed(0.02f);
        scene.FlushDestroyed();
        // Dropping a handle does not end its tween, so the KillAll below must also reach tweens
        // that no handle refers to.
        if (handles.size() > 400) handles.erase(handles.begin(), handles.begin() + 200);
    }
    EXPECT_GT(callbacks, 500) << "the run exercised callbacks";
    Tweens::KillAll();
    EXPECT_EQ(TweenEngine::ActiveCount(), 0);
    for (Tween& h : handles) EXPECT_FALSE(h.IsActive());
}

// Seed 4 once found a restart that moved a destroyed object.
INSTANTIATE_TEST_SUITE_P(Seeds, TweenStress, ::testing::Values(1234u, 4u, 17u, 99u, 2026u));

}  // namespace
