// The default world as a player meets it: what is served, shown and pointed at while playing.
#include <gtest/gtest.h>
#include "FirstLook.h"
#include <algorithm>
#include <filesystem>
#include <unistd.h>
#include "app/GameRuntime.h"
#include "app/GameScenarioHost.h"
#include "content/DefaultWorld.h"
#include "core/CurrencyType.h"
#include "bootstrap/GameController.h"
#include "core/ListResources.h"
#include "core/Resource.h"
#include "persistence/DateTime.h"
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/TextMesh.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/Scene.h"
#include "platform/input/FixedJoystick.h"
#include "player/PlayerArrow.h"
#include "player/PlayerController.h"
#include "player/MoneyDisplay.h"
#include "player/MultiColumnJointStack.h"
#include "player/Resource3D.h"
#include "player/StackCounter.h"
#include "production/Farm.h"
#include "world/BuyTrigger.h"
#include "world/Chunk.h"
#include "player/StackType.h"
#include "production/ExchangeModule.h"
#include "world/Bank.h"
#include "world/Building.h"

namespace {

// Whether something under `root` is drawn flat on the floor right under `point`.
bool FloorMarkUnder(GameObject& root, glm::vec3 point) {
    // Measures each visible mesh by its box in world space. For a turned mesh that box is larger
    // than the mesh itself, so a point near a corner may count as covered.
    for (MeshRenderer* r : root.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->gameObject().activeInHierarchy() || !r->sharedMesh || !r->material()) continue;
        // Starts inside out, with min above max, so that the first corner sets both ends.
        Bounds world{glm::vec3(1e9f), glm::vec3(-1e9f)};
        const Bounds& b = r->sharedMesh->bounds;
        // The three bits of i choose the corner: i = 5 (binary 101) takes max x, min y and max z.
        // All eight are needed because rotation can make any of them the outermost.
        for (int i = 0; i < 8; ++i) {
            const glm::vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
            world.Encapsulate(glm::vec3(r->transform().localToWorldMatrix() * glm::vec4(corner, 1.0f)));
        }
        // The top must lie below 0.1 and the whole be thinner than 0.06, which rules out both
        // raised objects and tall ones standing on the floor.
        const bool flatOnFloor = world.max.y < 0.1f && world.size().y < 0.06f;
        // An alpha of 0.2 or less counts as not visible. The height of `point` is ignored.
        if (flatOnFloor && r->material()->color.w > 0.2f && point.x > world.min.x && point.x < world.max.x &&
            point.z > world.min.z && point.z < world.max.z)
            return true;
    }
    return false;
}

// What the canvas draws as separate pieces: drawn graphics that are not drawn on top of another
// drawn graphic of their own (a pill's icon and number belong to the pill).
std::vector<const Graphic*> HudPieces(const Canvas& canvas) {
    // A graphic that is enabled but fully faded or without area is not seen by the player, so it
    // neither forms a piece nor swallows its children.
    auto drawn = [](const Graphic* g) {
        return g->isActiveAndEnabled() && g->EffectiveAlpha() > 0.01f && g->DrawRect().width > 0 &&
               g->DrawRect().height > 0;
    };
    std::vector<const Graphic*> pieces;
    for (const Graphic* g : canvas.gameObject().GetComponentsInChildren<Graphic>()) {
        if (!drawn(g)) continue;
        bool inside = false;
        // Climbs to the canvas but leaves the canvas itself out; a graphic on it would otherwise
        // make everything part of one piece. Parents that are not drawn are passed over, so their
        // children can still be pieces.
        for (const Transform* t = g->transform().parent(); t && t != &canvas.transform(); t = t->parent())
            for (const Graphic* up : t->gameObject().GetComponents<Graphic>()) inside = inside || drawn(up);
        if (!inside) pieces.push_back(g);
    }
    return pieces;
}

// Edges that only touch do not overlap: with a spanning 0 to 10 and b starting at 10, 10 < 10 is
// false.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The drawn 3D labels under an object.
std::vector<std::string> DrawnLabels(GameObject& root) {
    std::vector<std::string> texts;
    // Labels come in the order the components are found, so compare the whole list only where at
    // most one label is expected.
    for (TextMesh* t : root.GetComponentsInChildren<TextMesh>())
        if (t->isActiveAndEnabled() && !t->text.empty()) texts.push_back(t->text);
    return texts;
}

