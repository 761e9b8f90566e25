#include "app/CommandLine.h"
#include <CLI/CLI.hpp>
#include <cstdio>
#include <string>
#include <vector>
#include "app/SettingsTool.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {

int RunHeadlessFrames(int frames) {
    Scene scene;
    Scene::SetCurrent(&scene);
    for (int i = 0; i < frames; ++i) {
        scene.RunStart();
        scene.RunUpdate();
        scene.RunLateUpdate();
        scene.FlushDestroyed();
    }
    Scene::SetCurrent(nullptr);
    return 0;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
    // "coinstack settings ..." is a tool of its own with its own arguments.
    if (argc >= 2 && std::string(argv[1]) == "settings")
        return RunSettingsTool(std::vector<std::string>(argv + 2, argv + argc));
    CLI::App app{"Coinstack: a 3D idle-arcade crypto-mining game", "coinstack"};
    app.set_version_flag("--version", std::string("coinstack ") + COINSTACK_VERSION);
    bool headless = false;
    int frames = -1;
    app.add_flag("--headless", headless, "Run without a window (tests, scripts, benchmarks)");
    app.add_option("--frames", frames, "Run this many frames, then exit")->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "coinstack: %s\nRun 'coinstack --help' for the options.\n", e.what());
        return 2;
    }
    if (headless) return RunHeadlessFrames(frames < 0 ? 1 : frames);
    std::fprintf(stderr, "coinstack: the window is not available in this build yet; use --headless\n");
    return RunHeadlessFrames(frames < 0 ? 1 : frames);
}
