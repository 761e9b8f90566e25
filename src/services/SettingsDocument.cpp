#include "services/SettingsDocument.h"
#include <cmath>
#include <cstdlib>
#include <fmt/format.h>
#include <limits>
#include <set>

namespace {

using Json = SettingsDocument::Json;

// Bigger magnitudes make no sense for any tuning value and would overflow float arithmetic.
constexpr double kFloatLimit = 1e9;

const char* TypeName(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number_integer()) return "an integer";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

std::string FormatNumber(double v) {
    return fmt::format("{}", v);
}

// Empty when the value satisfies range; otherwise what is wrong.
std::string CheckRange(double v, ValueRange range) {
    switch (range) {
        case ValueRange::Any: return {};
        case ValueRange::NonNegative:
            return v >= 0 ? std::string() : fmt::format("out of range: {} (must be 0 or more)", FormatNumber(v));
        case ValueRange::Positive:
            return v > 0 ? std::string() : fmt::format("out of range: {} (must be greater than 0)", FormatNumber(v));
        case ValueRange::Fraction:
            return (v >= 0 && v < 1) ? std::string()
                                     : fmt::format("out of range: {} (must be from 0 up to, not including, 1)", FormatNumber(v));
        case ValueRange::Percent:
            return (v >= 0 && v < 100) ? std::string()
                                       : fmt::format("out of range: {} (must be from 0 up to, not including, 100)", FormatNumber(v));
    }
    return {};
}

// Converts v into an int when it is an integral number in the int range; else explains why not.
bool ReadInt(const Json& v, ValueRange range, int& out, std::string& problem) {
    if (!v.is_number()) {
        problem = fmt::format("wrong type: expected an integer, found {}", TypeName(v));
        return false;
    }
    double d;
    if (v.is_number_unsigned()) d = static_cast<double>(v.get<std::uint64_t>());
    else if (v.is_number_integer()) d = static_cast<double>(v.get<std::int64_t>());
    else d = v.get<double>();
    if (!v.is_number_integer() && std::trunc(d) != d) {
        problem = fmt::format("wrong type: expected an integer, found {}", FormatNumber(d));
        return false;
    }
    if (d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) {
        problem = fmt::format("out of range: {} (does not fit an integer)", FormatNumber(d));
        return false;
    }
    problem = CheckRange(d, range);
    if (!problem.empty()) return false;
    out = static_cast<int>(d);
    return true;
}

bool ReadFloat(const Json& v, ValueRange range, float& out, std::string& problem) {
    if (!v.is_number()) {
        problem = fmt::format("wrong type: expected a number, found {}", TypeName(v));
        return false;
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > kFloatLimit) {
        problem = fmt::format("out of range: {} (magnitude above {})", FormatNumber(d), FormatNumber(kFloatLimit));
        return false;
    }
    problem = CheckRange(d, range);
    if (!problem.empty()) return false;
    out = static_cast<float>(d);
    return true;
}

bool NeedsQuotes(const std::string& key) {
    if (key.empty()) return true;
    for (char c : key)
        if (c == ' ' || c == '.' || c == '"' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 0x20) return true;
    return false;
}

class Reader final : public MappingVisitor {
public:
    Reader(const Json& node, std::string path, std::vector<SettingsProblem>& problems,
           std::vector<std::string>* missing)
        : _node(node), _path(std::move(path)), _problems(problems), _missing(missing) {}

