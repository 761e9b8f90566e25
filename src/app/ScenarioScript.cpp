/*
 * Turns script text into a list of commands, or into one message about the first bad line. Load
 * reads the file and passes its text to Parse, which cleans each line, splits off the first word
 * and has ParseLine build the command. ParseLine and its helpers throw a LineError with just the
 * reason, and Parse catches it and adds the file and line. Number formats, ranges and key names
 * are checked here, but whether a named object exists is found out only when the command is
 * played.
 */
#include "app/ScenarioScript.h"
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
    // The set includes '\r', so a script with Windows line endings parses the same. A line of
    // blanks alone gives an empty string.
    const auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return {};
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}

// A comment starts at '#' at the line's start or after a blank, so names like "Room#2" survive.
std::string StripComment(const std::string& s) {
    // "tap Room#2 # open it" becomes "tap Room#2 ", since the first '#' follows a letter and the
    // second a blank.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    return s;
}

std::vector<std::string> Words(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Plain decimal numbers only (no sign '+', no hexadecimal, nothing around them). strtof rather
// than from_chars: the browser build's C++ library has no floating-point from_chars.
std::optional<float> ParseFloat(const std::string& w) {
    // strtof would skip leading blanks and read hexadecimal, so both are refused first. An empty
    // word must go too: strtof would stop at its start, which is also its end, and it would pass
    // as 0.
    if (w.empty() || w[0] == '+' || w.find_first_of("xX \t\n\r\f\v") != std::string::npos) return std::nullopt;
    // strtof sets errno on a range error but does not reset it on success, so an old ERANGE would
    // look like a failure of this call.
    errno = 0;
    char* stop = nullptr;
    const float v = std::strtof(w.c_str(), &stop);
    // Refuses "1.5s" (stops before the end), "1e50" (too large for a float), and "inf" and "nan",
    // which strtof accepts as numbers.
    if (errno == ERANGE || stop != w.c_str() + w.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> ParseInt(const std::string& w) {
    long long v = 0;
    const char* end = w.data() + w.size();
    auto [p, ec] = std::from_chars(w.data(), end, v);
    // A leading '+', a trailing letter or a number too large for long long gives nothing. A minus
    // sign is accepted here, so the caller checks the range.
    if (ec != std::errc() || p != end) return std::nullopt;
    return v;
}

// Carries the reason alone, since ParseLine does not know the line number. It is thrown and caught
// within this source and does not reach callers of Parse.
struct LineError {
    std::string message;
};

// A name argument: either the rest of the line, or a double-quoted name followed by options.
std::string NameArgument(const std::string& rest, std::vector<std::string>& options) {
    // The line walk-to "Red Door" 20 gives the name Red Door and one option, 20. Without the
    // quotes the name is all of Red Door 20, so a time-out can be given only after a quoted name.
    if (!rest.empty() && rest.front() == '"') {
        const auto close = rest.find('"', 1);
        if (close == std::string::npos) throw LineError{"missing closing quote"};
        options = Words(rest.substr(close + 1));
        // An empty pair of quotes gives an empty name, which the callers refuse.
        return rest.substr(1, close - 1);
    }
    return rest;
}

ScenarioCommand ParseLine(const std::string& cmd, const std::string& rest) {
    using K = ScenarioCommand::Kind;
    ScenarioCommand c;
    // Used by the commands with a fixed number of words. Commands that take a name work from rest,
    // which keeps the blanks inside the name.
    const std::vector<std::string> args = Words(rest);
    // Has to be called before args is indexed, since it is what guarantees that the words are
    // there.
    auto expectArgs = [&](std::size_t n, const char* usage) {
        if (args.size() != n) throw LineError{std::string("usage: ") + usage};
    };

    if (cmd == "wait") {
        expectArgs(1, "wait SECONDS");
        auto s = ParseFloat(args[0]);
        if (!s || *s < 0) throw LineError{"wait: '" + args[0] + "' is not a number of seconds (0 or more)"};
        c.kind = K::Wait;
        c.seconds = *s;
    } else if (cmd == "frames") {
        expectArgs(1, "frames N");
        auto n = ParseInt(args[0]);
        if (!n || *n < 0) throw LineError{"frames: '" + args[0] + "' is not a whole number of frames (0 or more)"};
        c.kind = K::Frames;
        c.frames = *n;
    } else if (cmd == "joystick") {
        expectArgs(2, "joystick X Y");
        auto x = ParseFloat(args[0]);
        auto y = ParseFloat(args[1]);
        // Each axis is checked on its own, so "joystick 1 1" is accepted although that direction
        // is longer than 1.
        if (!x || !y || std::fabs(*x) > 1 || std::fabs(*y) > 1)
            throw LineError{"joystick: X and Y must be numbers from -1 to 1, got '" + args[0] + "' '" + args[1] + "'"};
        c.kind = K::Joystick;
        c.direction = {*x, *y};
    } else if (cmd == "release") {
        expectArgs(0, "release");
        c.kind = K::Release;
    } else if (cmd == "walk-to") {
        std::vector<std::string> options;
        c.target = NameArgument(rest, options);
        if (c.target.empty()) throw LineError{"usage: walk-to OBJECT-NAME  or  walk-to \"OBJECT NAME\" [TIMEOUT]"};
        c.kind = K::WalkTo;
        // The default stands unless an option replaces it below. Zero is refused there, while wait
        // accepts it.
        c.seconds = ScenarioScript::kDefaultWalkTimeout;
        if (options.size() > 1) throw LineError{"walk-to: too many words after the quoted name"};
        if (options.size() == 1) {
            auto t = ParseFloat(options[0]);
            if (!t || *t <= 0)
                throw LineError{"walk-to: time-out '" + options[0] + "' is not a positive number of seconds"};
            c.seconds = *t;
        }
    } else if (cmd == "tap") {
        std::vector<std::string> options;
        c.target = NameArgument(rest, options);
        if (c.target.empty() || !options.empty()) throw LineError{"usage: tap BUTTON-PATH"};
        c.kind = K::Tap;
    } else if (cmd == "touch") {
        std::vector<std::string> options;
        c.target = NameArgument(rest, options);
        if (c.target.empty() || !options.empty()) throw LineError{"usage: touch BUTTON-PATH"};
        c.kind = K::Touch;
    } else if (cmd == "key") {
        expectArgs(1, "key NAME");
        auto k = KeyFromName(args[0]);
        // Key::None stands for no key in a command, so a name that maps to it is treated as
        // unknown.
        if (!k || *k == Key::None) throw LineError{"key: unknown key '" + args[0] + "'"};
        c.kind = K::Key;
        c.key = *k;
    } else if (cmd == "ad") {
        expectArgs(1, "ad finished|skipped|failed|no-connection");
        auto a = ScenarioAdAnswerFromName(args[0]);
        if (!a) throw LineError{"ad: '" + args[0] + "' is not one of finished, skipped, failed, no-connection"};
        c.kind = K::Ad;
        c.ad = *a;
    } else if (cmd == "network") {
        expectArgs(1, "network online|offline");
        if (args[0] != "online" && args[0] != "offline")
            throw LineError{"network: '" + args[0] + "' is not one of online, offline"};
        c.kind = K::Network;
        c.online = args[0] == "online";
    } else if (cmd == "pause") {
        expectArgs(0, "pause");
        c.kind = K::Pause;
    } else if (cmd == "resume") {
        expectArgs(0, "resume");
        c.kind = K::Resume;
    } else if (cmd == "dump") {
        std::vector<std::string> options;
        c.target = NameArgument(rest, options);
        if (c.target.empty() || !options.empty()) throw LineError{"usage: dump FILE"};
        c.kind = K::Dump;
    } else if (cmd == "screenshot") {
        std::vector<std::string> options;
        c.target = NameArgument(rest, options);
        if (c.target.empty() || !options.empty()) throw LineError{"usage: screenshot FILE"};
        c.kind = K::Screenshot;
    } else if (cmd == "expect") {
        // Splits at the first '=', so the value may contain more of them: "expect a.b = x=y" looks
        // up a.b and expects x=y.
        const auto eq = rest.find('=');
        if (eq == std::string::npos) throw LineError{"usage: expect PATH = VALUE"};
        c.target = Trim(rest.substr(0, eq));
        c.expected = Trim(rest.substr(eq + 1));
        // The path must be a single word, but the value may contain blanks. An empty string is
        // expected by writing "" as the value, because a missing value is an error.
        if (c.target.empty() || c.target.find_first_of(" \t") != std::string::npos || c.expected.empty())
            throw LineError{"usage: expect PATH = VALUE"};
        c.kind = K::Expect;
    } else if (cmd == "quit") {
        expectArgs(0, "quit");
        c.kind = K::Quit;
    } else {
        throw LineError{"unknown command '" + cmd + "'"};
    }
    return c;
}

}  // namespace

std::optional<ScenarioScript> ScenarioScript::Parse(const std::string& text, const std::string& fileName,
                                                    std::string* error) {
    ScenarioScript script;
    script.fileName = fileName;
    std::istringstream in(text);
    int lineNo = 0;
    for (std::string raw; std::getline(in, raw);) {
        // Counted before blank and comment lines are skipped, so the numbers match those an editor
        // shows.
        ++lineNo;
        // Some editors start a file with a byte-order mark.
        if (lineNo == 1 && raw.rfind("\xEF\xBB\xBF", 0) == 0) raw.erase(0, 3);
        // The comment goes first, so that the blanks in front of it are trimmed along with the
        // line's end.
        const std::string line = Trim(StripComment(raw));
        if (line.empty()) continue;
        const auto space = line.find_first_of(" \t");
        // For a command without arguments, space is npos and substr takes the whole line.
        const std::string cmd = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
        try {
            ScenarioCommand c = ParseLine(cmd, rest);
            // Filled in here for the driver, which puts it in its own failure messages.
            c.line = lineNo;
            script.commands.push_back(std::move(c));
        } catch (const LineError& e) {
            // One bad line discards the commands parsed so far, so a caller gets a complete script
            // or none.
            if (error) *error = "script " + fileName + ":" + std::to_string(lineNo) + ": " + e.message;
            return std::nullopt;
        }
    }
    return script;
}

std::optional<ScenarioScript> ScenarioScript::Load(const std::string& path, std::string* error) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        if (error) *error = "script " + path + ": cannot open the file";
        return std::nullopt;
    }
    std::ostringstream text;
    text << f.rdbuf();
    // The path doubles as the file name in messages, both here and while the script is played.
    return Parse(text.str(), path, error);
}
