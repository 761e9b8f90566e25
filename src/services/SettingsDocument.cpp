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

// A number beyond double range stands in the parsed document as a binary value holding its
// text: no JSON text gives a binary value, and the parser could not hold the number itself.
bool IsOutOfRangeNumber(const Json& v) { return v.is_binary(); }

std::string OutOfRangeProblem(const Json& v) {
    const auto& bytes = v.get_binary();
    std::string text(bytes.begin(), bytes.end());
    if (text.size() > 24) text = text.substr(0, 20) + "...";
    return fmt::format("out of range: {} (beyond the range of numbers)", text);
}

const char* TypeName(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "a boolean";
    if (v.is_number_integer()) return "an integer";
    if (v.is_number() || IsOutOfRangeNumber(v)) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_array()) return "an array";
    return "an object";
}

std::string FormatNumber(double v) { return fmt::format("{}", v); }

// Empty when the value satisfies range; otherwise what is wrong.
std::string CheckRange(double v, ValueRange range) {
    switch (range) {
        case ValueRange::Any: return {};
        case ValueRange::NonNegative:
            return v >= 0 ? std::string() : fmt::format("out of range: {} (must be 0 or more)", FormatNumber(v));
        case ValueRange::Positive:
            return v > 0 ? std::string() : fmt::format("out of range: {} (must be greater than 0)", FormatNumber(v));
        case ValueRange::Fraction:
            return (v >= 0 && v < 1)
                       ? std::string()
                       : fmt::format("out of range: {} (must be from 0 up to, not including, 1)", FormatNumber(v));
        case ValueRange::Percent:
            return (v >= 0 && v < 100)
                       ? std::string()
                       : fmt::format("out of range: {} (must be from 0 up to, not including, 100)", FormatNumber(v));
    }
    return {};
}

