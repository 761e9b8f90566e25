// Analytics: the game's events with their numbered parameters, the file they land in, and the
// uploader's queue against a collecting server that is up, down, slow or failing.
#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <nlohmann/json.hpp>
#include "EventsServer.h"
#include "persistence/DateTime.h"
#include "services/AnalyticsEvents.h"
#include "services/AnalyticsService.h"
#include "services/AnalyticsUploader.h"
#include "services/ServicesConfig.h"
#include "services/Umbrella.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Blank lines are left out, and a file that cannot be opened gives an empty list, so callers that
// need the file to exist must check for that.
std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// Polls (the uploader works on its own thread) until the condition holds or the limit passes.
bool Eventually(const std::function<bool()>& condition, double seconds = 10.0) {
    // Measured on the steady clock, so a change of the system time neither shortens nor stretches
    // the wait.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the limit, for a condition that came true during the final sleep.
    return condition();
}

class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Umbrella::Reset();
        // A fixed clock makes the time stamps predictable, so whole JSON lines can be compared as
        // text.
        DateTime::SetNowProvider([] { return DateTime::FromParts(2026, 3, 4, 12, 0, 0, 0, DateTimeKind::Local); });
        // Process id and test name together keep tests that run in parallel out of each other's
        // folder.
        folder = fs::temp_directory_path() / ("coinstack_analytics_" + std::to_string(::getpid()) + "_" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // Goes before the folder is removed, since the services may have been given an event file
        // and an uploader queue inside it.
        Umbrella::Reset();
        DateTime::SetNowProvider(nullptr);
        fs::remove_all(folder);
    }
    AnalyticsUploader::Options Options(const std::string& url) {
        AnalyticsUploader::Options o;
        o.url = url;
        o.queueFile = folder / "queue.jsonl";
        // Waits of 0.05, 0.1, 0.2 and then at most 0.4 s let several retries happen within a
        // second. The timeout of 0.3 s is well below the 1.5 s delay used for the slow server.
        o.firstRetrySeconds = 0.05;
        o.maxRetrySeconds = 0.4;
        o.timeoutSeconds = 0.3;
        return o;
    }
    // The smallest event that can still be told apart: its number is the integer parameter "0",
    // which Numbers reads back from the received copies.
    static std::string Event(int n) { return json{{"name", "e"}, {"ints", {{"0", n}}}}.dump(); }
    // The uploader wraps what was enqueued under "event" next to an id, hence the extra step in
    // the path. Order and repeats are kept, so losses, swaps and doubles all show up in the
    // result.
    static std::vector<int> Numbers(const std::vector<json>& events) {
        std::vector<int> out;
        for (const json& e : events) out.push_back(e["event"]["ints"]["0"].get<int>());
        return out;
    }
    fs::path folder;
};

TEST_F(AnalyticsFixture, EachEventCarriesItsNumberedParameters) {
    AnalyticsEvents& events = AnalyticsEvents::Instance();
    // Parameters are numbered separately for each kind of value. The exchange of "bitcoin", 12,
    // 120, "room_1" becomes strings 0 and 1 and ints 0 and 1, so a parameter added in the middle
    // of one kind would renumber those after it.
    events.UpgradeEvent("farm_bitcoin", "generator", "power", "room_0", 80, 2);
    events.CosmeticChoseEvent(true);
    events.CashExchangeEvent("bitcoin", 12, 120, "room_1");
    events.WatchRVEvent("bank_money", false, "room_0");
    events.CatchThiefEvent(30, 250, true);
    const char* expected[] = {
        R"({"time":"2026-03-04T12:00:00.0000000","name":"upgrades","strings":{"0":"farm_bitcoin","1":"generator","2":"power","3":"room_0"},"ints":{"0":80,"1":2},"bools":{}})",
        R"({"time":"2026-03-04T12:00:00.0000000","name":"cosmetic_choice","strings":{},"ints":{},"bools":{"0":true}})",
        R"({"time":"2026-03-04T12:00:00.0000000","name":"cash_exchange","strings":{"0":"bitcoin","1":"room_1"},"ints":{"0":12,"1":120},"bools":{}})",
        R"({"time":"2026-03-04T12:00:00.0000000","name":"rv_offered","strings":{"0":"bank_money","1":"room_0"},"ints":{},"bools":{"0":false}})",
        R"({"time":"2026-03-04T12:00:00.0000000","name":"rv_offered","strings":{},"ints":{"0":30,"1":250},"bools":{"0":true}})",
    };
    const auto& recent = Umbrella::Analytics().Recent();
    // Has to stop the test on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(recent.size(), std::size(expected));
    for (std::size_t i = 0; i < recent.size(); ++i)
        EXPECT_EQ(AnalyticsService::ToJsonLine(recent[i]), expected[i]) << i;
}

