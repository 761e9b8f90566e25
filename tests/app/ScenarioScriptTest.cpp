/*
 * Feeds short script texts to ScenarioScript::Parse and checks either the commands it returns or,
 * for a refused line, the empty result and the message left in the error string. One long script
 * covers the valid forms, and a table of single bad lines pairs each with a fragment of the
 * message it must give. Load is called just for a path that cannot be opened, so the tests need no
 * script files on disk.
 */
#include <gtest/gtest.h>
#include "app/ScenarioScript.h"

namespace {

using K = ScenarioCommand::Kind;

TEST(ScenarioScript, ParsesEveryCommandAndSkipsCommentsAndBlanks) {
    const std::string text =
        "# a comment\n"
        "\n"
        "wait 1.5\n"
        "frames 10   # trailing comment\n"
        "joystick -1 0.5\r\n"
        "release\n"
        "walk-to Bank (1)\n"
        "walk-to \"Worker House\" 12\n"
        "tap Canvas/Upgrade Screen/Close\n"
        "key F12\n"
        "ad no-connection\n"
        "network offline\n"
        "pause\n"
        "resume\n"
        "dump out/state.json\n"
        "quit\n";
    std::string error;
    auto s = ScenarioScript::Parse(text, "t.script", &error);
    ASSERT_TRUE(s) << error;
    ASSERT_EQ(s->commands.size(), 14u);
    const auto& c = s->commands;
    EXPECT_EQ(c[0].kind, K::Wait);
    EXPECT_FLOAT_EQ(c[0].seconds, 1.5f);
    EXPECT_EQ(c[0].line, 3);
    EXPECT_EQ(c[1].frames, 10);
    // This line ends in CR LF, so the check also shows that the carriage return does not spoil the
    // second number.
    EXPECT_EQ(c[2].direction, glm::vec2(-1, 0.5f));
    EXPECT_EQ(c[3].kind, K::Release);
    // Without quotes the rest of the line is the name, spaces and brackets included, and the
    // default timeout applies. Quotes mark where the name ends, so the 12 after "Worker House" is
    // read as the timeout.
    EXPECT_EQ(c[4].target, "Bank (1)");
    EXPECT_FLOAT_EQ(c[4].seconds, ScenarioScript::kDefaultWalkTimeout);
    EXPECT_EQ(c[5].target, "Worker House");
    EXPECT_FLOAT_EQ(c[5].seconds, 12);
    EXPECT_EQ(c[6].target, "Canvas/Upgrade Screen/Close");
    EXPECT_EQ(c[7].key, Key::F12);
    EXPECT_EQ(c[8].ad, ScenarioAdAnswer::NoConnection);
    EXPECT_EQ(c[9].kind, K::Network);
    EXPECT_FALSE(c[9].online);
    EXPECT_EQ(c[10].kind, K::Pause);
    EXPECT_EQ(c[11].kind, K::Resume);
    EXPECT_EQ(c[12].target, "out/state.json");
    EXPECT_EQ(c[13].kind, K::Quit);
    EXPECT_EQ(c[13].line, 16);
}

TEST(ScenarioScript, BadLinesAreReportedWithFileAndLine) {
    const struct {
        const char* line;
        const char* needle;
    } cases[] = {
        {"jump 3", "unknown command 'jump'"},
        {"wait", "usage: wait SECONDS"},
        {"wait soon", "'soon' is not a number"},
        {"wait -1", "'-1' is not a number"},
        {"wait nan", "'nan' is not a number"},
        {"frames 2.5", "'2.5' is not a whole number"},
        {"frames 3 4", "usage: frames N"},
        {"joystick 2 0", "from -1 to 1"},
        {"joystick 0", "usage: joystick X Y"},
        {"release now", "usage: release"},
        {"walk-to", "usage: walk-to"},
        {"walk-to \"Bank", "missing closing quote"},
        {"walk-to \"Bank\" -4", "not a positive number"},
        {"tap", "usage: tap"},
        {"touch", "usage: touch BUTTON-PATH"},
        {"key Hyper", "unknown key 'Hyper'"},
        {"ad maybe", "'maybe' is not one of finished, skipped, failed, no-connection"},
        {"network maybe", "'maybe' is not one of online, offline"},
        {"network", "usage: network online|offline"},
        {"pause 3", "usage: pause"},
        {"dump", "usage: dump FILE"},
        {"quit now", "usage: quit"},
        {"expect", "usage: expect PATH = VALUE"},
        {"expect run.frames", "usage: expect PATH = VALUE"},
        {"expect = 3", "usage: expect PATH = VALUE"},
        {"expect run frames = 3", "usage: expect PATH = VALUE"},
        {"expect run.frames =", "usage: expect PATH = VALUE"},
    };
    for (const auto& c : cases) {
        std::string error;
        // The bad line stands fourth, behind a comment, a valid command and a blank, hence the 4
        // in the expected prefix. The good lines around it show that one bad line fails the whole
        // script.
        const std::string text = std::string("# header\nwait 1\n\n") + c.line + "\nwait 2\n";
        EXPECT_FALSE(ScenarioScript::Parse(text, "dir/bad.script", &error)) << c.line;
        // Searching backwards from position 0 can match at index 0 only, so this is a starts-with
        // test.
        EXPECT_EQ(error.rfind("script dir/bad.script:4: ", 0), 0u) << c.line << " -> " << error;
        EXPECT_NE(error.find(c.needle), std::string::npos) << c.line << " -> " << error;
    }
}

TEST(ScenarioScript, MissingFileNamesTheFile) {
    std::string error;
    EXPECT_FALSE(ScenarioScript::Load("/nonexistent/x.script", &error));
    EXPECT_EQ(error, "script /nonexistent/x.script: cannot open the file");
}

TEST(ScenarioScript, AByteOrderMarkIsSkipped) {
    std::string error;
    // The hex escape \xBF ends at the w because w is not a hex digit; a command starting with a
    // letter from a to f would be read as part of the escape.
    auto s = ScenarioScript::Parse("\xEF\xBB\xBFwait 1\n", "t", &error);
    ASSERT_TRUE(s) << error;
    EXPECT_EQ(s->commands[0].kind, K::Wait);
}

TEST(ScenarioScript, HashInsideANameIsNotAComment) {
    std::string error;
    auto s = ScenarioScript::Parse("walk-to Room#2\n", "t", &error);
    ASSERT_TRUE(s) << error;
    // A hash after a space starts a comment, as in the frames line of the first test; here it
    // follows a letter and stays in the name.
    EXPECT_EQ(s->commands[0].target, "Room#2");
}

}  // namespace
