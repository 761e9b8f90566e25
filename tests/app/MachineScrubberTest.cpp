/*
 * Checks that machine-specific folders and texts are replaced by fixed names, first on single
 * strings through MachineScrubber and then on the whole JSON that ScenarioDump collects. The dump
 * keeps its scrubber and sections in shared static state, so its test clears them before and after
 * use.
 */
#include <gtest/gtest.h>
#include <string>
#include "app/MachineScrubber.h"
#include "app/ScenarioDump.h"

TEST(MachineScrubber, NamesFoldersWherePathsStartAndEnd) {
    // The folders lie inside one another and the shortest is added first, yet
    // "/home/ann/games/data" must become <data> and not "~/games/data": the longest match wins,
    // whatever the order of adding.
    MachineScrubber s;
    s.AddFolder("/home/ann", "~");
    s.AddFolder("/home/ann/games/data/", "<data>");  // a trailing slash names the same folder
    s.AddFolder("/home/ann/games", "<cwd>");
    s.AddFolder("relative/dir", "<no>");  // names no machine
    s.AddText("llvmpipe (LLVM 15, 256 bits)", "<renderer>");
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Finding data in /home/ann/games/data", "Finding data in <data>"},
        {"cannot write /home/ann/games/data/GameData.dat.tmp-1: full", "cannot write <data>/GameData.dat.tmp-1: full"},
        {"/home/ann/games/shot.png and /home/ann/.config", "<cwd>/shot.png and ~/.config"},
        {"'/home/ann/games/data'", "'<data>'"},
        {"/home/ann/games2/x", "~/games2/x"},  // another folder that only starts alike
        {"/home/annie/x", "/home/annie/x"},
        {"x/home/ann/games/data", "x/home/ann/games/data"},  // a relative path
        {"relative/dir/file", "relative/dir/file"},
        {"OpenGL renderer: llvmpipe (LLVM 15, 256 bits)", "OpenGL renderer: <renderer>"},
        {"", ""},
    };
    // The input is printed on failure because it tells the rows apart.
    for (const auto& c : cases) EXPECT_EQ(s.Apply(c.in), c.out) << c.in;
}

TEST(MachineScrubber, EveryTextOfTheDumpIsScrubbedKeysIncluded) {
    ScenarioDump::Clear();
    ScenarioDump::machine().AddFolder("/srv/build/data", "<data>");
    ScenarioDump::AddSection("log", [] {
        return nlohmann::json::array({{{"text", "Finding data in /srv/build/data"}}, {{"text", "plain"}}});
    });
    // Here the path is also an object key and a value one level down, so the scrubbing must reach
    // both. The numbers 12 and 3 have to come through unchanged.
    ScenarioDump::AddSection("files", [] {
        return nlohmann::json{{"/srv/build/data/GameData.dat", 12},
                              {"count", 3},
                              {"nested", {{"at", "/srv/build/data"}}}};
    });
    const nlohmann::json j = ScenarioDump::Collect();
    EXPECT_EQ(j["log"][0]["text"], "Finding data in <data>");
    EXPECT_EQ(j["log"][1]["text"], "plain");
    EXPECT_EQ(j["files"]["<data>/GameData.dat"], 12);
    EXPECT_EQ(j["files"]["count"], 3);
    EXPECT_EQ(j["files"]["nested"]["at"], "<data>");
    // A new run starts with no names.
    ScenarioDump::Clear();
    // The same path now stays as it is, which shows that Clear dropped the folder names along with
    // the sections.
    ScenarioDump::AddSection("log", [] { return nlohmann::json("/srv/build/data"); });
    EXPECT_EQ(ScenarioDump::Collect()["log"], "/srv/build/data");
    ScenarioDump::Clear();
}