TEST_F(AnalyticsFixture, EventsLandInTheFileOneLineEachAndTheFileIsRotatedWhenFull) {
    AnalyticsService& analytics = Umbrella::Analytics();
    // A line of these events takes a little over 120 bytes, so three fit within 400 and twenty
    // events rotate the file several times.
    analytics.SetOutputFolder(folder, 400);
    for (int i = 0; i < 20; ++i) AnalyticsEvents::Instance().WatchRVEvent("r" + std::to_string(i), true, "room_0");
    const fs::path file = folder / AnalyticsService::kFileName;
    fs::path older = file;
    // Appends to the whole file name without a separator, so the extension stays and ".1" follows
    // it.
    older += ".1";
    ASSERT_TRUE(fs::exists(older));
    EXPECT_LE(fs::file_size(file), 400u);
    EXPECT_LE(fs::file_size(older), 400u);
    const std::vector<std::string> last = Lines(file);
    ASSERT_FALSE(last.empty());
    // The newest event is in the current file, not in the rotated one.
    EXPECT_EQ(json::parse(last.back())["strings"]["0"], "r19");
    for (const std::string& line : Lines(older)) EXPECT_TRUE(json::accept(line)) << line;
    // Counts every event sent, including those whose lines have been rotated away.
    EXPECT_EQ(analytics.SentCount(), 20);
    EXPECT_LE(analytics.Recent().size(), AnalyticsService::kRecentCapacity);
}

TEST_F(AnalyticsFixture, TheUploaderSendsInBatchesAndEmptiesItsQueue) {
    EventsServer server;
    AnalyticsUploader::Options o = Options(server.Url());
    // Thirty events in batches of at most 8 need four requests or more.
    o.batchSize = 8;
    {
        // Lives in its own block so that it is gone before the server's record and the queue file
        // are examined.
        AnalyticsUploader uploader(o);
        for (int i = 0; i < 30; ++i) uploader.Enqueue(Event(i));
        ASSERT_TRUE(Eventually([&] { return uploader.GetStatus().queued == 0; }));
        EXPECT_EQ(uploader.GetStatus().sent, 30);
    }
    std::vector<int> expected(30);
    for (int i = 0; i < 30; ++i) expected[static_cast<std::size_t>(i)] = i;
    // Equal lists mean that nothing was lost, doubled or reordered across the batches.
    EXPECT_EQ(Numbers(server.Events()), expected);
    for (std::size_t n : server.BatchSizes()) EXPECT_LE(n, 8u);
    // A set drops repeats, so 30 entries prove that each event got an id of its own.
    std::set<std::string> ids;
    for (const json& e : server.Events()) ids.insert(e["id"].get<std::string>());
    EXPECT_EQ(ids.size(), 30u);
    EXPECT_FALSE(fs::exists(o.queueFile)) << "nothing left to send";
}

TEST_F(AnalyticsFixture, WithTheServerDownTheEventsWaitOnDiskBoundedAndLeaveOnTheNextRun) {
    std::string url;
    {
        // Started only to obtain a port that was free a moment ago; its end leaves an address that
        // refuses connections.
        EventsServer gone;
        url = gone.Url();
    }  // nobody listens on that port any more
    AnalyticsUploader::Options o = Options(url);
    o.maxQueued = 10;
    {
        AnalyticsUploader uploader(o);
        for (int i = 0; i < 25; ++i) uploader.Enqueue(Event(i));
        // Two failures show that the uploader tried, kept its events and tried again, so the
        // numbers below are taken after a retry.
        ASSERT_TRUE(Eventually([&] { return uploader.GetStatus().failures >= 2; }));
        const AnalyticsUploader::Status s = uploader.GetStatus();
        EXPECT_EQ(s.queued, 10u);
        // 25 events into 10 places: the oldest fifteen, 0 to 14, give way to newer ones.
        EXPECT_EQ(s.dropped, 15);
        EXPECT_FALSE(s.lastError.empty());
    }
    // The file may hold more lines than the queue has events, but no more than twice the limit, 20
    // here.
    EXPECT_LE(Lines(o.queueFile).size(), 2 * o.maxQueued) << "the file is bounded too";

    EventsServer server;
    o.url = server.Url();
    // Nothing is enqueued in this run, so whatever reaches the server was read back from the queue
    // file.
    AnalyticsUploader next(o);
    ASSERT_TRUE(Eventually([&] { return next.GetStatus().queued == 0; }));
    EXPECT_EQ(Numbers(server.Events()), (std::vector<int>{15, 16, 17, 18, 19, 20, 21, 22, 23, 24}))
        << "the newest ten, sent by the run after";
}