// Starts a new game past the look selection and plays it frame by frame. Seconds() drives both the
// frames and the calendar clock, and WalkTo() moves the player through the joystick as a real
// player would.
struct Playing : ::testing::Test {
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("content_playing_" + std::to_string(::getpid()));
    DateTime now = DateTime::FromParts(2026, 6, 1, 12, 0, 0, 0, DateTimeKind::Local);
    std::unique_ptr<GameScenarioHost> host;
    // Game seconds run so far. The clock adds them to `now`, so dates advance with the frames and
    // not with the speed of the machine.
    double played = 0.0;

    void SetUp() override {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        GameRuntimeOptions o;
        o.dataDir = folder.string();
        o.seed = 1;
        GameRuntime::Configure(o);
        GameRuntime::SetWorldBuilder(&BuildDefaultWorld);
        // Reads `played` anew at every call. It is set before the host is built, so the start
        // already sees the test's date.
        DateTime::SetNowProvider([this] { return now + TimeSpan::FromSeconds(played); });
        Application::Reset();
        host = std::make_unique<GameScenarioHost>();
        Seconds(0.1f);
        ASSERT_TRUE(host->game());
        // The selection screen has to be up before it can be tapped, hence the few frames run
        // above.
        ChooseFirstLook(host->scene(), [this](float s) { Seconds(s); });
    }
    // The clock lambda uses this fixture, so it is replaced once the host is gone and before the
    // fixture ends.
    void TearDown() override {
        host.reset();
        Application::Reset();
        DateTime::SetNowProvider({});
        DataFolder::SetOverride({});
        std::filesystem::remove_all(folder);
    }
    void Seconds(float s) {
        // Counts 30 frames to a second and rounds to the nearest: 0.1 gives 3 frames, 1/30 gives
        // one, and anything under 1/60 gives none.
        const int frames = static_cast<int>(s * 30.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            host->StepFrame();
            played += host->FrameDelta();
        }
    }
    PlayerController* player() { return host->scene().FindObjectOfType<PlayerController>(true); }
    // Null when the path leads nowhere or the object there has no Building.
    Building* Find(const std::string& path) {
        GameObject* go = host->scene().Find(path);
        return go ? go->GetComponent<Building>() : nullptr;
    }
    Resource* Kind(CurrencyType type) { return ListResources::Instance()->GetResource(type); }
    int Count(CurrencyType type) { return player()->GetCount(Kind(type)); }
    // Steers the joystick straight at the target until the player stands on it.
    void WalkTo(glm::vec3 target) {
        FixedJoystick* j = host->joystick();
        // At most 600 frames, or 20 seconds. A blocked player ends the walk short of the target
        // without a failure here, so the caller's own checks must catch it.
        for (int i = 0; i < 30 * 20; ++i) {
            glm::vec3 d = target - *host->PlayerPosition();
            // Only the distance along the floor counts; a target at another height could otherwise
            // stay out of reach.
            d.y = 0;
            // Stopping at 0.3 also keeps a zero vector from being normalized below.
            if (glm::length(d) < 0.3f) break;
            j->InjectDirection(glm::normalize(glm::vec2(d.x, d.z)));
            Seconds(1.0f / 30.0f);
        }
        // Without the release the last direction would keep steering the player off the spot; the
        // extra frame lets it take effect.
        j->InjectRelease();
        Seconds(1.0f / 30.0f);
    }
};

