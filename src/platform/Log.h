// Where log lines go: the terminal (ANSI colours), the log file, the recent-lines list and test captures.
#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

// Who a line is for. Diagnostics are the game's running commentary (the texts its code writes
// as it goes): the log file keeps them, the terminal shows them only when verbose. Notices are
// what a player or tester should act on (a refused setting, an unusable folder, a failed save,
// where the settings came from): the terminal shows them too.
enum class LogChannel { Diagnostic, Notice };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;  // rich-text tags stripped
    LogChannel channel = LogChannel::Diagnostic;
    bool operator==(const LogEntry&) const = default;
};

class Log {
public:
    enum class ColourMode { Auto, Always, Never };

    // Writes one line (tags rendered for the terminal, stripped everywhere else).
    static void Write(LogLevel level, std::string_view message, LogChannel channel = LogChannel::Diagnostic);
    static void Notice(LogLevel level, std::string_view message) { Write(level, message, LogChannel::Notice); }

    // Terminal output on or off; COINSTACK_QUIET=1 in the environment starts quiet.
    static void SetQuiet(bool quiet);
    static bool quiet();
    // Diagnostics on the terminal too; COINSTACK_VERBOSE=1 in the environment starts verbose.
    static void SetVerbose(bool verbose);
    static bool verbose();
    static void SetColourMode(ColourMode mode);

    // Opens the log file afresh, keeping the one found there as "<name>.1" (the previous run's).
    // Each line starts with the wall-clock time. Returns false and keeps logging without a file
    // on failure.
    static bool OpenFile(const std::filesystem::path& path);
    // The log file in the data folder ("coinstack.log").
    static bool OpenFileInDataFolder();
    static void CloseFile();
    static std::filesystem::path filePath();

    // The latest lines, oldest first (what the headless dump reads). When full, the oldest
    // diagnostic goes first, so the notices of the start-up outlast a long run's commentary.
    static std::vector<LogEntry> Recent();
    static void ClearRecent();
    static constexpr std::size_t kRecentCapacity = 512;

    // "<color=red>a</color> <b>b</b>" -> "a b". Unknown tags are left as written.
    static std::string StripTags(std::string_view text);
    // The same with colours and bold as ANSI escape sequences.
    static std::string ToAnsi(std::string_view text);

    // Collects every line written while it lives (for tests); captures nest. By default
    // the terminal stays silent meanwhile (the file and the recent list still get them).
    class Capture {
    public:
        explicit Capture(bool silenceTerminal = true);
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;
        const std::vector<LogEntry>& lines() const { return _lines; }
        std::vector<std::string> texts() const;
        bool Contains(std::string_view text) const;
        void Clear() { _lines.clear(); }

    private:
        friend class Log;
        std::vector<LogEntry> _lines;
        bool _silence;
    };
};
