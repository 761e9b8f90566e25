/*
 * Turns an object graph into nested JSON by a depth-first walk from its root. Each Render call
 * makes its own Renderer; Object picks the form by the kind of object and passes members and
 * elements to Value, which comes back to Object for references, so the two recurse into each
 * other. The set of ids already rendered is shared by the whole walk: it ends cycles and decides
 * which visit shows an object in full. Class names go through SimplifyTypeName, which drops the
 * assembly part of generic arguments.
 */
#include "persistence/nrbf/NrbfJson.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include "persistence/DateTime.h"
#include "persistence/DictionaryLayout.h"

namespace {

// Bounds the recursion, so a long chain of nested objects ends in a $ref instead of exhausting the
// call stack. The root has depth 0 and the test is "greater than": a class or array at depth 256
// is still shown, one at 257 is not.
constexpr int MaxDepth = 256;

const char* PrimitiveName(NrbfPrimitive t) {
    switch (t) {
        case NrbfPrimitive::Boolean: return "System.Boolean";
        case NrbfPrimitive::Byte: return "System.Byte";
        case NrbfPrimitive::Char: return "System.Char";
        case NrbfPrimitive::Decimal: return "System.Decimal";
        case NrbfPrimitive::Double: return "System.Double";
        case NrbfPrimitive::Int16: return "System.Int16";
        case NrbfPrimitive::Int32: return "System.Int32";
        case NrbfPrimitive::Int64: return "System.Int64";
        case NrbfPrimitive::SByte: return "System.SByte";
        case NrbfPrimitive::Single: return "System.Single";
        case NrbfPrimitive::TimeSpan: return "System.TimeSpan";
        case NrbfPrimitive::DateTime: return "System.DateTime";
        case NrbfPrimitive::UInt16: return "System.UInt16";
        case NrbfPrimitive::UInt32: return "System.UInt32";
        case NrbfPrimitive::UInt64: return "System.UInt64";
        case NrbfPrimitive::String: return "System.String";
        // None and Null have no type name of their own and end here, as does a number outside the
        // enum.
        default: return "System.Object";
    }
}

// Names one element; Object appends "[]" for the array itself. An array whose elements are Int32
// arrays gives "System.Int32[]" here and "System.Int32[][]" in the output.
std::string ElementName(const NrbfTypeInfo& t) {
    switch (t.binaryType) {
        case NrbfBinaryType::Primitive: return PrimitiveName(t.primitive);
        case NrbfBinaryType::String: return "System.String";
        case NrbfBinaryType::Object: return "System.Object";
        case NrbfBinaryType::SystemClass:
        case NrbfBinaryType::Class: return NrbfJson::SimplifyTypeName(t.className);
        case NrbfBinaryType::ObjectArray: return "System.Object[]";
        case NrbfBinaryType::StringArray: return "System.String[]";
        case NrbfBinaryType::PrimitiveArray: return std::string(PrimitiveName(t.primitive)) + "[]";
    }
    return "System.Object";
}

// Copies the bytes, because reading them through a cast pointer would break the aliasing rules. T
// must not be larger than the eight bytes of bits. For example, 0x3FF0000000000000 read as a
// double is 1.0.
template <typename T>
T BitsAs(uint64_t bits) {
    T v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// Holds the state of one walk. The graph and the annotator are kept by reference and must outlive
// it; _seen is not cleared, so a second walk needs a new instance.
class Renderer {
public:
    Renderer(const NrbfGraph& g, const NrbfJson::Annotate& annotate) : _g(g), _annotate(annotate) {}

    nlohmann::ordered_json Value(const NrbfValue& v, int depth) {
        switch (v.kind) {
            case NrbfValue::Kind::Null: return nullptr;
            case NrbfValue::Kind::Primitive: return Primitive(v);
            case NrbfValue::Kind::Reference: return Object(v.id, depth);
        }
        return nullptr;
    }

    nlohmann::ordered_json Object(int32_t id, int depth) {
        const NrbfObject* o = _g.Find(id);
        if (!o) return {{"$missing", id}};
        // Tested before _seen, so a string shared by several members is written out at each of
        // them instead of becoming a $ref.
        if (o->kind == NrbfObject::Kind::String) return o->X().text;
        // The id is marked before the children are visited, which is what stops a cycle: in A, B,
        // A the second A becomes a $ref. Beyond the depth limit the insert is skipped, so an
        // object cut off here can still be shown in full if the walk meets it later on a shorter
        // path.
        if (depth > MaxDepth || !_seen.insert(id).second) return {{"$ref", id}};
        if (o->kind == NrbfObject::Kind::Array) {
            nlohmann::ordered_json j = nlohmann::ordered_json::object();
            j["$class"] = ElementName(o->X().elementType) + "[]";
            // The total number of elements, listed flat below. A 2 by 3 array has length 6,
            // lengths [2, 3] and its items row by row.
            j["length"] = o->values.size();
            if (o->X().lengths.size() > 1) j["lengths"] = o->X().lengths;
            nlohmann::ordered_json items = nlohmann::ordered_json::array();
            for (const auto& e : o->values) items.push_back(Value(e, depth + 1));
            j["items"] = std::move(items);
            return Annotated(*o, std::move(j));
        }
        if (NrbfJson::IsDictionaryClass(o->cls->name)) return Annotated(*o, Dictionary(*o, depth));
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        j["$class"] = NrbfJson::SimplifyTypeName(o->cls->name);
        for (size_t i = 0; i < o->values.size() && i < o->cls->memberNames.size(); ++i)
            j[o->cls->memberNames[i]] = Value(o->values[i], depth + 1);
        return Annotated(*o, std::move(j));
    }

    // Runs after the children are rendered, so the annotator sees the finished JSON of the object
    // and inner objects are annotated before outer ones.
    nlohmann::ordered_json Annotated(const NrbfObject& o, nlohmann::ordered_json j) {
        if (_annotate) _annotate(o, j);
        return j;
    }

    nlohmann::ordered_json Dictionary(const NrbfObject& o, int depth) {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        j["$class"] = NrbfJson::SimplifyTypeName(o.cls->name);
        const NrbfValue* comparer = o.Member(DictionaryLayout::Comparer);
        const NrbfObject* c = comparer ? _g.Deref(*comparer) : nullptr;
        // Only the class name of the comparer is shown. It is not marked as seen, so another
        // member that refers to the same object can still show it in full.
        j["comparer"] = c && c->cls ? nlohmann::ordered_json(NrbfJson::SimplifyTypeName(c->cls->name))
                                    : nlohmann::ordered_json(nullptr);
        std::vector<std::pair<int64_t, nlohmann::ordered_json>> entries;
        const NrbfValue* pairs = o.Member(DictionaryLayout::Pairs);
        const NrbfObject* arr = pairs ? _g.Deref(*pairs) : nullptr;
        // The pairs array is walked here and not through Object, so it must be marked by hand; a
        // later reference to it then gives a $ref.
        if (arr && arr->kind == NrbfObject::Kind::Array && _seen.insert(arr->id).second) {
            for (const auto& e : arr->values) {
                const NrbfObject* p = _g.Deref(e);
                // Null slots and elements that are not class objects are dropped, so the count
                // written below is the number of entries shown, not a figure stored in the
                // dictionary.
                if (!p || p->kind != NrbfObject::Kind::Class) continue;
                const NrbfValue* k = p->Member(DictionaryLayout::Key);
                const NrbfValue* v = p->Member(DictionaryLayout::Value);
                nlohmann::ordered_json key = k ? Value(*k, depth + 1) : nlohmann::ordered_json(nullptr);
                // Integer keys sort by value: 7, 2, 5 come out as 2, 5, 7. Text, null and object
                // keys all get 0.
                int64_t sortKey = key.is_number_integer() ? key.get<int64_t>() : 0;
                entries.emplace_back(sortKey, nlohmann::ordered_json{{"key", key},
                                                                     {"value", v ? Value(*v, depth + 1) : nullptr}});
            }
        }
        // The sort must be stable, since entries with equal sort keys, such as those with text
        // keys, have only their stored order to go by.
        std::stable_sort(entries.begin(), entries.end(), [](auto& a, auto& b) { return a.first < b.first; });
        j["count"] = entries.size();
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (auto& e : entries) list.push_back(std::move(e.second));
        j["entries"] = std::move(list);
        return j;
    }

    nlohmann::ordered_json Primitive(const NrbfValue& v) {
        switch (v.type) {
            case NrbfPrimitive::Boolean: return v.bits != 0;
            case NrbfPrimitive::Byte: return static_cast<uint8_t>(v.bits);
            case NrbfPrimitive::SByte: return static_cast<int8_t>(v.bits);
            // The reader stores small integers zero-extended, so the cast has to restore the sign:
            // an Int16 of -1 arrives as 0xFFFF.
            case NrbfPrimitive::Int16: return static_cast<int16_t>(v.bits);
            case NrbfPrimitive::UInt16: return static_cast<uint16_t>(v.bits);
            case NrbfPrimitive::Int32: return static_cast<int32_t>(v.bits);
            case NrbfPrimitive::UInt32: return static_cast<uint32_t>(v.bits);
            case NrbfPrimitive::Int64: return static_cast<int64_t>(v.bits);
            case NrbfPrimitive::UInt64: return v.bits;
            case NrbfPrimitive::Single: return static_cast<double>(BitsAs<float>(static_cast<uint32_t>(v.bits)));
            case NrbfPrimitive::Double: return BitsAs<double>(v.bits);
            case NrbfPrimitive::Char:
            case NrbfPrimitive::Decimal:
            case NrbfPrimitive::String:
                // These types hold their text in the graph's pool and not in bits; an index
                // outside the pool gives an empty text.
                return v.id >= 0 && static_cast<size_t>(v.id) < _g.texts.size() ? _g.texts[static_cast<size_t>(v.id)]
                                                                                : "";
            case NrbfPrimitive::TimeSpan:
                return {{"$class", "System.TimeSpan"}, {"ticks", static_cast<int64_t>(v.bits)}};
            case NrbfPrimitive::DateTime: {
                DateTime d = DateTime::FromBinary(v.bits);
                // The mask at the use keeps the index within these four names whatever number the
                // kind holds; 2 and 3 both read as Local.
                static const char* kinds[] = {"Unspecified", "Utc", "Local", "Local"};
                return {{"$class", "System.DateTime"},
                        {"ticks", d.ticks},
                        {"kind", kinds[static_cast<int>(d.kind) & 3]},
                        {"iso", d.ToIsoString()}};
            }
            default: return nullptr;
        }
    }

private:
    const NrbfGraph& _g;
    const NrbfJson::Annotate& _annotate;
    std::unordered_set<int32_t> _seen;
};

}  // namespace

// A root id without an object gives a $missing entry, not an error.
nlohmann::ordered_json NrbfJson::Render(const NrbfGraph& graph, const Annotate& annotate) {
    return Renderer(graph, annotate).Object(graph.rootId, 0);
}

bool NrbfJson::IsDictionaryClass(const std::string& name) { return DictionaryLayout::IsDictionaryClass(name); }

namespace {
// Declared ahead because SimplifyTypeName calls it before its body; both unnamed namespace blocks
// are the same one.
std::string Simplify(const std::string& name, int depth);
}

std::string NrbfJson::SimplifyTypeName(const std::string& name) { return Simplify(name, 0); }

namespace {
std::string Simplify(const std::string& name, int depth) {
    if (depth > 16) return name;
    // Generic arguments are written "[[Type, Assembly...],[Type, Assembly...]]"; keep the
    // type part of each argument (recursively simplified) and drop the assembly.
    std::string out;
    size_t i = 0;
    while (i < name.size()) {
        // Only a double bracket opens a list of generic arguments. The "[]" of an array type fails
        // this test and is copied as it is.
        if (name.compare(i, 2, "[[") == 0) {
            out += '[';
            i += 1;
            bool first = true;
            while (i < name.size() && name[i] == '[') {
                // Finds the bracket that closes this argument and the first comma directly inside
                // it. Commas of nested generics lie deeper and are ignored: in "[List`1[[A, x]],
                // y]" the comma before y is the one that counts, so the argument kept is
                // "List`1[[A, x]]".
                size_t depth = 0, j = i, comma = std::string::npos;
                for (; j < name.size(); ++j) {
                    if (name[j] == '[') ++depth;
                    else if (name[j] == ']' && --depth == 0) break;
                    else if (name[j] == ',' && depth == 1 && comma == std::string::npos) comma = j;
                }
                // Without a comma the argument runs to its closing bracket, or to the end of the
                // name if it is never closed.
                std::string arg = name.substr(i + 1, (comma == std::string::npos ? j : comma) - i - 1);
                if (!first) out += ',';
                out += Simplify(arg, depth + 1);
                first = false;
                i = j + 1;
                if (i < name.size() && name[i] == ',') ++i;
            }
            if (i < name.size() && name[i] == ']') ++i;
            out += ']';
        } else {
            out += name[i++];
        }
    }
    return out;
}
}  // namespace
