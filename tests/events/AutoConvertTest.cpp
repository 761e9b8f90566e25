// The auto-exchange offer's timing: offer, running time, the next offer, and how blocked screens delay it.
#include "EventsFixture.h"

namespace {
using namespace events_test;

struct ConvertWorld : EventsWorld {
    int starts = 0, stops = 0;
    // The listeners are attached before Init, so a start or stop raised from then on is counted.
    ConvertWorld() {
        convert->OnStartConvert += [this] { ++starts; };
        convert->OnStopConvert += [this] { ++stops; };
        convert->Init(player, autoScreen);
    }
    void Accept() {
        autoScreen->ApplyButton->Press();
        Frames(1);
    }
};

TEST(AutoConvert, OfferRunAndTheNextOfferAfterTheEnd) {
    ConvertWorld w;
    // The offer is due after 60 seconds; the two waits stop just before and just after it.
    w.Seconds(59.9f);
    EXPECT_FALSE(w.autoScreen->IsShown());
    w.Seconds(0.2f);
    EXPECT_TRUE(w.autoScreen->IsShown());
    EXPECT_TRUE(w.autoButton->activeSelf());
    EXPECT_FALSE(w.autoBar->activeSelf());
    EXPECT_FALSE(w.player->AutoConvertPickedResource);

    w.Accept();
    EXPECT_EQ(w.starts, 1);
    EXPECT_TRUE(w.player->AutoConvertPickedResource);
    EXPECT_FALSE(w.autoButton->activeSelf());
    EXPECT_TRUE(w.autoBar->activeSelf());
    // A reference, so the later checks read the bar's current fill and not a copy taken here.
    const float& fill = w.convert->progressbarModule.image->fillAmount;
    EXPECT_GT(fill, 0.95f);
    w.Accept();  // a second press while it runs starts nothing more
    EXPECT_EQ(w.starts, 1);
    // Halfway through the 30-second run an out-quad drain leaves (1 - 0.5)^2 = 0.25 of the bar,
    // where a linear one would leave 0.5.
    w.Seconds(15);
    EXPECT_GT(fill, 0.05f);
    EXPECT_LT(fill, 0.5f);  // out-quad: most of it drains early
    w.Seconds(14.8f);
    EXPECT_TRUE(w.player->AutoConvertPickedResource);
    w.Seconds(0.3f);
    EXPECT_EQ(w.stops, 1);
    EXPECT_FALSE(w.player->AutoConvertPickedResource);
    EXPECT_FALSE(w.autoScreen->IsShown());
    EXPECT_NEAR(fill, 0.0f, 1e-4f);

    // The next minute counts from the end of the run, which came shortly before this point, so
    // this wait stops just short of it and the next one passes it.
    w.Seconds(59.7f);
    EXPECT_FALSE(w.autoScreen->IsShown());
    w.Seconds(0.3f);
    EXPECT_TRUE(w.autoScreen->IsShown());
}

TEST(AutoConvert, AnOfferDueWhileScreensAreBlockedShowsOnceAllowed) {
    ConvertWorld w;
    w.convert->activatePerformer.AddCondition(*w.Screen("Settings"));
    // Passes the 60-second mark while blocked: the offer falls due but must not show.
    w.Seconds(70);
    EXPECT_FALSE(w.autoScreen->IsShown());
    EXPECT_FALSE(w.convert->IsActive());
    w.convert->activatePerformer.RemoveCondition(*w.Screen("Settings"));
    // Covers the gate's two-second delay after its last blocker leaves.
    w.Seconds(2.1f);
    EXPECT_TRUE(w.autoScreen->IsShown());
    EXPECT_TRUE(w.autoScreen->gameObject().activeSelf());
}

TEST(AutoConvert, BlockedWhileRunningHidesThePanelButEndsOnTime) {
    ConvertWorld w;
    w.Seconds(60.1f);
    w.Accept();
    w.Seconds(5);
    w.convert->activatePerformer.AddCondition(*w.Screen("FarmUpgrade"));
    EXPECT_FALSE(w.autoScreen->gameObject().activeSelf());
    EXPECT_TRUE(w.player->AutoConvertPickedResource);  // the conversion goes on
    // With the 5 seconds above this makes 30.1, just past the run's 30: being hidden does not
    // pause the clock.
    w.Seconds(25.1f);
    EXPECT_EQ(w.stops, 1);
    EXPECT_FALSE(w.player->AutoConvertPickedResource);
    w.convert->activatePerformer.RemoveCondition(*w.Screen("FarmUpgrade"));
    w.Seconds(2.1f);
    // Over while hidden: nothing comes back until the next offer.
    EXPECT_FALSE(w.autoScreen->IsShown() && w.autoScreen->gameObject().activeSelf());
}

}  // namespace
