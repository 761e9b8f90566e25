/*
 * Checks the strip of level icons and the animations of its marks. Init takes the current level's
 * index and the level count, builds the row and marks what is done. NextLevelAnimation then shows
 * the current level's success at once and moves on to the next level over about a second, so the
 * tests let that time pass before calling it again or reading the new index. LevelIcon does the
 * growing and flying of single marks.
 */
#include "ScreensFixture.h"
#include "platform/ui/Image.h"
#include "screens/LevelIcon.h"
#include "screens/LevelProgress.h"

namespace {

// Serves both for the two fixed icons and as the template for those between. Both marks start
// inactive, so an active one was switched on by the code under test.
GameObject* MakeIcon(Scene& scene, const std::string& name, Transform* parent) {
    GameObject* go = scene.CreateGameObject(name, parent);
    auto* icon = go->AddComponent<LevelIcon>();
    GameObject* current = scene.CreateGameObject("Current", &go->transform());
    GameObject* success = scene.CreateGameObject("Success", &go->transform());
    current->SetActive(false);
    success->SetActive(false);
    icon->currentImage = current;
    icon->successImage = success;
    icon->sizeCoef = 1.5f;
    return go;
}

class LevelProgressTest : public ScreensFixture {
protected:
    LevelProgressTest() {
        GameObject* holder = Make("Holder");
        GameObject* strip = Make("Strip", holder);
        icons = Make("Icons", strip);
        progress = strip->AddComponent<LevelProgress>();
        progress->progressbarModule.image = Make("Bar", strip)->AddComponent<Image>();
        progress->baseLevelIcons = icons;
        progress->levelIcon = MakeIcon(scene, "First", &icons->transform())->GetComponent<LevelIcon>();
        progress->bonusIcon = MakeIcon(scene, "Bonus", &icons->transform())->GetComponent<LevelIcon>();
        // Makes the icons between the first and the bonus one: a count of 5 needs three from here,
        // a count of 2 needs none.
        progress->levelIconTemplate = [](Scene& s, Transform* parent) { return MakeIcon(s, "Icon", parent); };
    }
    bool Success(int i) const { return progress->levelIcons[i]->successImage->activeSelf(); }
    bool Current(int i) const { return progress->levelIcons[i]->currentImage->activeSelf(); }

    GameObject* icons;
    LevelProgress* progress;
};

TEST_F(LevelProgressTest, InitBuildsTheStripAndMarksDoneAndCurrentLevels) {
    progress->Init(2, 5);
    ASSERT_EQ(progress->levelIcons.size(), 5u);
    EXPECT_EQ(progress->levelIcons.front(), progress->levelIcon);
    EXPECT_EQ(progress->levelIcons.back(), progress->bonusIcon);
    EXPECT_EQ(icons->transform().childCount(), 5);
    EXPECT_TRUE(Success(0));
    EXPECT_TRUE(Success(1));
    EXPECT_FALSE(Success(2));
    EXPECT_TRUE(Current(2));
    // The bar counts the gaps between icons, not the icons: level 2 of 5 gives 2 / (5 - 1) = 0.5.
    EXPECT_FLOAT_EQ(progress->progressbarModule.image->fillAmount, 0.5f);
    // The start place is the strip's parent, from which MoveAndEnable flies a mark in.
    EXPECT_EQ(progress->levelIcons[1]->startPosition(), scene.Find("Holder"));
    Frames(1);
    // The zero-length pop leaves the success marks at their own scale.
    EXPECT_EQ(progress->levelIcons[0]->successImage->transform().localScale(), glm::vec3(1));
}

TEST_F(LevelProgressTest, EachNextLevelAdvancesExactlyOnce) {
    progress->Init(0, 4);
    progress->NextLevelAnimation();
    EXPECT_TRUE(Success(0));
    Seconds(1.1f);
    EXPECT_EQ(progress->numLvlInGroup(), 1);
    EXPECT_TRUE(Current(1));
    progress->NextLevelAnimation();
    Seconds(1.1f);
    EXPECT_EQ(progress->numLvlInGroup(), 2);
    // Two steps along four icons: 2 / (4 - 1).
    EXPECT_NEAR(progress->progressbarModule.image->fillAmount, 2.0f / 3.0f, 1e-5f);
}

TEST_F(LevelProgressTest, TheLastLevelOnlyShowsItsSuccess) {
    // Index 3 is the last of four. There is no icon to move on to, so the index has to stay at 3.
    progress->Init(3, 4);
    progress->NextLevelAnimation();
    Seconds(1.1f);
    EXPECT_EQ(progress->numLvlInGroup(), 3);
    EXPECT_TRUE(Success(3));
}

TEST_F(LevelProgressTest, ChangeSizeEnableGrowsFromNothingInHalfTheTime) {
    progress->Init(0, 2);
    LevelIcon* icon = progress->levelIcons[0].Get();
    GameObject* mark = icon->successImage.Get();
    // A scale other than 1 shows that the mark returns to the size it had and not to a fixed one.
    mark->transform().SetLocalScale(glm::vec3(2));
    icon->ChangeSizeEnable(mark, 1.0f);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->transform().localScale(), glm::vec3(0));
    // Half of the 1.0 s passed in is 0.5 s, so the growth has just ended; at full length it would
    // be only about halfway.
    Seconds(0.55f);
    EXPECT_EQ(mark->transform().localScale(), glm::vec3(2));
}

TEST_F(LevelProgressTest, MoveAndEnableFliesInFromTheStartPlace) {
    progress->Init(0, 2);
    // Moved after Init, so the flight must read the start place when it begins. The icons move
    // along with their parent, which is why the end is checked in local coordinates.
    scene.Find("Holder")->transform().SetPosition({10, 0, 0});
    LevelIcon* icon = progress->levelIcons[1].Get();
    GameObject* mark = icon->currentImage.Get();
    mark->transform().SetLocalPosition({1, 2, 0});
    icon->MoveAndEnable(mark, 0.9f);
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_EQ(mark->transform().position(), glm::vec3(10, 0, 0));
    // The mark's own scale of 1 times the icon's sizeCoef of 1.5. It keeps that size when the
    // flight ends.
    EXPECT_EQ(mark->transform().localScale(), glm::vec3(1.5f));
    Seconds(1.0f);
    EXPECT_NEAR(glm::length(mark->transform().localPosition() - glm::vec3(1, 2, 0)), 0, 1e-4f);
    EXPECT_NEAR(mark->transform().localScale().x, 1.5f, 1e-4f);
}

}  // namespace
