/*
 * Sends each log line to the file, the terminal, the registered captures and a bounded list of
 * recent lines. Write is the centre: it strips the rich-text tags for storage, and on a colour
 * terminal turns them into escape codes instead. ReadTag recognises the tags for both conversions.
 * All settings and sinks sit in one LogState behind a mutex that is not recursive, so code holding
 * it must not log.
 */
#include "platform/Log.h"
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <optional>
#include "platform/DataFolder.h"

namespace {
struct Rgb {
    int r, g, b;
};

struct NamedColour {
    const char* name;
    Rgb rgb;
};

// The colour names the rich-text tags accept.
constexpr NamedColour kColours[] = {
    {"aqua", {0, 255, 255}},    {"black", {0, 0, 0}},       {"blue", {0, 0, 255}},          {"brown", {165, 42, 42}},
    {"cyan", {0, 255, 255}},    {"darkblue", {0, 0, 160}},  {"fuchsia", {255, 0, 255}},     {"green", {0, 128, 0}},
    {"grey", {128, 128, 128}},  {"gray", {128, 128, 128}},  {"lightblue", {173, 216, 230}}, {"lime", {0, 255, 0}},
    {"magenta", {255, 0, 255}}, {"maroon", {128, 0, 0}},    {"navy", {0, 0, 128}},          {"olive", {128, 128, 0}},
    {"orange", {255, 165, 0}},  {"purple", {128, 0, 128}},  {"red", {255, 0, 0}},           {"silver", {192, 192, 192}},
    {"teal", {0, 128, 128}},    {"white", {255, 255, 255}}, {"yellow", {255, 255, 0}},
};

// Returns the digit's value, or -1 for a character that is not hexadecimal.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts a name or a # code, optionally in matching single or double quotes. The size test keeps
// a lone quote from counting as both ends.
std::optional<Rgb> ParseColour(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    if (!v.empty() && v.front() == '#') {
        std::string_view hex = v.substr(1);
        for (char c : hex)
            if (HexDigit(c) < 0) return std::nullopt;
        // Multiplying by 17 doubles the digit, as in CSS: #f80 gives 255, 136, 0. A fourth digit,
        // the alpha, must be valid hex but is otherwise ignored, as is the last pair of the
        // eight-digit form.
        if (hex.size() == 3 || hex.size() == 4)
            return Rgb{HexDigit(hex[0]) * 17, HexDigit(hex[1]) * 17, HexDigit(hex[2]) * 17};
        if (hex.size() == 6 || hex.size() == 8)
            return Rgb{HexDigit(hex[0]) * 16 + HexDigit(hex[1]), HexDigit(hex[2]) * 16 + HexDigit(hex[3]),
                       HexDigit(hex[4]) * 16 + HexDigit(hex[5])};
        return std::nullopt;
    }
    // Names match exactly and in lower case, so "Red" is not found and its tag stays in the text.
    for (const auto& c : kColours)
        if (v == c.name) return c.rgb;
    return std::nullopt;
}

enum class TagKind { None, ColourOpen, ColourClose, BoldOpen, BoldClose, ItalicOpen, ItalicClose, SizeOpen, SizeClose };

// A recognised tag has a length above zero that covers both brackets; with None the length is 0
// and the caller must advance by itself.
struct Tag {
    TagKind kind = TagKind::None;
    std::size_t length = 0;
    Rgb colour{0, 0, 0};
};

// Recognises a rich-text tag at the start of text; anything else is plain text.
Tag ReadTag(std::string_view text) {
    if (text.empty() || text[0] != '<') return {};
    const std::size_t close = text.find('>');
    if (close == std::string_view::npos) return {};
    // For "<b>" the bracket is found at 2, so body is the single character "b" and the length is
    // 3.
    const std::string_view body = text.substr(1, close - 1);
    Tag t;
    t.length = close + 1;
    if (body == "b") t.kind = TagKind::BoldOpen;
    else if (body == "/b") t.kind = TagKind::BoldClose;
    else if (body == "i") t.kind = TagKind::ItalicOpen;
    else if (body == "/i") t.kind = TagKind::ItalicClose;
    else if (body == "/color") t.kind = TagKind::ColourClose;
    else if (body == "/size") t.kind = TagKind::SizeClose;
    else if (body.starts_with("size=") && body.size() > 5) t.kind = TagKind::SizeOpen;
    else if (body.starts_with("color=")) {
        // A colour that cannot be parsed leaves the kind at None, so the whole tag is shown as
        // typed rather than silently lost.
        if (auto rgb = ParseColour(body.substr(6))) {
            t.kind = TagKind::ColourOpen;
            t.colour = *rgb;
        }
    }
    if (t.kind == TagKind::None) t.length = 0;
    return t;
}

// Everything the logger shares between threads. The captures are not owned: they add and remove
// themselves.
struct LogState {
    std::mutex mutex;
    std::deque<LogEntry> recent;
    std::vector<Log::Capture*> captures;
    std::ofstream file;
    std::filesystem::path filePath;
    bool quiet = false;
    bool verbose = false;
    Log::ColourMode colourMode = Log::ColourMode::Auto;