TEST_F(AnalyticsFixture, AFailingServerIsRetriedLaterAndLaterUntilItTakesThem) {
    EventsServer server;
    server.Answer(500);
    AnalyticsUploader uploader(Options(server.Url()));
    uploader.Enqueue(Event(7));
    // Four attempts give the three gaps measured below, and the assertion keeps the indices up to
    // 3 within the list.
    ASSERT_TRUE(Eventually([&] { return server.Attempts().size() >= 4; }));
    EXPECT_EQ(uploader.GetStatus().lastError, "HTTP status 500");
    const auto attempts = server.Attempts();
    // Each wait at least the last one's double (0.05, 0.1, 0.2 s): a slow machine only waits longer.
    for (std::size_t i = 1; i < 4; ++i) {
        const double gap = std::chrono::duration<double>(attempts[i] - attempts[i - 1]).count();
        // The lower limits are 0.045, 0.09 and 0.18 s: the doubled waits less a tenth for timing
        // differences between the two sides.
        EXPECT_GE(gap, 0.05 * static_cast<double>(1 << (i - 1)) * 0.9) << i;
    }
    EXPECT_EQ(uploader.GetStatus().queued, 1u) << "nothing is lost while it fails";
    server.Answer(200);
    ASSERT_TRUE(Eventually([&] { return uploader.GetStatus().queued == 0; }));
    EXPECT_EQ(Numbers(server.Events()), std::vector<int>{7});
    // A success clears the delay, so the next failure starts again from the shortest wait.
    EXPECT_EQ(uploader.GetStatus().retryDelaySeconds, 0.0);
}

TEST_F(AnalyticsFixture, ASlowServerTimesOutAndTheEventsAreSentOnceItAnswers) {
    EventsServer server;
    // The answer is held for 1.5 s, five times the uploader's timeout of 0.3 s.
    server.Answer(200, 1500);
    AnalyticsUploader uploader(Options(server.Url()));
    uploader.Enqueue(Event(1));
    uploader.Enqueue(Event(2));
    ASSERT_TRUE(Eventually([&] { return uploader.GetStatus().failures >= 1; }));
    EXPECT_EQ(uploader.GetStatus().lastError, "no answer in time (or the connection dropped)");
    // A timeout does not tell whether the events arrived, so both stay queued and will be sent
    // again.
    EXPECT_EQ(uploader.GetStatus().queued, 2u);
    // Affects new requests only; one already waiting keeps the delay it read on arrival.
    server.Answer(200, 0);
    ASSERT_TRUE(Eventually([&] { return uploader.GetStatus().queued == 0; }));
    // At least once: the slow answer may have arrived too, so look for both, not for a count.
    std::set<int> got;
    for (int n : Numbers(server.Events())) got.insert(n);
    EXPECT_EQ(got, (std::set<int>{1, 2}));
}

TEST_F(AnalyticsFixture, TheServicesConfigurationStartsTheUploaderFromTheDataFolder) {
    EventsServer server;
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(folder / "services.json") << json{{"analyticsUrl", server.Url()}}.dump();
    std::vector<std::string> warnings;
    const ServicesConfig config = ServicesConfig::Load(folder, warnings);
    EXPECT_TRUE(warnings.empty());
    // Sets up both outputs from the one folder: the local event file and the uploader with its
    // server address.
    config.Apply(folder);
    AnalyticsEvents::Instance().UpgradeEvent("bank", "exchanger", "speed", "room_0", 100, 1);
    // Checked with an assertion because the polling condition below uses the pointer without
    // looking.
    ASSERT_NE(Umbrella::Analytics().Uploader(), nullptr);
    ASSERT_TRUE(Eventually([] { return Umbrella::Analytics().Uploader()->GetStatus().sent == 1; }));
    EXPECT_EQ(server.Events().at(0)["event"]["name"], "upgrades");
    // Uploading does not replace the local file; the event is written there as well.
    EXPECT_EQ(Lines(folder / AnalyticsService::kFileName).size(), 1u);
}

}  // namespace
