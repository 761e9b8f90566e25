/*
 * Collects pairs of machine-specific text and placeholder, then replaces them in one pass from
 * left to right. Folders are cleaned up before they are stored, because the search compares plain
 * characters and knows nothing of paths.
 */
#include "app/MachineScrubber.h"
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include "platform/DataFolder.h"

namespace {

bool NameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' || c == '~';
}

}  // namespace

// The first name given to a text stays. ForRun relies on this: when the data folder is also the
// working directory, it reads "<data>".
void MachineScrubber::Insert(Entry entry) {
    for (const Entry& e : _entries)
        if (e.text == entry.text) return;
    _entries.push_back(std::move(entry));
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const Entry& a, const Entry& b) { return a.text.size() > b.text.size(); });
}

void MachineScrubber::AddFolder(const std::filesystem::path& folder, std::string name) {
    if (folder.empty() || !folder.is_absolute()) return;
    // "/tmp/x/../a/" is stored as "/tmp/a", so it matches with or without something after it.
    std::string text = folder.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    // The root would match at the start of every absolute path.
    if (text == "/") return;
    Insert({std::move(text), std::move(name), true});
}

void MachineScrubber::AddText(std::string text, std::string name) {
    if (text.empty()) return;
    Insert({std::move(text), std::move(name), false});
}

std::string MachineScrubber::Apply(std::string_view text) const {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const Entry* hit = nullptr;
        for (const Entry& e : _entries) {
            if (text.compare(i, e.text.size(), e.text) != 0) continue;
            // A folder is named only where a path starts ("x/tmp/a" is relative) and where its
            // name ends ("/tmp/a" is not in "/tmp/ab").
            if (e.folder && ((i > 0 && NameChar(text[i - 1])) ||
                             (i + e.text.size() < text.size() && NameChar(text[i + e.text.size()]))))
                continue;
            hit = &e;
            break;
        }
        if (hit) {
            // The placeholder goes straight to the output and is not searched again, so names
            // cannot be replaced inside one another.
            out += hit->name;
            i += hit->text.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

MachineScrubber MachineScrubber::ForRun(const std::string& scriptPath) {
    MachineScrubber s;
    // With an error code these calls return an empty path on failure instead of throwing, and
    // AddFolder ignores it.
    std::error_code ec;
    s.AddFolder(DataFolder::Path(), "<data>");
    if (!scriptPath.empty()) s.AddFolder(std::filesystem::absolute(scriptPath, ec).parent_path(), "<scripts>");
    s.AddFolder(std::filesystem::current_path(ec), "<cwd>");
#ifdef COINSTACK_SOURCE_DIR
    s.AddFolder(COINSTACK_SOURCE_DIR, "<source>");
#endif
    if (const char* home = std::getenv("HOME"); home && *home) s.AddFolder(home, "~");
    return s;
}
