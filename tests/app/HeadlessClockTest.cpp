/*
 * Checks the clock that a headless run can be pinned to, at two levels. The first tests work in
 * this process: text is parsed into a start moment, and a live HeadlessClock makes DateTime::Now
 * return that start plus the time played. The ClockRun tests start the built game with --clock and
 * read what it leaves behind, such as the refusal text, the stamp in the save and the clock in the
 * dump.
 */
#include <gtest/gtest.h>
#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <nlohmann/json.hpp>
#include "app/HeadlessClock.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int code;
    std::string out;
};

// The variables in front of the command hold for the child alone, and the dummy audio driver
// spares it a sound device. args passes through a shell, which is why the callers put paths in
// single quotes.
RunResult RunGame(const std::string& args) {
    const std::string cmd =
        "COINSTACK_QUIET=1 SDL_AUDIODRIVER=dummy " + std::string(COINSTACK_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The output has been read to its end by now, so the child cannot hang on a full pipe while
    // pclose waits for it. The result is a wait status, from which the exit code is taken below.
    const int status = pclose(p);
    return {WEXITSTATUS(status), out};
}

class ClockRun : public testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run at the same time in separate
        // processes out of each other's folder.
        dir = fs::temp_directory_path() / ("coinstack-clock-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace

TEST(HeadlessClock, TakesOnlyRealMomentsInItsOneForm) {
    // why is looked for as a part of the reason, so a row may give just the end of the message.
    // The leap-year rows cover each branch of the rule: 2024 divides by 4, 2000 divides by 400,
    // 1900 divides by 100 but not by 400, and 2026 does not divide by 4.
    const struct {
        const char* text;
        const char* iso;  // null: refused, with this reason
        const char* why;
    } cases[] = {
        {"2026-03-04T12:00:00", "2026-03-04T12:00:00.0000000", nullptr},
        {"2024-02-29T23:59:59", "2024-02-29T23:59:59.0000000", nullptr},
        {"2000-02-29T00:00:00", "2000-02-29T00:00:00.0000000", nullptr},
        {"0001-01-01T00:00:00", "0001-01-01T00:00:00.0000000", nullptr},
        {"9999-12-31T23:59:59", "9999-12-31T23:59:59.0000000", nullptr},
        {"", nullptr, "'' is not a date and time in the form YYYY-MM-DDTHH:MM:SS"},
        {"2026-3-4T12:00:00", nullptr, "in the form YYYY-MM-DDTHH:MM:SS"},
        {"2026-03-04 12:00:00", nullptr, "in the form YYYY-MM-DDTHH:MM:SS"},
        {"2026-03-04T12:00", nullptr, "in the form YYYY-MM-DDTHH:MM:SS"},
        {"2026-03-04T12:00:00Z", nullptr, "in the form YYYY-MM-DDTHH:MM:SS"},
        {"2026-03-04T12:00:00.5", nullptr, "in the form YYYY-MM-DDTHH:MM:SS"},
        {"+026-03-04T12:00:00", nullptr, "in the form YYYY-MM-DDTHH:MM:SS"},
        {"2026-02-29T12:00:00", nullptr,
         "'2026-02-29T12:00:00' is not a real date and time: day 29 is not in 2026-02, which has 28 days"},
        {"1900-02-29T12:00:00", nullptr, "day 29 is not in 1900-02, which has 28 days"},
        {"2026-04-31T12:00:00", nullptr, "day 31 is not in 2026-04, which has 30 days"},
        {"2026-01-00T12:00:00", nullptr, "day 0 is not in 2026-01"},
        {"2026-00-10T12:00:00", nullptr, "month 0 is not from 1 to 12"},
        {"2026-13-10T12:00:00", nullptr, "month 13 is not from 1 to 12"},
        {"0000-01-01T00:00:00", nullptr, "year 0 is not from 1 to 9999"},
        {"2026-03-04T24:00:00", nullptr, "hour 24 is not from 0 to 23"},
        {"2026-03-04T12:60:00", nullptr, "minute 60 is not from 0 to 59"},
        {"2026-03-04T12:00:60", nullptr, "second 60 is not from 0 to 59"},
    };
    for (const auto& c : cases) {
        // Fresh for each row, so a reason left by an earlier row cannot satisfy this one.
        std::string why;
        const auto at = HeadlessClock::Parse(c.text, why);
        if (c.iso) {
            // An ASSERT, as the next lines dereference the optional.
            ASSERT_TRUE(at.has_value()) << c.text << ": " << why;
            EXPECT_EQ(at->ToIsoString(), c.iso);
            // The accepted form has no zone, and a trailing Z is refused, so the moment counts as
            // local time.
            EXPECT_EQ(at->kind, DateTimeKind::Local) << c.text;
        } else {
            EXPECT_FALSE(at.has_value()) << c.text;
            EXPECT_NE(why.find(c.why), std::string::npos) << c.text << ": " << why;
        }
    }
}

TEST(HeadlessClock, TheGameReadsTheStartPlusTheTimePlayedWhileItLives) {
    std::string why;
    // Dereferenced without a check because this same text is an accepted row in the table above.
    const DateTime start = *HeadlessClock::Parse("2026-03-04T12:00:00", why);
    double played = 0;
    {
        // The function captures played by reference, so changing the variable moves the clock. The
        // braces end the clock's life, after which Now must read the system clock again.
        const HeadlessClock clock(start, [&played] { return played; });
        EXPECT_EQ(DateTime::Now(), start);
        played = 90.5;
        // 90.5 seconds are 1 minute and 30.5 seconds, which takes 12:00:00 to 12:01:30.5.
        EXPECT_EQ(DateTime::Now().ToIsoString(), "2026-03-04T12:01:30.5000000");
    }
    // Back on the system clock, which is nowhere near 2026-03-04 12:01.
    EXPECT_NE(DateTime::Now().ToIsoString().substr(0, 16), "2026-03-04T12:01");
    const TimeSpan off = DateTime::Now() - DateTime::SystemNow();
    // The two readings are taken one after the other and so differ a little; a minute leaves ample
    // room.
    EXPECT_LT(std::abs(off.TotalSeconds()), 60.0);
}

TEST_F(ClockRun, CommandLineRefusesBadClocksWithTheReason) {
    // The last row has a well-formed clock and is refused only because the run is not headless.
    const struct {
        const char* args;
        const char* needle;
    } cases[] = {
        {"--headless --frames 1 --clock 2026-03-04",
         "--clock: '2026-03-04' is not a date and time in the form YYYY-MM-DDTHH:MM:SS"},
        {"--headless --frames 1 --clock 2026-02-30T10:00:00",
         "--clock: '2026-02-30T10:00:00' is not a real date and time: day 30"},
        {"--frames 1 --clock 2026-03-04T12:00:00", "--clock needs --headless"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunGame(std::string(c.args) + " --data-dir '" + dir.string() + "'");
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.needle), std::string::npos) << c.args << "\n" << r.out;
    }
    // Nothing was played: no save was made.
    EXPECT_FALSE(fs::exists(dir / "GameData.dat"));
}

// The save is stamped on the pinned clock moved on by the frames played: 30 frames, 1 s.
TEST_F(ClockRun, SavesOfAHeadlessRunAreStampedOnThePinnedClock) {
    const RunResult run =
        RunGame("--headless --frames 30 --clock 2026-03-04T12:00:00 --data-dir '" + dir.string() + "'");
    ASSERT_EQ(run.code, 0) << run.out;
    // The game's own inspect tool turns the save into JSON, so this test needs no knowledge of the
    // file format.
    const RunResult inspect = RunGame("save inspect '" + (dir / "GameData.dat").string() + "'");
    // Stops before the parse, which would throw on an error message and hide the real cause.
    ASSERT_EQ(inspect.code, 0) << inspect.out;
    const nlohmann::json save = nlohmann::json::parse(inspect.out);
    EXPECT_EQ(save["lastGameDate"]["iso"], "2026-03-04T12:00:01.0000000");
    EXPECT_EQ(save["lastGameDate"]["kind"], "Local");
}

// A script's clock moves on with the frames it plays and the time it spends paused.
TEST_F(ClockRun, AScriptsClockCountsPlayAndPause) {
    const fs::path script = dir / "clock.script";
    std::ofstream(script) << "# scene: test\nwait 2\npause\nwait 3\nresume\n";
    const fs::path dump = dir / "dump.json";
    const RunResult r = RunGame("--headless --script '" + script.string() + "' --dump '" + dump.string() +
                                "' --clock 2026-12-31T23:59:58 --data-dir '" + dir.string() + "'");
    ASSERT_EQ(r.code, 0) << r.out;
    std::ifstream in(dump);
    const nlohmann::json j = nlohmann::json::parse(in);
    // 23:59:58 plus 2 seconds of play and 3 of pause is 00:00:03 on the next day, here also the
    // next year. The first 21 characters end after one fraction digit, so a drift of less than a
    // tenth of a second upwards is let through.
    EXPECT_EQ(j["run"]["clock"].get<std::string>().substr(0, 21), "2027-01-01T00:00:03.0") << j["run"];
}