TEST_F(Playing, TheBankServesThePlayerWhoBoughtItStandingOnItsCounter) {
    // Buying the farm is what opens the bank asserted below.
    Find("Room0/FarmBitcoin")->FreeUpgrade();
    Seconds(0.1f);
    for (int i = 0; i < 5; ++i) player()->AddResource(Kind(CurrencyType::Exchange), StackType::Main, nullptr);
    Seconds(1.0f);
    ASSERT_EQ(Count(CurrencyType::Exchange), 5);
    auto* bank = dynamic_cast<Bank*>(Find("Room0/Bank"));
    ASSERT_TRUE(bank && bank->IsOpen());
    // Price and dollars are noted before the purchase, since the price belongs to the current
    // level and the sum at the end starts from both.
    const int price = bank->CurrentPrice();
    const int dollars = Count(CurrencyType::Dollar);
    ASSERT_GE(dollars, price);

    // The pad is the counter's spot: pay for the bank there and stay.
    WalkTo(bank->BuyTriggerTransform()->position());
    Seconds(3.0f);
    ASSERT_TRUE(bank->IsActive());
    Seconds(8.0f);
    const int rate = bank->GetExchangeRate(Kind(CurrencyType::Exchange));
    EXPECT_EQ(Count(CurrencyType::Exchange), 0) << "served without stepping out and back in";
    // The dollars held before, less the price, plus the rate for each of the five units exchanged.
    EXPECT_EQ(Count(CurrencyType::Dollar), dollars - price + 5 * rate);
}

TEST_F(Playing, TheExchangeSpotStaysMarkedOnTheFloorOnceThePadIsGone) {
    // Goes through the buildings in their list order, buying each one so that the next bank is
    // open when its turn comes.
    for (Building* b : host->game()->allBuildings) {
        auto* bank = dynamic_cast<Bank*>(b);
        if (!bank) {
            b->FreeUpgrade();
            Seconds(0.1f);
            continue;
        }
        SCOPED_TRACE(bank->gameObject().Path());
        ASSERT_TRUE(bank->IsOpen());
        const glm::vec3 spot = bank->exchangeModule->transform().position();
        EXPECT_TRUE(FloorMarkUnder(bank->gameObject(), spot)) << "the pad marks it before purchase";
        bank->FreeUpgrade();
        Seconds(0.1f);
        // FloorMarkUnder skips inactive objects, so with the pad switched off the mark found next
        // must be a different one.
        ASSERT_FALSE(bank->buyTrigger->gameObject().activeInHierarchy());
        EXPECT_TRUE(FloorMarkUnder(bank->gameObject(), spot)) << "and a marking once bought";
    }
}

TEST_F(Playing, TheGuideArrowPointsAtWhatOpensNextUntilItIsBought) {
    PlayerArrow* arrow = player()->playerArrow.Get();
    ASSERT_TRUE(arrow && arrow->visual);
    Building* farm = Find("Room0/FarmBitcoin");
    EXPECT_EQ(arrow->Target(), farm->BuyTriggerTransform());
    EXPECT_TRUE(arrow->visual->activeSelf()) << "shown while the pad is far";
    farm->FreeUpgrade();
    Seconds(0.1f);
    EXPECT_EQ(arrow->Target(), Find("Room0/Bank")->BuyTriggerTransform()) << "on to the next tier";
    for (Building* b : host->game()->allBuildings) {
        // The farm bought above is skipped; one level is enough for a building to stop being a
        // target.
        if (!b->IsActive()) b->FreeUpgrade();
        Seconds(0.1f);
    }
    EXPECT_EQ(arrow->Target(), nullptr);
    EXPECT_FALSE(arrow->visual->activeSelf()) << "nothing left to buy";
}

TEST_F(Playing, PaidNotesFlyIntoTheBuildingAndVanishThere) {
    Building* farm = Find("Room0/FarmBitcoin");
    Transform* into = farm->baseTakeResource;
    ASSERT_TRUE(into);
    glm::vec3 offset = into->position() - farm->transform().position();
    offset.y = 0;
    EXPECT_LT(glm::length(offset), 1.5f) << "inside the building's spot";
    // A first farm at 50 and a start with 100 dollars satisfy this, as 100 > 50 + 10.
    ASSERT_GT(Count(CurrencyType::Dollar), farm->CurrentPrice() + 10) << "most units are counted, not shown";

    WalkTo(farm->BuyTriggerTransform()->position());
    int mostInFlight = 0;
    // Steps one frame at a time because notes exist only while they fly, and keeps the peak. It
    // stops at the purchase or after 60 frames, two seconds.
    for (int frame = 0; frame < 60 && farm->CurrentLevel() == 0; ++frame) {
        Seconds(1.0f / 30.0f);
        mostInFlight =
            std::max(mostInFlight, static_cast<int>(into->gameObject().GetComponentsInChildren<Resource3D>().size()));
    }
    ASSERT_EQ(farm->CurrentLevel(), 1);
    EXPECT_GE(mostInFlight, 5) << "a stream of notes, not one";
    // Gives the last notes time to land.
    Seconds(1.0f);
    EXPECT_TRUE(into->gameObject().GetComponentsInChildren<Resource3D>().empty()) << "every note vanished on arrival";
}