// Converts v into an int when it is an integral number in the int range; else explains why not.
bool ReadInt(const Json& v, ValueRange range, int& out, std::string& problem) {
    if (IsOutOfRangeNumber(v)) {
        problem = OutOfRangeProblem(v);
        return false;
    }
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
    if (IsOutOfRangeNumber(v)) {
        problem = OutOfRangeProblem(v);
        return false;
    }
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

std::string TooManyEntries(std::size_t count, std::size_t maxEntries) {
    return fmt::format("{} entries, more than the {} the world can use: the entries past {} are refused", count,
                       maxEntries, maxEntries);
}

bool NeedsQuotes(const std::string& key) {
    if (key.empty()) return true;
    for (char c : key)
        if (c == ' ' || c == '.' || c == '"' || c == '[' || c == ']' || static_cast<unsigned char>(c) < 0x20)
            return true;
    return false;
}

class Reader final : public MappingVisitor {
public:
    // taken, when given, is the object that receives the values this section takes.
    Reader(const Json& node, std::string path, std::vector<SettingsProblem>& problems,
           std::vector<std::string>* missing, Json* taken)
        : _node(node), _path(std::move(path)), _problems(problems), _missing(missing), _taken(taken) {}

    void Map(const char* key, int& field, bool, ValueRange range) override {
        const Json* v = Find(key);
        if (!v) return;
        std::string problem;
        int value = 0;
        if (ReadInt(*v, range, value, problem)) {
            field = value;
            Take(key, value);
        } else {
            Report(key, problem);
        }
    }
    void Map(const char* key, float& field, bool, ValueRange range) override {
        const Json* v = Find(key);
        if (!v) return;
        std::string problem;
        float value = 0;
        if (ReadFloat(*v, range, value, problem)) {
            field = value;
            Take(key, *v);
        } else {
            Report(key, problem);
        }
    }
    void Map(const char* key, std::vector<int>& values, bool, std::size_t maxEntries, ValueRange range) override {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) {
            Report(key, fmt::format("wrong type: expected an array of integers, found {}", TypeName(*v)));
            return;
        }
        const std::string path = SettingsDocument::JoinPath(_path, key);
        const std::size_t used = std::min(v->size(), maxEntries);
        if (v->size() > maxEntries) _problems.push_back({path, TooManyEntries(v->size(), maxEntries)});
        bool anyTaken = false;
        for (std::size_t i = 0; i < used; ++i) {
            std::string problem;
            int value = 0;
            if (!ReadInt((*v)[i], range, value, problem)) {
                _problems.push_back({fmt::format("{}[{}]", path, i), problem});
                continue;
            }
            if (values.size() <= i) values.reserve(used);
            while (values.size() <= i) values.push_back(values.empty() ? value : values.back());
            values[i] = value;
            anyTaken = true;
        }
        // A refused entry is taken as the value it kept, so the array reads back whole.
        if (anyTaken) Take(key, std::vector<int>(values.begin(), values.begin() + std::min(used, values.size())));
    }
    void Map(const char* key, ServerObjectBase& section, bool) override {
        const std::string path = SettingsDocument::JoinPath(_path, key);
        const Json* v = Find(key);
        if (!v) return;  // a missing section is one missing key, not one per leaf
        if (!v->is_object()) {
            Report(key, fmt::format("wrong type: expected an object, found {}", TypeName(*v)));
            return;
        }
        Json taken = Json::object();
        Reader sub(*v, path, _problems, _missing, _taken ? &taken : nullptr);
        section.AddMappings(sub);
        sub.ReportUnknownKeys();
        if (!taken.empty()) Take(key, std::move(taken));
    }
    void MapSections(const char* key, SectionArray& sections, bool, std::size_t maxEntries) override {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_array()) {
            Report(key, fmt::format("wrong type: expected an array of objects, found {}", TypeName(*v)));
            return;
        }
        const std::string path = SettingsDocument::JoinPath(_path, key);
        const std::size_t used = std::min(v->size(), maxEntries);
        if (v->size() > maxEntries) _problems.push_back({path, TooManyEntries(v->size(), maxEntries)});
        // Entries keep their index: a refused entry is an empty one, and only the entries up
        // to the last one taken are kept.
        Json taken = Json::array();
        std::size_t takenEntries = 0;
        for (std::size_t i = 0; i < used; ++i) {
            const std::string itemPath = fmt::format("{}[{}]", path, i);
            const Json& item = (*v)[i];
            taken.push_back(Json::object());
            if (!item.is_object()) {
                _problems.push_back(
                    {itemPath, fmt::format("wrong type: expected an object, found {}", TypeName(item))});
                continue;
            }
            if (sections.Size() <= i) sections.Grow(i + 1);
            // Missing keys inside array entries are not listed: entries may be partial by design.
            Reader sub(item, itemPath, _problems, nullptr, _taken ? &taken.back() : nullptr);
            sections.At(i).AddMappings(sub);
            sub.ReportUnknownKeys();
            takenEntries = i + 1;
        }
        if (takenEntries > 0) {
            taken.erase(taken.begin() + static_cast<std::ptrdiff_t>(takenEntries), taken.end());
            Take(key, std::move(taken));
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
    void Take(const char* key, Json value) {
        if (_taken) (*_taken)[key] = std::move(value);
    }

    const Json& _node;
    std::string _path;
    std::vector<SettingsProblem>& _problems;
    std::vector<std::string>* _missing;
    Json* _taken;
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
    void Map(const char* key, std::vector<int>& values, bool, std::size_t, ValueRange) override { _out[key] = values; }
    void Map(const char* key, ServerObjectBase& section, bool) override {
        Json sub;
        Writer w(sub);
        section.AddMappings(w);
        _out[key] = std::move(sub);
    }
    void MapSections(const char* key, SectionArray& sections, bool, std::size_t) override {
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

// What a document may hold for a tree: its keys, and for each whether a value, a section or
// an array of ints or of sections (with its bound).
struct Shape {
    enum class Kind { Value, IntArray, Section, Sections };
    Kind kind = Kind::Section;
    std::size_t maxEntries = 0;
    std::vector<std::string> keys;  // of a section, each with its shape in members
    std::vector<Shape> members;
    std::vector<Shape> entry;  // of an array: the shape of each entry
    const Shape* Member(const std::string& key) const {
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key) return &members[i];
        return nullptr;
    }
};

class ShapeBuilder final : public MappingVisitor {
public:
    explicit ShapeBuilder(Shape& shape) : _shape(shape) {}
    void Map(const char* key, int&, bool, ValueRange) override { Add(key, Shape::Kind::Value, 0); }
    void Map(const char* key, float&, bool, ValueRange) override { Add(key, Shape::Kind::Value, 0); }
    void Map(const char* key, std::vector<int>&, bool, std::size_t maxEntries, ValueRange) override {
        Add(key, Shape::Kind::IntArray, maxEntries).entry.emplace_back().kind = Shape::Kind::Value;
    }
    void Map(const char* key, ServerObjectBase& section, bool) override {
        ShapeBuilder sub(Add(key, Shape::Kind::Section, 0));
        section.AddMappings(sub);
    }
    void MapSections(const char* key, SectionArray& sections, bool, std::size_t maxEntries) override {
        ShapeBuilder sub(Add(key, Shape::Kind::Sections, maxEntries).entry.emplace_back());
        sections.MapEntryKeys(sub);
    }

private:
    Shape& Add(const char* key, Shape::Kind kind, std::size_t maxEntries) {
        Shape shape;
        shape.kind = kind;
        shape.maxEntries = maxEntries;
        _shape.keys.emplace_back(key);
        return _shape.members.emplace_back(std::move(shape));
    }
    Shape& _shape;
};

// The JSON parser stops at a number beyond double range. Such a number is turned into a
// string that starts with this mark (a NUL, which no settings text holds), so the parse goes
// on and the reader can name it with its key path.
constexpr char kOutOfRangeMark[] = "\\u0000#";

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; }

// Copies text into marked with every out-of-range number turned into a marked string; false
// (and marked untouched) when there is none.
bool MarkNumbersOutOfRange(const std::string& text, std::string& marked) {
    bool any = false;
    std::size_t copied = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) continue;
        std::size_t end = i + 1;
        while (end < text.size() && IsNumberChar(text[end])) ++end;
        // Read as the parser reads numbers (the game keeps the C locale).
        const std::string token = text.substr(i, end - i);
        if (!std::isfinite(std::strtod(token.c_str(), nullptr))) {
            if (!any) marked.reserve(text.size() + 64);
            any = true;
            marked.append(text, copied, i - copied);
            marked += '"';
            marked += kOutOfRangeMark;
            marked += token;
            marked += '"';
            copied = end;
        }
        i = end - 1;
    }
    if (any) marked.append(text, copied, std::string::npos);
    return any;
}