    // The environment is read once, when the state is first used; SetQuiet and SetVerbose override
    // it later.
    LogState() {
        quiet = EnvironmentFlag("COINSTACK_QUIET");
        verbose = EnvironmentFlag("COINSTACK_VERBOSE");
    }

    static bool EnvironmentFlag(const char* name) {
        const char* v = std::getenv(name);
        // Unset, empty and exactly "0" mean off. Any other text means on, even "false".
        return v && *v && std::strcmp(v, "0") != 0;
    }
};

LogState& State() {
    // A local static is built on first use, and in a thread-safe way, so logging works even from
    // the constructors of other global objects.
    static LogState s;
    return s;
}

// An explicit mode wins over the environment. In Auto, NO_COLOR switches colour off even when it
// is empty, then a dumb terminal does, and finally the stream must be a real terminal rather than
// a file or pipe.
bool UseColour(FILE* stream, Log::ColourMode mode) {
    if (mode == Log::ColourMode::Always) return true;
    if (mode == Log::ColourMode::Never) return false;
    if (std::getenv("NO_COLOR")) return false;
    const char* term = std::getenv("TERM");
    if (term && std::strcmp(term, "dumb") == 0) return false;
    return isatty(fileno(stream)) != 0;
}

const char* LevelWord(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        default: return "Info";
    }
}

// "2025-03-01 14:05:09.042": local wall-clock time, to the millisecond.
std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder leaves only the part below one second: 9042 milliseconds become 42, printed as
    // .042.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    std::snprintf(text + n, sizeof text - n, ".%03d", static_cast<int>(ms));
    return text;
}

// Drops one line from a full list: the oldest diagnostic, else the oldest line.
void DropOldest(std::deque<LogEntry>& recent) {
    const auto diagnostic = std::find_if(recent.begin(), recent.end(),
                                         [](const LogEntry& e) { return e.channel == LogChannel::Diagnostic; });
    // The list must not be empty, since begin() would then have nothing to erase. Diagnostics go
    // first so that a flood of them does not push out the notices.
    recent.erase(diagnostic != recent.end() ? diagnostic : recent.begin());
}
}  // namespace

// Removes recognised tags wherever they stand, paired or not, and keeps everything else, including
// a lone '<'.
std::string Log::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Tag t = ReadTag(text.substr(i));
        if (t.kind != TagKind::None) {
            i += t.length;
            continue;
        }
        out += text[i++];
    }
    return out;
}

std::string Log::ToAnsi(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 16);
    // Open colours form a stack, so closing an inner one brings back the outer. In
    // "<color=red>a<color=blue>b</color>c" the c is red again.
    std::vector<Rgb> colours;
    int bold = 0, italic = 0;
    bool styled = false;
    auto applyColour = [&] {
        // Code 39 restores the terminal's default text colour and leaves bold and italic alone.
        if (colours.empty()) out += "\x1b[39m";
        else {
            const Rgb c = colours.back();
            out += "\x1b[38;2;" + std::to_string(c.r) + ";" + std::to_string(c.g) + ";" + std::to_string(c.b) + "m";
        }
    };
    for (std::size_t i = 0; i < text.size();) {
        const Tag t = ReadTag(text.substr(i));
        switch (t.kind) {
            // The continue skips the advance by tag length at the end of the loop, as a plain
            // character has already moved i.
            case TagKind::None: out += text[i++]; continue;
            case TagKind::ColourOpen:
                colours.push_back(t.colour);
                applyColour();
                styled = true;
                break;
            case TagKind::ColourClose:
                if (!colours.empty()) colours.pop_back();
                applyColour();
                break;
            case TagKind::BoldOpen:
                // Only the outermost pair writes codes. For "<b><b>x</b></b>" the count goes 1, 2,
                // 1, 0, so bold starts once and ends at the last close.
                if (bold++ == 0) out += "\x1b[1m";
                styled = true;
                break;
            case TagKind::BoldClose:
                if (bold > 0 && --bold == 0) out += "\x1b[22m";
                break;
            case TagKind::ItalicOpen:
                if (italic++ == 0) out += "\x1b[3m";
                styled = true;
                break;
            case TagKind::ItalicClose:
                if (italic > 0 && --italic == 0) out += "\x1b[23m";
                break;
            case TagKind::SizeOpen:
            case TagKind::SizeClose: break;  // a terminal has one size
        }
        i += t.length;
    }
    // A full reset keeps tags that were left open from colouring the lines that follow.
    if (styled) out += "\x1b[0m";
    return out;
}