TEST_F(Playing, TheHudListsHeldKindsUnderTheRoomTitleWithNothingOverlapping) {
    Canvas* canvas = host->scene().FindObjectOfType<Canvas>();
    ASSERT_TRUE(canvas);
    // A fixed portrait size, so positions and overlaps do not depend on the machine running the
    // test.
    canvas->screenSize = {540, 960};
    // Top to bottom, as a player reads them.
    auto shownKinds = [&] {
        std::vector<const Graphic*> pieces = HudPieces(*canvas);
        // Sorts by the upper edge, y plus height, with the larger first because y grows upwards.
        // The stable sort keeps pieces of equal height in the order they were found.
        std::stable_sort(pieces.begin(), pieces.end(), [](const Graphic* a, const Graphic* b) {
            return a->DrawRect().y + a->DrawRect().height > b->DrawRect().y + b->DrawRect().height;
        });
        std::vector<std::string> counts;
        for (const Graphic* g : pieces)
            for (const Text* t : g->gameObject().GetComponentsInChildren<Text>()) counts.push_back(t->text);
        return counts;
    };
    // Checks the layout as well as the texts, so every change of the held amounts below is also
    // tested for pieces leaving the screen or colliding.
    auto check = [&](const std::vector<std::string>& expected) {
        const std::vector<const Graphic*> pieces = HudPieces(*canvas);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Rect r = pieces[i]->DrawRect(), c = canvas->CanvasRect();
            EXPECT_TRUE(r.x >= c.x && r.y >= c.y && r.x + r.width <= c.x + c.width && r.y + r.height <= c.y + c.height)
                << pieces[i]->gameObject().Path() << " is on the screen";
            // Starting at i + 1 compares each pair once and no piece with itself.
            for (std::size_t k = i + 1; k < pieces.size(); ++k)
                EXPECT_FALSE(Overlap(r, pieces[k]->DrawRect()))
                    << pieces[i]->gameObject().Path() << " and " << pieces[k]->gameObject().Path();
        }
        EXPECT_EQ(shownKinds(), expected);
    };
    SCOPED_TRACE("a first start");
    check({"CRYPTO MINE", "100"});

    // The first farm lists Bitcoin at 0: not shown until some is held.
    Find("Room0/FarmBitcoin")->FreeUpgrade();
    Seconds(0.1f);
    // Two counters exist while one is shown, so the zero entry is hidden and not missing.
    ASSERT_EQ(player()->moneyModule.moneyDisplay->CounterCount(), 2);
    check({"CRYPTO MINE", "100"});
    for (int i = 0; i < 3; ++i) player()->AddResource(Kind(CurrencyType::Exchange), StackType::Main, nullptr);
    Seconds(1.0f);
    check({"CRYPTO MINE", "100", "3"});
    // One unit a call, 100 down to 0. No frame runs before the check, so the display has to follow
    // at once.
    for (int i = 0; i < 100; ++i) player()->moneyModule.SpendMoney(Kind(CurrencyType::Dollar));
    check({"CRYPTO MINE", "0", "3"});
    for (int i = 0; i < 3; ++i) player()->moneyModule.SpendMoney(Kind(CurrencyType::Exchange));
    // Dollars stay listed at 0, while the other kind disappears when its last unit is spent.
    check({"CRYPTO MINE", "0"});

    // The title follows the room the player stands in.
    player()->Data->lastChunkIndex = 1;
    Seconds(0.1f);
    check({"CRYPTO MINE 2", "0"});
}

