// The start-up starts the timed events only when play starts, and wires their gates.
#include "EventsFixture.h"
#include "bootstrap/GameController.h"

namespace {
using namespace events_test;

TEST(EventsStartUp, CooldownsStartWithPlayAndTheGatesAreWired) {
    EventsWorld w;
    GameObject* go = w.scene.CreateGameObject("GameController");
    go->SetActive(false);
    auto* game = go->AddComponent<GameController>();
    game->chunks = {w.room};
    game->playerController = w.player;
    game->canvasController = w.canvas;
    game->cashRainController = w.rain;
    game->AutoConvertController = w.convert;
    go->SetActive(true);
    w.Seconds(200);
    // The look is not chosen yet: no cooldown runs.
    EXPECT_EQ(w.rain->CurrentState(), CashRainController::State::Waiting);
    EXPECT_LT(w.rain->NextOfferAt(), 0.0f);
    EXPECT_LT(w.convert->NextOfferAt(), 0.0f);

    const float start = Time::time();
    w.player->OnStartGame.Invoke(true);
    EXPECT_NEAR(w.rain->NextOfferAt(), start + 120.0f, 1e-3f);
    EXPECT_NEAR(w.convert->NextOfferAt(), start + 60.0f, 1e-3f);
    // A second start of play adds no second clock.
    w.Seconds(10);
    w.player->OnStartGame.Invoke(false);
    EXPECT_NEAR(w.rain->NextOfferAt(), start + 120.0f, 1e-3f);

    w.Screen("FarmUpgrade")->Show();
    EXPECT_TRUE(w.rain->rewardPerformer.IsBlocked());
    EXPECT_TRUE(w.convert->activatePerformer.IsBlocked());
    w.Screen("FarmUpgrade")->Hide();
    EXPECT_FALSE(w.rain->rewardPerformer.IsBlocked());
}

}  // namespace