// Builds the document as the JSON parser reads it, keeping only what the tree can take.
class TrimmingReader {
public:
    using Int = Json::number_integer_t;
    using Unsigned = Json::number_unsigned_t;
    using Float = Json::number_float_t;
    using String = Json::string_t;
    using Binary = Json::binary_t;

    // Unknown keys named one by one in an object; the rest are only counted.
    static constexpr std::size_t kUnknownKeysListed = 10;

    TrimmingReader(const Shape& root, Json& out, std::vector<SettingsProblem>& problems)
        : _root(root), _out(out), _problems(problems) {}

    bool null() { return Scalar(nullptr); }
    bool boolean(bool v) { return Scalar(v); }
    bool number_integer(Int v) { return Scalar(v); }
    bool number_unsigned(Unsigned v) { return Scalar(v); }
    bool number_float(Float v, const String&) { return Scalar(v); }
    bool string(String& v) {
        if (IsMarked(v)) return Scalar(Json::binary(std::vector<std::uint8_t>(v.begin() + 2, v.end())));
        // No value of the tree is a string: only its type is needed to name the problem.
        return Scalar(Json::string_t());
    }
    bool binary(Binary&) { return Scalar(nullptr); }

    bool start_object(std::size_t) { return Open(Json::object()); }
    bool end_object() {
        if (_skipDepth > 0) {
            --_skipDepth;
            return true;
        }
        const Frame& f = _stack.back();
        if (f.unknownDropped > 0)
            _problems.push_back({f.path.empty() ? "(document)" : f.path,
                                 fmt::format("{} more unknown keys, not listed", f.unknownDropped)});
        _stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) { return Open(Json::array()); }
    bool end_array() {
        if (_skipDepth > 0) {
            --_skipDepth;
            return true;
        }
        const Frame& f = _stack.back();
        if (f.entries > f.shape->maxEntries)
            _problems.push_back({f.path, TooManyEntries(f.entries, f.shape->maxEntries)});
        _stack.pop_back();
        return true;
    }

    bool key(String& k) {
        if (_skipDepth > 0) return true;
        if (IsMarked(k)) return Fail("a number stands where a key belongs");
        Frame& f = _stack.back();
        _key = k;
        if (const Shape* member = f.shape->Member(k)) {
            _slot = &(*f.node)[k];
            _slotShape = member;
            return true;
        }
        // An unknown key is reported by name; its value is never needed.
        _slot = nullptr;
        if (!f.node->contains(k)) {
            if (f.unknownListed < kUnknownKeysListed) {
                (*f.node)[k] = nullptr;
                ++f.unknownListed;
            } else {
                ++f.unknownDropped;
            }
        }
        return true;
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) { return Fail(e.what()); }

