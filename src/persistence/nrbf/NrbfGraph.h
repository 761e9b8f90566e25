// A generic MS-NRBF object graph: classes with ordered members, arrays, strings and references by id.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

enum class NrbfPrimitive : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

enum class NrbfBinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class NrbfArrayShape : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

// The record an array was (or is to be) stored with.
enum class NrbfArrayRecord : uint8_t { Binary, SinglePrimitive, SingleObject, SingleString };

// Declared type of a member or array element, as the stream records it.
struct NrbfTypeInfo {
    NrbfBinaryType binaryType = NrbfBinaryType::Object;
    NrbfPrimitive primitive = NrbfPrimitive::None;  // for Primitive and PrimitiveArray
    std::string className;                          // for SystemClass and Class
    int32_t libraryId = 0;                          // for Class

    friend bool operator==(const NrbfTypeInfo&, const NrbfTypeInfo&) = default;
};

// One value in a member or array slot.
struct NrbfValue {
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    NrbfPrimitive type = NrbfPrimitive::None;
    // For a reference: the object record stands at this place instead of a MemberReference.
    bool inlined = false;
    // Reference: the object id. Char, Decimal and String primitives: index into the text pool.
    int32_t id = 0;
    // Integral and boolean values, IEEE bits of floats, raw DateTime, TimeSpan ticks.
    uint64_t bits = 0;

    static NrbfValue Null() { return {}; }
    static NrbfValue Prim(NrbfPrimitive t, uint64_t b) {
        NrbfValue v;
        v.kind = Kind::Primitive;
        v.type = t;
        v.bits = b;
        return v;
    }
    static NrbfValue Int32(int32_t i) { return Prim(NrbfPrimitive::Int32, static_cast<uint64_t>(static_cast<uint32_t>(i))); }
    static NrbfValue Bool(bool b) { return Prim(NrbfPrimitive::Boolean, b ? 1 : 0); }
    static NrbfValue Ref(int32_t objectId, bool isInline = false) {
        NrbfValue v;
        v.kind = Kind::Reference;
        v.id = objectId;
        v.inlined = isInline;
        return v;
    }
    bool IsNull() const { return kind == Kind::Null; }
    bool IsRef() const { return kind == Kind::Reference; }
    bool IsPrim(NrbfPrimitive t) const { return kind == Kind::Primitive && type == t; }
    int32_t AsInt32() const { return static_cast<int32_t>(static_cast<uint32_t>(bits)); }
    bool AsBool() const { return bits != 0; }
};

// A class definition: shared by every object written with it (ClassWithId reuses it).
struct NrbfClassInfo {
    std::string name;
    bool system = true;     // no library record; else libraryId names the library
    int32_t libraryId = 0;
    std::vector<std::string> memberNames;
    bool hasTypes = true;   // the record carried member type information
    std::vector<NrbfTypeInfo> memberTypes;

    // Index of a member by name, or -1.
    int MemberIndex(const std::string& member) const {
        for (size_t i = 0; i < memberNames.size(); ++i)
            if (memberNames[i] == member) return static_cast<int>(i);
        return -1;
    }
};

struct NrbfObject {
    enum class Kind : uint8_t { Class, Array, String };
    int32_t id = 0;
    Kind kind = Kind::Class;

    // Class: its definition and member values in definition order.
    std::shared_ptr<const NrbfClassInfo> cls;
    // Class members or array elements (row-major for rectangular arrays).
    std::vector<NrbfValue> values;

    // Array.
    NrbfArrayRecord arrayRecord = NrbfArrayRecord::Binary;
    NrbfArrayShape shape = NrbfArrayShape::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;
    NrbfTypeInfo elementType;

    // String.
    std::string text;

    // Class member by name, or nullptr.
    const NrbfValue* Member(const std::string& name) const {
        if (kind != Kind::Class || !cls) return nullptr;
        int i = cls->MemberIndex(name);
        return i < 0 || static_cast<size_t>(i) >= values.size() ? nullptr : &values[static_cast<size_t>(i)];
    }
};

class NrbfGraph {
public:
    int32_t rootId = 1;
    int32_t headerId = -1;
    int32_t majorVersion = 1;
    int32_t minorVersion = 0;
    // Library id → library name.
    std::map<int32_t, std::string> libraries;
    // Text of Char, Decimal and String primitives (NrbfValue::id indexes it).
    std::vector<std::string> texts;

    // Adds an object; its id must be new. Non-inline objects are written in the order added.
    // Returns the object's position for At().
    size_t Add(NrbfObject obj, bool topLevel = true) {
        _index[obj.id] = _objects.size();
        if (topLevel) _order.push_back(obj.id);
        _objects.push_back(std::move(obj));
        return _objects.size() - 1;
    }
    NrbfObject& At(size_t position) { return _objects[position]; }
    const NrbfObject* Find(int32_t id) const {
        auto it = _index.find(id);
        return it == _index.end() ? nullptr : &_objects[it->second];
    }
    NrbfObject* FindMutable(int32_t id) {
        auto it = _index.find(id);
        return it == _index.end() ? nullptr : &_objects[it->second];
    }
    bool Contains(int32_t id) const { return _index.count(id) != 0; }
    const NrbfObject* Root() const { return Find(rootId); }
    // Ids of the objects that stand as records of their own, in stream order.
    const std::vector<int32_t>& TopLevelOrder() const { return _order; }
    const std::vector<NrbfObject>& Objects() const { return _objects; }
    // The object a value refers to, or nullptr for null, primitives and dangling ids.
    const NrbfObject* Deref(const NrbfValue& v) const { return v.IsRef() ? Find(v.id) : nullptr; }
    int32_t AddText(std::string t) {
        texts.push_back(std::move(t));
        return static_cast<int32_t>(texts.size() - 1);
    }
    void Reserve(size_t n) {
        _objects.reserve(n);
        _index.reserve(n);
        _order.reserve(n);
    }

private:
    std::vector<NrbfObject> _objects;
    std::unordered_map<int32_t, size_t> _index;
    std::vector<int32_t> _order;
};
