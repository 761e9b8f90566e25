/*
 * Converts keys to names and back through one table, where a name's position is its key's value.
 */
#include "platform/input/Key.h"
#include <algorithm>
#include <array>
#include <cctype>

namespace {
// Must follow the order of Key exactly. Too many names will not compile, but too few leave null
// pointers at the end, which Lower cannot take.
constexpr std::array<const char*, static_cast<std::size_t>(Key::Count)> kNames = {
    "None",      "A",         "B",          "C",          "D",           "E",
    "F",         "G",         "H",          "I",          "J",           "K",
    "L",         "M",         "N",          "O",          "P",           "Q",
    "R",         "S",         "T",          "U",          "V",           "W",
    "X",         "Y",         "Z",          "Alpha0",     "Alpha1",      "Alpha2",
    "Alpha3",    "Alpha4",    "Alpha5",     "Alpha6",     "Alpha7",      "Alpha8",
    "Alpha9",    "Keypad0",   "Keypad1",    "Keypad2",    "Keypad3",     "Keypad4",
    "Keypad5",   "Keypad6",   "Keypad7",    "Keypad8",    "Keypad9",     "UpArrow",
    "DownArrow", "LeftArrow", "RightArrow", "Space",      "Return",      "Escape",
    "Tab",       "Backspace", "LeftShift",  "RightShift", "LeftControl", "RightControl",
    "F1",        "F2",        "F3",         "F4",         "F5",          "F6",
    "F7",        "F8",        "F9",         "F10",        "F11",         "F12",
};

std::string Lower(std::string s) {
    // tolower needs a value in the unsigned char range; a plain char may be negative for non-ASCII
    // text.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}
}  // namespace

const char* KeyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < kNames.size() ? kNames[i] : "None";
}

std::optional<Key> KeyFromName(const std::string& name) {
    const std::string wanted = Lower(name);
    // Starts at 1, so "None" finds no key, the same as an unknown name; case is ignored, so
    // "uparrow" finds UpArrow.
    for (std::size_t i = 1; i < kNames.size(); ++i)
        if (Lower(kNames[i]) == wanted) return static_cast<Key>(i);
    return std::nullopt;
}
