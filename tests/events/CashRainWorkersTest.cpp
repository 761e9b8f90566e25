#include <gtest/gtest.h>
#include "events/CashRainController.h"
#include "events/GameEventsInstruction.h"
#include "screens/CanvasController.h"
#include "screens/PanelBase.h"
#include "workers/WorkerTestKit.h"

using worker_test::Yard;

namespace {

// The cash rain is the player's alone: from its offer until it is over the workers are away, and
// they come back where they were, with what they carried, and go on working.
TEST(CashRainWorkers, WorkersAreAwayFromTheOfferUntilTheRainIsOver) {
    Yard yard;
    yard.Floor({18, 18});
    Farm* farm = yard.MakeFarm("Farm", {-4, 0, 4}, yard.Bitcoin());
    yard.Lay(farm, yard.Bitcoin(), 6);
    Slave* first = yard.MakeWorker("Worker1", {2, 0, -5});
    Slave* second = yard.MakeWorker("Worker2", {3, 0, -5});
    Slave* notHired = yard.MakeWorker("Worker3", {4, 0, -5});
    SlaveHouse* house = yard.MakeHouse("House", {5, 0, -5}, 30, {first, second, notHired});
    Yard::Buy(house);
    Yard::Hire(first, {farm}, {house});
    Yard::Hire(second, {farm}, {house});
    notHired->Init({farm}, {house});
    notHired->Initialize();

    GameObject* canvasGo = yard.scene.CreateGameObject("Canvas");
    auto* canvas = canvasGo->AddComponent<CanvasController>();
    auto* offer = yard.scene.CreateGameObject("StartCashRainScreen")->AddComponent<PanelBase>();
    canvas->startCahshRainScreen = offer;
    auto* rain = yard.scene.CreateGameObject("CashRain")->AddComponent<CashRainController>();
    GameEventsInstruction wiring(canvas, rain, {}, {}, nullptr, {farm, house}, {}, {}, nullptr);
    wiring.CreateConections();

    // At work, one of them with coins on its back.
    for (int i = 0; i < 30 * 20 && Yard::Carried(first) == 0; ++i) yard.Frames(1);
    ASSERT_GT(Yard::Carried(first), 0);
    const int carried = Yard::Carried(first);
    const int delivered = Yard::Count(house->SlaveStorage());

    offer->Show();
    yard.Frames(1);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_FALSE(second->gameObject().activeSelf());
    EXPECT_FALSE(notHired->gameObject().activeSelf()) << "a worker not hired stays away";
    EXPECT_FALSE(first->slaveBehaviorInstruction->IsWorking());
    offer->Hide();
    yard.Seconds(10.0f);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "away for the whole rain, not only the offer";
    EXPECT_EQ(Yard::Count(house->SlaveStorage()), delivered) << "nothing is delivered meanwhile";
    EXPECT_EQ(Yard::Carried(first), carried);

    rain->OnStop.Invoke();
    yard.Frames(1);
    EXPECT_TRUE(first->gameObject().activeSelf());
    EXPECT_TRUE(second->gameObject().activeSelf());
    EXPECT_FALSE(notHired->gameObject().activeSelf());
    EXPECT_TRUE(first->slaveBehaviorInstruction->IsWorking());
    // More coins than the two can carry: each fills up and unloads at the house.
    yard.Lay(farm, yard.Bitcoin(), 14);
    for (int i = 0; i < 30 * 40 && Yard::Count(house->SlaveStorage()) < 8; ++i) yard.Frames(1);
    EXPECT_GE(Yard::Count(house->SlaveStorage()), 8) << "back at work, they deliver";
}

}  // namespace