    bool Fail(const std::string& error) {
        if (_error.empty()) _error = error;
        return false;
    }
    const std::string& Error() const { return _error; }

private:
    struct Frame {
        Json* node;
        const Shape* shape;  // a section, or an array of ints or of sections
        std::string path;
        std::size_t entries = 0;  // arrays: entries met, kept or not
        std::size_t unknownListed = 0;
        std::size_t unknownDropped = 0;
    };

    static bool IsMarked(const String& v) { return v.size() >= 2 && v[0] == '\0' && v[1] == '#'; }

    // Where the next value goes and what it should be; nullptr when it is dropped.
    Json* Place(const Shape*& shape, std::string* path) {
        if (_stack.empty()) {
            shape = &_root;
            return &_out;
        }
        Frame& f = _stack.back();
        if (f.node->is_object()) {
            if (path && _slot) *path = SettingsDocument::JoinPath(f.path, _key);
            shape = _slotShape;
            Json* slot = _slot;
            _slot = nullptr;
            return slot;
        }
        const std::size_t index = f.entries++;
        if (index >= f.shape->maxEntries) return nullptr;
        if (path) *path = fmt::format("{}[{}]", f.path, index);
        shape = &f.shape->entry.front();
        f.node->push_back(nullptr);
        return &f.node->back();
    }

    bool Scalar(Json v) {
        if (_skipDepth > 0) return true;
        const Shape* shape = nullptr;
        if (Json* slot = Place(shape, nullptr)) *slot = std::move(v);
        return true;
    }

    // A container is kept and read into only where the tree has one of its kind; elsewhere it
    // is kept empty (the reader names its type) and its contents are skipped.
    bool Open(Json empty) {
        if (_skipDepth > 0) {
            ++_skipDepth;
            return true;
        }
        const Shape* shape = nullptr;
        std::string path;
        Json* slot = Place(shape, &path);
        if (!slot) {
            _skipDepth = 1;
            return true;
        }
        const bool isObject = empty.is_object();
        *slot = std::move(empty);
        const bool fits =
            shape && (isObject ? shape->kind == Shape::Kind::Section
                               : shape->kind == Shape::Kind::IntArray || shape->kind == Shape::Kind::Sections);
        if (!fits) {
            _skipDepth = 1;
            return true;
        }
        _stack.push_back({slot, shape, std::move(path)});
        return true;
    }

    const Shape& _root;
    Json& _out;
    std::vector<SettingsProblem>& _problems;
    std::vector<Frame> _stack;
    Json* _slot = nullptr;
    const Shape* _slotShape = nullptr;
    std::string _key;
    int _skipDepth = 0;
    std::string _error;
};

}  // namespace

std::vector<SettingsProblem> SettingsDocument::Apply(const Json& doc, ServerObjectBase& root,
                                                     std::vector<std::string>* missingKeys, Json* taken) {
    std::vector<SettingsProblem> problems;
    if (taken) *taken = Json::object();
    if (!doc.is_object()) {
        problems.push_back({"(document)", fmt::format("wrong type: expected an object, found {}", TypeName(doc))});
        return problems;
    }
    Reader reader(doc, "", problems, missingKeys, taken);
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
    } catch (const Json::exception& e) {  // a syntax error, or a number beyond double range
        error = e.what();
        return false;
    }
}

bool SettingsDocument::Parse(const std::string& text, ServerObjectBase& root, Json& out,
                             std::vector<SettingsProblem>& problems, std::string& error) {
    Shape shape;
    ShapeBuilder builder(shape);
    root.AddMappings(builder);
    std::string marked;
    const bool anyMarked = MarkNumbersOutOfRange(text, marked);
    TrimmingReader reader(shape, out, problems);
    bool ok = false;
    try {
        ok = Json::sax_parse(anyMarked ? marked : text, &reader);
    } catch (const Json::exception& e) {
        reader.Fail(e.what());
    }
    if (!ok) {
        error = reader.Error().empty() ? "the text is not a document" : reader.Error();
        out = Json();
    }
    return ok;
}

void SettingsDocument::Merge(Json& base, const Json& over) {
    if (base.is_object() && over.is_object()) {
        for (auto it = over.begin(); it != over.end(); ++it) Merge(base[it.key()], it.value());
    } else if (base.is_array() && over.is_array()) {
        for (std::size_t i = 0; i < over.size(); ++i) {
            if (i < base.size()) Merge(base[i], over[i]);
            else base.push_back(over[i]);
        }
    } else {
        base = over;
    }
}

std::string SettingsDocument::JoinPath(const std::string& parent, const std::string& key) {
    const std::string element = NeedsQuotes(key) ? "\"" + key + "\"" : key;
    return parent.empty() ? element : parent + "." + element;
}