TEST_F(Playing, TheCarriedPileShowsOneCountAndNoneUnderTheHeadBar) {
    MultiColumnJointStack* stack = player()->stackModule.Get();
    ASSERT_TRUE(stack);
    Farm* farm = dynamic_cast<Farm*>(Find("Room0/FarmBitcoin"));
    farm->FreeUpgrade();
    Seconds(0.1f);
    for (int i = 0; i < 4; ++i) player()->AddResource(Kind(CurrencyType::Exchange), StackType::Main, nullptr);
    Seconds(1.0f);
    // Two columns are filled but one label is expected, so this rules out a pass that comes from
    // the dollars not being on the stack.
    ASSERT_EQ(stack->GetFilledColumnsCount(), 2) << "dollars and coins";
    EXPECT_EQ(DrawnLabels(stack->gameObject()), (std::vector<std::string>{"4"}))
        << "the coins' count: they have a limit";

    // A full column's MAX is the one shown.
    while (player()->stackModule->HasPlaceForResource(Kind(CurrencyType::Exchange))) {
        // Adds until the stack refuses more, with a short wait after each unit, so the test does
        // not depend on the size of the limit.
        player()->AddResource(Kind(CurrencyType::Exchange), StackType::Main, nullptr);
        Seconds(0.05f);
    }
    Seconds(1.0f);
    EXPECT_EQ(DrawnLabels(stack->gameObject()), (std::vector<std::string>{"MAX"}));

    // Filling the head bar on the upgrade pad: the bar alone is over the player.
    WalkTo(farm->upgradeTrigger->transform().position());
    // Long enough for the bar to appear and short enough that it is still filling; the assertion
    // on the bar guards both.
    Seconds(0.8f);
    GameObject* bar = host->scene().Find("Player/HeadBar/Frame");
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->activeInHierarchy());
    EXPECT_TRUE(DrawnLabels(stack->gameObject()).empty());
}

TEST_F(Playing, PadsShowTheirPriceInDollars) {
    // The upgrade at the end of each round opens the next building, so every pad is inspected
    // while it is for sale.
    for (Building* b : host->game()->allBuildings) {
        SCOPED_TRACE(b->gameObject().Path());
        Seconds(0.1f);
        ASSERT_TRUE(b->IsOpen());
        const std::string price = std::to_string(b->CurrentPrice());
        const std::vector<std::string> labels = DrawnLabels(b->gameObject());
        // Looks for whole labels: at a price of 50, "$50" must be among them and a plain "50" must
        // not.
        EXPECT_NE(std::find(labels.begin(), labels.end(), "$" + price), labels.end());
        EXPECT_EQ(std::find(labels.begin(), labels.end(), price), labels.end()) << "no bare number";
        b->FreeUpgrade();
    }
}

// A pad is a bordered square on the floor; outside the buildings nothing else may look like one.
TEST_F(Playing, NoFloorDecorationLooksLikeAPad) {
    // A thin box on the floor seen from above: world x and z become the x and y of both vectors.
    struct Flat {
        glm::vec2 centre, size;
        std::string path;
    };
    for (Chunk* room : host->game()->chunks) {
        std::vector<Flat> flats;
        for (MeshRenderer* r : room->gameObject().GetComponentsInChildren<MeshRenderer>()) {
            // Parts of buildings are left out because real pads belong to them.
            if (r->gameObject().GetComponentInParent<Building>() || !r->sharedMesh ||
                r->sharedMesh->kind != MeshKind::Box)
                continue;
            // The scale is taken as the size of the box.
            const glm::vec3 p = r->transform().position(), s = r->transform().lossyScale();
            if (p.y > 0.1f || s.y > 0.05f) continue;
            flats.push_back({{p.x, p.z}, {s.x, s.z}, r->gameObject().Path()});
        }
        // Every ordered pair is tried, a box with itself included; that pair drops out because the
        // inner one must be strictly smaller.
        for (const Flat& outer : flats)
            for (const Flat& inner : flats) {
                // A 2.0 square with a 1.8 square at its centre fails the test. With a 4.0 square
                // around it the pair passes, since the outer one is larger than any pad considered
                // here.
                const bool padSized =
                    outer.size.x <= 3.2f && outer.size.y <= 3.2f && inner.size.x >= 0.8f && inner.size.y >= 0.8f;
                const bool bordered = glm::length(outer.centre - inner.centre) < 0.05f && inner.size.x < outer.size.x &&
                                      inner.size.y < outer.size.y;
                EXPECT_FALSE(padSized && bordered) << inner.path << " inside " << outer.path;
            }
    }
}

}  // namespace
