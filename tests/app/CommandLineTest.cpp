#include <gtest/gtest.h>
#include <cstdio>
#include <string>

namespace {
struct RunResult {
    int code;
    std::string out;
};
RunResult RunGame(const std::string& args) {
    const std::string cmd = std::string(COINSTACK_BINARY) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    return {WEXITSTATUS(status), out};
}
}  // namespace

TEST(CommandLine, HelpVersionHeadlessAndBadOption) {
    const struct {
        const char* args;
        int code;
        const char* needle;
    } cases[] = {
        {"--help", 0, "--headless"},
        {"--version", 0, "coinstack "},
        {"--headless --frames 5", 0, ""},
        {"--no-such-option", 2, "no-such-option"},
        {"--headless --frames -3", 2, "frames"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunGame(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.needle), std::string::npos) << c.args << "\n" << r.out;
    }
}
