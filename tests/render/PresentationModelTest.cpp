/*
 * Checks the components that hold what is shown on screen: animation clips, animator parameters,
 * material values and particles. Clips are advanced by a FrameDriver running the scene in fixed
 * steps, while the particle effect is stepped directly through Simulate. The animator and material
 * tests need no time at all.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "platform/Animation.h"
#include "platform/Animator.h"
#include "platform/FrameDriver.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/ParticleEffect.h"
#include "platform/Scene.h"

TEST(Animation, ClipsPlayForTheirLengthOnGameTime) {
    Scene scene;
    FrameDriver driver(scene);
    auto* anim = scene.CreateGameObject("Panel")->AddComponent<Animation>();
    anim->AddClip("Show", 0.5f);
    // The third argument makes the clip loop.
    anim->AddClip("Idle", 0.2f, true);
    std::vector<std::string> ended;
    anim->OnClipEnd += [&](const std::string& n) { ended.push_back(n); };
    EXPECT_FLOAT_EQ(anim->GetClipLength("Show"), 0.5f);
    EXPECT_FLOAT_EQ(anim->GetClipLength("Missing"), 0.0f);
    EXPECT_FALSE(anim->Play("Missing"));
    ASSERT_TRUE(anim->Play("Show"));
    // Stops at 0.4 of the clip's 0.5 seconds, so it must still be playing. The next 0.2 carries it
    // past the end, where it stops and reports its name once.
    driver.RunFor(0.4f, 0.1f);
    EXPECT_TRUE(anim->IsPlaying("Show"));
    driver.RunFor(0.2f, 0.1f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_EQ(ended, std::vector<std::string>{"Show"});
    anim->Play("Idle");
    driver.RunFor(1.0f, 0.1f);
    EXPECT_TRUE(anim->IsPlaying("Idle")) << "a looping clip keeps playing";
    // One second is five rounds of this 0.2 second clip, so the time must wrap back and not keep
    // growing.
    EXPECT_LT(anim->time(), 0.2f);
}

TEST(Animator, ParametersAndTriggers) {
    Scene scene;
    auto* a = scene.CreateGameObject("Look")->AddComponent<Animator>();
    // A parameter that was not set before reads as false.
    EXPECT_FALSE(a->GetBool("walk"));
    a->SetBool("walk", true);
    a->SetFloat("speed", 2.5f);
    EXPECT_TRUE(a->GetBool("walk"));
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 2.5f);
    a->SetTrigger("jump");
    a->SetTrigger("jump");
    EXPECT_TRUE(a->GetTrigger("jump"));
    // Setting the trigger twice raises the count to 2, yet a single consume clears it, so the
    // second consume returns false.
    EXPECT_EQ(a->TriggerCount("jump"), 2);
    EXPECT_TRUE(a->ConsumeTrigger("jump"));
    EXPECT_FALSE(a->ConsumeTrigger("jump"));
    a->SetTrigger("land");
    a->ResetTrigger("land");
    EXPECT_FALSE(a->GetTrigger("land"));
}

TEST(Material, NamedFloatsAndClones) {
    auto m = std::make_shared<Material>(glm::vec4(1, 0, 0, 1), "Farm");
    EXPECT_FALSE(m->HasProperty("_Dissolve"));
    // A missing property reads as 0 and does not fail.
    EXPECT_FLOAT_EQ(m->GetFloat("_Dissolve"), 0.0f);
    m->SetFloat("_Dissolve", 1.0f);
    auto c = m->Clone();
    c->SetFloat("_Dissolve", 0.25f);
    EXPECT_FLOAT_EQ(m->GetFloat("_Dissolve"), 1.0f) << "the clone is independent";
    EXPECT_FLOAT_EQ(c->GetFloat("_Dissolve"), 0.25f);
    EXPECT_EQ(c->color, m->color);
}

TEST(ParticleEffect, BurstsLiveForTheirLifetimeAndStopEmitting) {
    Scene scene;
    auto* fx = scene.CreateGameObject("Sparkles")->AddComponent<ParticleEffect>();
    // Without continuous emission, the particle counts below come from the burst alone.
    fx->emissionRate = 0;
    fx->burstCount = 12;
    fx->startLifetime = 1.0f;
    fx->duration = 0.1f;
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    // Play emits the burst at once, before any Simulate.
    EXPECT_EQ(fx->particles().size(), 12u);
    // Past the duration of 0.1, so emission has ended, but short of the particles' lifetime, so
    // all 12 remain.
    fx->Simulate(0.5f);
    EXPECT_EQ(fx->particles().size(), 12u);
    EXPECT_FALSE(fx->isEmitting()) << "duration is over";
    EXPECT_TRUE(fx->isPlaying()) << "live particles keep the effect playing";
    for (const auto& p : fx->particles()) EXPECT_LT(fx->ColorAt(p).w, 1.0f) << "fading";
    // Brings the total to 1.3 seconds, beyond the longest possible life of 1.2.
    fx->Simulate(0.8f);
    EXPECT_TRUE(fx->particles().empty()) << "every particle lives at most 1.2 lifetimes";
    EXPECT_FALSE(fx->isPlaying());

    fx->burstCount = 1000;
    // The burst of 1000 is cut to this limit.
    fx->maxParticles = 50;
    fx->Play();
    EXPECT_EQ(fx->particles().size(), 50u);
    // Passing true also removes the living particles, where otherwise they would keep the effect
    // playing.
    fx->Stop(true);
    EXPECT_TRUE(fx->particles().empty());
}
