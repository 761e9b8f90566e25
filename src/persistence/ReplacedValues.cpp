/*
 * Collects range findings during a load and logs them grouped by field. The active gatherer is a
 * static pointer that Report consults, so code deep in the load needs no reference to it.
 */
#include "persistence/ReplacedValues.h"

#include <algorithm>
#include "platform/Log.h"

namespace {
void Say(const std::string& text, int more) {
    Log::Notice(LogLevel::Warning, "Saved value out of range: " + text +
                                       (more ? " (and in " + std::to_string(more) + " more records)" : ""));
}
}  // namespace

// Gatherers nest: the newest receives the reports and its destructor reinstates the one before, so
// they must end in reverse order.
ReplacedValues::ReplacedValues() : _outer(_gathering) { _gathering = this; }

ReplacedValues::~ReplacedValues() {
    _gathering = _outer;
    for (const Field& f : _fields) Say(f.text, f.more);
}

void ReplacedValues::Add(const std::vector<GameDataFormat::Note>& notes) {
    for (const auto& n : notes)
        if (n.kind == GameDataFormat::Note::Kind::Replaced) Add(n.member, n.text);
}

void ReplacedValues::Report(const std::string& field, const std::string& text) {
    if (_gathering) _gathering->Add(field, text);
    else Say(text, 0);
}

void ReplacedValues::Add(const std::string& field, const std::string& text) {
    // Three records with one faulty field give the first text and "(and in 2 more records)".
    auto same = std::find_if(_fields.begin(), _fields.end(), [&](const Field& f) { return f.field == field; });
    if (same == _fields.end()) _fields.push_back({field, text, 0});
    else ++same->more;
}
