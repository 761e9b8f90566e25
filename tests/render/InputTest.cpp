/*
 * Checks that key and mouse edges last until EndFrame while the held state carries over, and that
 * key names convert both ways. The input state is static and outlives a test, so each Input test
 * starts with Reset.
 */
#include <gtest/gtest.h>
#include "platform/input/Input.h"
#include "platform/input/Key.h"

TEST(Input, DownAndUpLastOneFrame) {
    Input::Reset();
    Input::SetKey(Key::J, true);
    EXPECT_TRUE(Input::GetKeyDown(Key::J));
    EXPECT_TRUE(Input::GetKey(Key::J));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::J));
    EXPECT_TRUE(Input::GetKey(Key::J));
    Input::SetKey(Key::J, false);
    EXPECT_TRUE(Input::GetKeyUp(Key::J));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::J));
    // None stands for no key, so setting it must leave nothing held.
    Input::SetKey(Key::None, true);
    EXPECT_FALSE(Input::GetKey(Key::None));
}

TEST(Input, InjectedPressComesUpTheNextFrame) {
    Input::Reset();
    Input::InjectKeyPress(Key::Keypad1);
    // The press is down in the current frame. The first EndFrame turns it into a release, seen as
    // an up edge, and the second clears that edge.
    EXPECT_TRUE(Input::GetKeyDown(Key::Keypad1));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKey(Key::Keypad1));
    EXPECT_TRUE(Input::GetKeyUp(Key::Keypad1));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::Keypad1));
}

TEST(Input, MouseButtons) {
    Input::Reset();
    Input::SetMouseButton(1, true);
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    // Asking about a button number that was not pressed, even 7, simply reads false.
    EXPECT_FALSE(Input::GetMouseButtonDown(7));
    Input::EndFrame();
    EXPECT_TRUE(Input::GetMouseButton(1));
}

TEST(Key, NamesRoundTripCaseInsensitively) {
    const std::pair<const char*, Key> cases[] = {
        {"J", Key::J}, {"space", Key::Space}, {"Keypad2", Key::Keypad2}, {"f12", Key::F12}, {"UpArrow", Key::UpArrow},
    };
    for (auto& [name, key] : cases) {
        EXPECT_EQ(KeyFromName(name), key) << name;
        // Compares keys and not text, since KeyName may spell a name in another case than the
        // table does.
        EXPECT_EQ(KeyFromName(KeyName(key)), key);
    }
    EXPECT_FALSE(KeyFromName("Hyper").has_value());
    EXPECT_FALSE(KeyFromName("").has_value());
}