void Log::Write(LogLevel level, std::string_view message, LogChannel channel) {
    LogState& s = State();
    // Held to the end, so that lines from different threads do not mix and each sink receives them
    // in the same order.
    std::lock_guard lock(s.mutex);
    LogEntry entry{level, StripTags(message), channel};
    if (s.file.is_open()) {
        s.file << TimeStamp() << " [" << LevelWord(level) << "] " << entry.text << '\n';
        // Flushed after each line so that the last ones survive a crash. The file gets every line,
        // whatever the quiet and verbose settings.
        s.file.flush();
    }
    // One silencing capture is enough to mute the terminal for everyone while it lives.
    const bool silenced =
        std::any_of(s.captures.begin(), s.captures.end(), [](const Capture* c) { return c->_silence; });
    // Notices are shown unless muted; lines on the other channel need verbose as well.
    if (!s.quiet && !silenced && (channel == LogChannel::Notice || s.verbose)) {
        FILE* stream = level == LogLevel::Info ? stdout : stderr;
        // Asked for the chosen stream each time, since stdout may go to a file while stderr is
        // still a terminal.
        if (UseColour(stream, s.colourMode)) {
            const char* prefix = level == LogLevel::Warning ? "\x1b[33mWarning:\x1b[0m "
                                 : level == LogLevel::Error ? "\x1b[31mError:\x1b[0m "
                                                            : "";
            std::fprintf(stream, "%s%s\n", prefix, ToAnsi(message).c_str());
        } else {
            const char* prefix = level == LogLevel::Warning ? "Warning: " : level == LogLevel::Error ? "Error: " : "";
            std::fprintf(stream, "%s%s\n", prefix, entry.text.c_str());
        }
        std::fflush(stream);
    }
    // The captures take copies first, because the next statement moves the entry away.
    for (Capture* c : s.captures) c->_lines.push_back(entry);
    s.recent.push_back(std::move(entry));
    while (s.recent.size() > kRecentCapacity) DropOldest(s.recent);
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(State().mutex);
    State().quiet = quiet;
}

bool Log::quiet() {
    std::lock_guard lock(State().mutex);
    return State().quiet;
}

void Log::SetVerbose(bool verbose) {
    std::lock_guard lock(State().mutex);
    State().verbose = verbose;
}

bool Log::verbose() {
    std::lock_guard lock(State().mutex);
    return State().verbose;
}

void Log::SetColourMode(ColourMode mode) {
    std::lock_guard lock(State().mutex);
    State().colourMode = mode;
}

bool Log::OpenFile(const std::filesystem::path& path) {
    LogState& s = State();
    // A unique_lock, unlike a lock_guard, can be released early, which the failure path needs.
    std::unique_lock lock(s.mutex);
    if (s.file.is_open()) s.file.close();
    s.filePath.clear();
    // With an error code these calls report failure without throwing. A folder that cannot be made
    // shows up as a failed open below.
    std::error_code ec;
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // The previous run's file is what a tester reads after a crash; one generation is kept.
    if (std::filesystem::exists(path, ec)) {
        std::filesystem::path previous = path;
        previous += ".1";
        std::filesystem::rename(path, previous, ec);
    }
    s.file.open(path, std::ios::out | std::ios::trunc);
    if (!s.file.is_open()) {
        // Write takes the same mutex, so logging the warning with the lock held would deadlock.
        lock.unlock();
        Notice(LogLevel::Warning, "Cannot open the log file " + path.string() + "; logging to the terminal only");
        return false;
    }
    // Set only after a successful open, so an empty path means that no file is in use.
    s.filePath = path;
    return true;
}

bool Log::OpenFileInDataFolder() { return OpenFile(DataFolder::Path() / "coinstack.log"); }

void Log::CloseFile() {
    std::lock_guard lock(State().mutex);
    State().file.close();
    State().filePath.clear();
}

std::filesystem::path Log::filePath() {
    std::lock_guard lock(State().mutex);
    return State().filePath;
}

std::vector<LogEntry> Log::Recent() {
    std::lock_guard lock(State().mutex);
    // Returns a copy, oldest first, that later writes do not change.
    return {State().recent.begin(), State().recent.end()};
}

void Log::ClearRecent() {
    std::lock_guard lock(State().mutex);
    State().recent.clear();
}

Log::Capture::Capture(bool silenceTerminal) : _silence(silenceTerminal) {
    std::lock_guard lock(State().mutex);
    // The logger keeps this object's address, so it must stay in place until its destructor takes
    // it off the list.
    State().captures.push_back(this);
}

Log::Capture::~Capture() {
    std::lock_guard lock(State().mutex);
    std::erase(State().captures, this);
}

std::vector<std::string> Log::Capture::texts() const {
    std::vector<std::string> out;
    out.reserve(_lines.size());
    for (const auto& l : _lines) out.push_back(l.text);
    return out;
}

bool Log::Capture::Contains(std::string_view text) const {
    // Compares whole lines, not parts of them: "saved" does not match "game saved". Stored lines
    // have no tags, so the text sought should have none either.
    return std::any_of(_lines.begin(), _lines.end(), [&](const LogEntry& e) { return e.text == text; });
}
