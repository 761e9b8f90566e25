/*
 * Turns a recorded game into a line-based text and back. The text has a version line, the starting
 * state up to "begin", and then one line per event in the order they happened. StartText and
 * EventLine write single pieces, so a text can be built up as the game runs, and Text joins them
 * for a whole log. Parse reads the same words back and stops at the first line it cannot accept,
 * so a caller gets a complete log or none. A word added on one side needs its match on the other.
 */
#include "app/ReplayLog.h"
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <fmt/format.h>
#include "app/HeadlessClock.h"

namespace {

// A character's position is its six-bit value; encoding indexes this table and decoding searches
// it, so its order is part of the file format.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The words are views into the line and stay valid only as long as the text behind it. Several
// blanks in a row count as one, but a tab is not a separator.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        const std::size_t from = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > from) out.push_back(line.substr(from, i - from));
    }
    return out;
}

// What follows the first word, without the blank after it.
std::string_view Rest(std::string_view line) {
    // Blanks further on are kept, which lets a button path or the settings contain them: "tap
    // Menu/Big Button" gives "Menu/Big Button".
    const auto blank = line.find(' ');
    return blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
}

// The whole word must be used up, so "1.5x" is refused, and so are infinities and NaN, which
// from_chars would accept. The decimal sign is a point whatever the locale.
bool ReadFloat(std::string_view w, float& out) {
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && end == w.data() + w.size() && std::isfinite(out);
}

bool ReadInt(std::string_view w, int& out) {
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && end == w.data() + w.size();
}

// Takes bare digits only: "0x1f" stops at the x and is refused. More than 32 bits is refused as
// out of range.
bool ReadHex(std::string_view w, std::uint32_t& out) {
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out, 16);
    return !w.empty() && ec == std::errc() && end == w.data() + w.size();
}

bool ReadState(std::string_view w, bool& out, std::string_view yes, std::string_view no) {
    if (w == yes) out = true;
    else if (w == no) out = false;
    else return false;
    return true;
}

// Nineteen characters of an ISO time reach to the whole second (YYYY-MM-DDThh:mm:ss), so fractions
// are cut off and not rounded.
std::string ClockText(const DateTime& t) { return t.ToIsoString().substr(0, 19); }

}  // namespace

std::string ReplayLog::EncodeBase64(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        // The cast to an unsigned byte matters: where char is signed, a byte of 0x80 or more would
        // otherwise spread ones over the higher bits.
        std::uint32_t n = static_cast<std::uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) n |= static_cast<std::uint8_t>(bytes[i + 2]);
        // Three bytes make four groups of six bits, with "=" for a group that has no byte behind
        // it. "Hi" is 0x48 0x69, giving 18, 6 and 36, so the result is "SGk=".
        out += kAlphabet[(n >> 18) & 63];
        out += kAlphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
    }
    return out;
}