    void Map(const char* key, int& field, bool, ValueRange range) override {
        const Json* v = Find(key);
        if (!v) return;
        std::string problem;
        int value = 0;
        if (ReadInt(*v, range, value, problem)) field = value;
        else Report(key, problem);
    }
    void Map(const char* key, float& field, bool, ValueRange range) override {
        const Json* v = Find(key);
        if (!v) return;
        std::string problem;
        float value = 0;
        if (ReadFloat(*v, range, value, problem)) field = value;
        else Report(key, problem);
    }
    void Map(const char* key, std::vector<int>& values, bool, ValueRange range) override {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) {
            Report(key, fmt::format("wrong type: expected an array of integers, found {}", TypeName(*v)));
            return;
        }
        const std::string path = SettingsDocument::JoinPath(_path, key);
        for (std::size_t i = 0; i < v->size(); ++i) {
            std::string problem;
            int value = 0;
            if (!ReadInt((*v)[i], range, value, problem)) {
                _problems.push_back({fmt::format("{}[{}]", path, i), problem});
                continue;
            }
            while (values.size() <= i) values.push_back(values.empty() ? value : values.back());
            values[i] = value;
        }
    }
    void Map(const char* key, ServerObjectBase& section, bool) override {
        const std::string path = SettingsDocument::JoinPath(_path, key);
        const Json* v = Find(key);
        if (!v) return;  // a missing section is one missing key, not one per leaf
        if (!v->is_object()) {
            Report(key, fmt::format("wrong type: expected an object, found {}", TypeName(*v)));
            return;
        }
        Reader sub(*v, path, _problems, _missing);
        section.AddMappings(sub);
        sub.ReportUnknownKeys();
    }
    void MapSections(const char* key, SectionArray& sections, bool) override {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) {
            Report(key, fmt::format("wrong type: expected an array of objects, found {}", TypeName(*v)));
            return;
        }
        const std::string path = SettingsDocument::JoinPath(_path, key);
        for (std::size_t i = 0; i < v->size(); ++i) {
            const std::string itemPath = fmt::format("{}[{}]", path, i);
            const Json& item = (*v)[i];
            if (!item.is_object()) {
                _problems.push_back({itemPath, fmt::format("wrong type: expected an object, found {}", TypeName(item))});
                continue;
            }
            if (sections.Size() <= i) sections.Grow(i + 1);
            // Missing keys inside array entries are not listed: entries may be partial by design.
            Reader sub(item, itemPath, _problems, nullptr);
            sections.At(i).AddMappings(sub);
            sub.ReportUnknownKeys();
        }
    }

    void ReportUnknownKeys() {
        for (auto it = _node.begin(); it != _node.end(); ++it) {
            if (_known.count(it.key())) continue;
            std::string message = "unknown key";
            // The usual slip: a key whose blank was dropped or added.
            for (const std::string& known : _known)
                if (Trim(known) == Trim(it.key())) {
                    message += fmt::format(" (did you mean \"{}\"?)", known);
                    break;
                }
            _problems.push_back({SettingsDocument::JoinPath(_path, it.key()), message});
        }
    }

private:
    static std::string Trim(const std::string& s) {
        const auto b = s.find_first_not_of(' ');
        if (b == std::string::npos) return {};
        const auto e = s.find_last_not_of(' ');
        return s.substr(b, e - b + 1);
    }
    const Json* Find(const char* key) {
        _known.insert(key);
        auto it = _node.find(key);
        if (it == _node.end()) {
            if (_missing) _missing->push_back(SettingsDocument::JoinPath(_path, key));
            return nullptr;
        }
        return &*it;
    }
    void Report(const char* key, const std::string& message) {
        _problems.push_back({SettingsDocument::JoinPath(_path, key), message});
    }

    const Json& _node;
    std::string _path;
    std::vector<SettingsProblem>& _problems;
    std::vector<std::string>* _missing;
    std::set<std::string> _known;
};

class Writer final : public MappingVisitor {
public:
    explicit Writer(Json& out) : _out(out) { _out = Json::object(); }
    void Map(const char* key, int& field, bool, ValueRange) override { _out[key] = field; }
    // The shortest text that reads back as the same float: 0.05, not 0.05000000074505806.
    void Map(const char* key, float& field, bool, ValueRange) override {
        _out[key] = std::strtod(fmt::format("{}", field).c_str(), nullptr);
    }
    void Map(const char* key, std::vector<int>& values, bool, ValueRange) override { _out[key] = values; }
    void Map(const char* key, ServerObjectBase& section, bool) override {
        Json sub;
        Writer w(sub);
        section.AddMappings(w);
        _out[key] = std::move(sub);
    }
    void MapSections(const char* key, SectionArray& sections, bool) override {
        Json array = Json::array();
        for (std::size_t i = 0; i < sections.Size(); ++i) {
            Json sub;
            Writer w(sub);
            sections.At(i).AddMappings(w);
            array.push_back(std::move(sub));
        }
        _out[key] = std::move(array);
    }

private:
    Json& _out;
};

}  // namespace

std::vector<SettingsProblem> SettingsDocument::Apply(const Json& doc, ServerObjectBase& root,
                                                     std::vector<std::string>* missingKeys) {
    std::vector<SettingsProblem> problems;
    if (!doc.is_object()) {
        problems.push_back({"(document)", fmt::format("wrong type: expected an object, found {}", TypeName(doc))});
        return problems;
    }
    Reader reader(doc, "", problems, missingKeys);
    root.AddMappings(reader);
    reader.ReportUnknownKeys();
    return problems;
}

SettingsDocument::Json SettingsDocument::Write(ServerObjectBase& root) {
    Json out;
    Writer writer(out);
    root.AddMappings(writer);
    return out;
}

bool SettingsDocument::Parse(const std::string& text, Json& out, std::string& error) {
    try {
        out = Json::parse(text);
        return true;
    } catch (const Json::parse_error& e) {
        error = e.what();
        return false;
    }
}

std::string SettingsDocument::JoinPath(const std::string& parent, const std::string& key) {
    const std::string element = NeedsQuotes(key) ? "\"" + key + "\"" : key;
    return parent.empty() ? element : parent + "." + element;
}
