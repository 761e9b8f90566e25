// Where log lines go: the terminal (ANSI colours), the log file, the recent-lines list and test captures.
#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level = LogLevel::Info;
    std::string text;  // rich-text tags stripped
    bool operator==(const LogEntry&) const = default;
};

class Log {
public:
    enum class ColourMode { Auto, Always, Never };

    // Writes one line (tags rendered for the terminal, stripped everywhere else).
    static void Write(LogLevel level, std::string_view message);

    // Terminal output on or off; COINSTACK_QUIET=1 in the environment starts quiet.
    static void SetQuiet(bool quiet);
    static bool quiet();
    static void SetColourMode(ColourMode mode);

    // Opens (truncates) the log file; returns false and keeps logging without it on failure.
    static bool OpenFile(const std::filesystem::path& path);
    // The log file in the data folder ("coinstack.log").
    static bool OpenFileInDataFolder();
    static void CloseFile();
    static std::filesystem::path filePath();

    // The latest lines, oldest first (what the headless dump reads).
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