// Strict on purpose of the caller's error message: a wrong length, a foreign character or a
// misplaced "=" gives nullopt, while an empty text is valid and gives an empty string.
std::optional<std::string> ReplayLog::DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t n = 0;
        int pad = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            std::uint32_t v = 0;
            if (c == '=') {
                // Padding only at the very end, at most two.
                if (i + 4 != text.size() || k < 2) return std::nullopt;
                ++pad;
            } else {
                // Once padding has begun nothing else may follow, so "SG=k" is refused.
                if (pad > 0) return std::nullopt;
                const auto at = kAlphabet.find(c);
                if (at == std::string_view::npos) return std::nullopt;
                v = static_cast<std::uint32_t>(at);
            }
            // Padding still shifts in six zero bits, which keeps the real bytes in their places.
            // "SGk=" becomes 0x486900, and with one pad only the first two bytes are written.
            n = (n << 6) | v;
        }
        out += static_cast<char>((n >> 16) & 0xFF);
        if (pad < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (pad < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

// Seed and services are left out when unset; the other lines are always written, among them the
// four that Parse insists on.
std::string ReplayLog::StartText(const ReplayStart& s) {
    std::string out = fmt::format("{} {}\n", kMagic, kVersion);
    if (s.seed) out += fmt::format("seed {}\n", *s.seed);
    out += fmt::format("clock {}\n", ClockText(s.clock));
    out += fmt::format("random {:08x} {:08x} {:08x} {:08x}\n", s.random[0], s.random[1], s.random[2], s.random[3]);
    out += s.online ? "network online\n" : "network offline\n";
    // Must hold no line break, because the reader would take what follows it as another start
    // line.
    out += "settings " + s.settings + "\n";
    if (s.services) out += "services " + EncodeBase64(*s.services) + "\n";
    out += s.save ? "save " + EncodeBase64(*s.save) + "\n" : std::string("save none\n");
    out += "begin\n";
    return out;
}

std::string ReplayLog::EventLine(const ReplayEvent& e) {
    using K = ReplayEvent::Kind;
    // Floats are written in their shortest form that reads back to the same bits.
    switch (e.kind) {
        case K::Frame:
            // The stick is written only while held. The count of numbers tells the two forms apart
            // when read, so a stick held at 0 0 stays different from one let go.
            return e.held ? fmt::format("f {} {} {}\n", e.delta, e.stick.x, e.stick.y) : fmt::format("f {}\n", e.delta);
        case K::PausedFrame: return fmt::format("p {}\n", e.delta);
        case K::Key: return fmt::format("key {} {}\n", KeyName(e.key), e.down ? "down" : "up");
        case K::Mouse: return fmt::format("mouse {} {}\n", e.button, e.down ? "down" : "up");
        // The path runs to the end of the line, so it may contain blanks but no line break.
        case K::Tap: return fmt::format("tap {}\n", e.path);
        case K::Pause: return "pause\n";
        case K::Resume: return "resume\n";
        case K::Focus: return e.focused ? "focus gained\n" : "focus lost\n";
        case K::Network: return e.online ? "network online\n" : "network offline\n";
        case K::Screen: return fmt::format("screen {} {}\n", e.width, e.height);
        case K::TimeScale: return fmt::format("time-scale {}\n", e.delta);
        case K::Quit: return "quit\n";
    }
    return {};
}

std::string ReplayLog::Text() const {
    std::string out = StartText(start);
    for (const ReplayEvent& e : events) out += EventLine(e);
    return out;
}

std::optional<ReplayLog> ReplayLog::Parse(std::string_view text, const std::string& fileName, std::string* error) {
    ReplayLog log;
    int number = 0;
    // Sees the line counter by reference, so each message names the line being read at that
    // moment. The error pointer may be null.
    auto fail = [&](const std::string& what) -> std::optional<ReplayLog> {
        if (error) *error = fmt::format("replay {}:{}: {}", fileName, number, what);
        return std::nullopt;
    };
    bool sawMagic = false, inEvents = false, sawClock = false, sawRandom = false, sawSettings = false, sawSave = false;
    std::size_t from = 0;
    while (from < text.size()) {
        auto eol = text.find('\n', from);
        // A last line without a line break is read like the others.
        if (eol == std::string_view::npos) eol = text.size();
        std::string_view line = text.substr(from, eol - from);
        from = eol + 1;
        ++number;
        // Accepts files saved with Windows line ends; a leftover "\r" would otherwise stick to the
        // last word.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Skipped lines have already been counted, so reported numbers match what an editor shows.
        // Comments may stand anywhere, even before the version line or after "quit".
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string_view> w = Words(line);
        if (w.empty()) continue;
        const std::string_view word = w[0];
        if (!sawMagic) {
            int version = 0;
            if (word != kMagic || w.size() != 2 || !ReadInt(w[1], version))
                return fail(fmt::format("this is not a replay: it must start with '{} {}'", kMagic, kVersion));
            // Only the exact version is played; an older one is refused as firmly as a newer one.
            if (version != kVersion)
                return fail(fmt::format("a replay of version {}; this build plays version {} only", version, kVersion));
            sawMagic = true;
            continue;
        }
        if (log.ended) return fail("nothing may follow 'quit'");
        if (!inEvents) {
            // Start lines may come in any order, and a repeated one replaces the earlier value.
            if (word == "seed") {
                int seed = 0;
                if (w.size() != 2 || !ReadInt(w[1], seed)) return fail("seed: give a whole number");
                log.start.seed = seed;
            } else if (word == "clock") {
                std::string why;
                // The reason stays empty when the word count is wrong, as the clock parser is not
                // called then; the general hint is used instead.
                const auto t = w.size() == 2 ? HeadlessClock::Parse(w[1], why) : std::nullopt;
                if (!t) return fail("clock: " + (why.empty() ? std::string("give one date and time") : why));
                log.start.clock = *t;
                sawClock = true;
            } else if (word == "random") {
                if (w.size() != 5) return fail("random: give four hexadecimal words");
                for (std::size_t i = 0; i < 4; ++i)
                    if (!ReadHex(w[i + 1], log.start.random[i]))
                        return fail(fmt::format("random: '{}' is not a hexadecimal word", w[i + 1]));
                sawRandom = true;
            } else if (word == "network") {
                if (w.size() != 2 || !ReadState(w[1], log.start.online, "online", "offline"))
                    return fail("network: give online or offline");
            } else if (word == "settings") {
                // Taken from the raw line, not from the split words, so blanks inside the JSON
                // survive. Only the opening brace is checked here; the document itself is not
                // parsed.
                log.start.settings = std::string(Rest(line));
                if (log.start.settings.empty() || log.start.settings[0] != '{')
                    return fail("settings: give the settings document as one line of JSON");
                sawSettings = true;
            } else if (word == "services" || word == "save") {
                if (w.size() != 2) return fail(fmt::format("{}: give the file's bytes in base64", word));
                std::optional<std::string> bytes;
                // "save none" leaves the bytes unset, which records that the game started without
                // a save.
                if (!(word == "save" && w[1] == "none")) {
                    bytes = DecodeBase64(w[1]);
                    if (!bytes) return fail(fmt::format("{}: the base64 text is damaged", word));
                }
                if (word == "save") {
                    log.start.save = bytes;
                    sawSave = true;
                } else {
                    log.start.services = bytes;
                }
            } else if (word == "begin") {
                // Names the first missing line in this order. Seed, network and services may be
                // absent and then keep the defaults of the start record.
                const char* missing = !sawClock      ? "clock"
                                      : !sawRandom   ? "random"
                                      : !sawSettings ? "settings"
                                      : !sawSave     ? "save"
                                                     : nullptr;
                if (missing) return fail(fmt::format("the start has no '{}' line", missing));
                inEvents = true;
            } else {
                return fail(fmt::format("unknown start line '{}'", word));
            }
            continue;
        }
        using K = ReplayEvent::Kind;
        ReplayEvent e;
        // Remembers where the event stood in the file, which the event itself could not tell
        // later.
        e.line = number;
        if (word == "f" || word == "p") {
            e.kind = word == "f" ? K::Frame : K::PausedFrame;
            // "f 0.016" and "f 0.016 0 1" are both whole; three words would be a stick with one
            // axis missing.
            const bool shaped = word == "f" ? (w.size() == 2 || w.size() == 4) : w.size() == 2;
            if (!shaped) return fail(word == "f" ? "f: give DT, or DT X Y" : "p: give DT");
            // A length of 0 is allowed, a negative one is not.
            if (!ReadFloat(w[1], e.delta) || e.delta < 0)
                return fail(fmt::format("{}: '{}' is not a frame length in seconds", word, w[1]));
            if (w.size() == 4) {
                e.held = true;
                // The small margin over 1 lets through values that rounding pushed slightly past
                // the edge. Each axis is checked alone, so 1 1 passes.
                if (!ReadFloat(w[2], e.stick.x) || !ReadFloat(w[3], e.stick.y) || std::fabs(e.stick.x) > 1.001f ||
                    std::fabs(e.stick.y) > 1.001f)
                    return fail("f: the joystick's X and Y are numbers from -1 to 1");
            }
        } else if (word == "key" || word == "mouse") {
            e.kind = word == "key" ? K::Key : K::Mouse;
            if (w.size() != 3 || !ReadState(w[2], e.down, "down", "up"))
                return fail(fmt::format("{}: give {} down|up", word, word == "key" ? "NAME" : "BUTTON"));
            if (word == "key") {
                const auto k = KeyFromName(std::string(w[1]));
                // The name of the empty key is refused as well, since pressing it would mean
                // nothing.
                if (!k || *k == ::Key::None) return fail(fmt::format("key: unknown key '{}'", w[1]));
                e.key = *k;
            } else if (!ReadInt(w[1], e.button) || e.button < 0 || e.button > 2) {
                return fail("mouse: the button is 0, 1 or 2");
            }
        } else if (word == "tap") {
            e.kind = K::Tap;
            e.path = std::string(Rest(line));
            if (e.path.empty()) return fail("tap: give the button's path");
        } else if (word == "pause" || word == "resume" || word == "quit") {
            if (w.size() != 1) return fail(fmt::format("{} takes nothing after it", word));
            e.kind = word == "pause" ? K::Pause : word == "resume" ? K::Resume : K::Quit;
            // The quit event is still stored as the last one. A log that simply stops has no such
            // line and is accepted with this flag unset.
            if (e.kind == K::Quit) log.ended = true;
        } else if (word == "focus") {
            e.kind = K::Focus;
            if (w.size() != 2 || !ReadState(w[1], e.focused, "gained", "lost"))
                return fail("focus: give gained or lost");
        } else if (word == "network") {
            e.kind = K::Network;
            if (w.size() != 2 || !ReadState(w[1], e.online, "online", "offline"))
                return fail("network: give online or offline");
        } else if (word == "time-scale") {
            e.kind = K::TimeScale;
            // The scale travels in the same field as a frame's length, so the kind must be looked
            // at before the number is used. A scale of 0 is accepted.
            if (w.size() != 2 || !ReadFloat(w[1], e.delta) || e.delta < 0)
                return fail("time-scale: give a number of at least 0");
        } else if (word == "screen") {
            e.kind = K::Screen;
            if (w.size() != 3 || !ReadInt(w[1], e.width) || !ReadInt(w[2], e.height) || e.width <= 0 || e.height <= 0)
                return fail("screen: give the width and height in pixels");
        } else {
            return fail(fmt::format("unknown line '{}'", word));
        }
        log.events.push_back(std::move(e));
    }
    // Reached only when the text held nothing but blank lines and comments, or nothing at all.
    if (!sawMagic) return fail(fmt::format("the file is empty: a replay starts with '{} {}'", kMagic, kVersion));
    if (!inEvents) return fail("the file ends before its 'begin' line");
    return log;
}

std::optional<ReplayLog> ReplayLog::Load(const std::filesystem::path& path, std::string* error) {
    // Binary mode passes the bytes on unchanged, leaving line ends to Parse.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = fmt::format("replay {}: cannot be read", path.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    // Parse gets only the file's name, so its messages do not depend on the folder; an empty file
    // is refused there too.
    return Parse(text.str(), path.filename().string(), error);
}
