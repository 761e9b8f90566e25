// A generic MS-NRBF object graph: classes with ordered members, arrays, strings and references by id.
#pragma once
#include <cstdint>
#include <algorithm>
#include <map>
#include <memory_resource>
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
    // Integral and boolean values, IEEE bits of floats, raw DateTime, TimeSpan ticks; for a
    // reference, the target's position in the graph when known (a lookup hint only).
    uint64_t bits = 0;

    static NrbfValue Null() { return {}; }
    static NrbfValue Prim(NrbfPrimitive t, uint64_t b) {
        NrbfValue v;
        v.kind = Kind::Primitive;
        v.type = t;
        v.bits = b;
        return v;
    }
    static NrbfValue Int32(int32_t i) {
        return Prim(NrbfPrimitive::Int32, static_cast<uint64_t>(static_cast<uint32_t>(i)));
    }
    static NrbfValue Bool(bool b) { return Prim(NrbfPrimitive::Boolean, b ? 1 : 0); }
    static NrbfValue Ref(int32_t objectId, bool isInline = false) {
        NrbfValue v;
        v.kind = Kind::Reference;
        v.id = objectId;
        v.inlined = isInline;
        v.bits = ~uint64_t{0};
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
    bool system = true;  // no library record; else libraryId names the library
    int32_t libraryId = 0;
    std::vector<std::string> memberNames;
    bool hasTypes = true;  // the record carried member type information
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
    // Class members or array elements (row-major for rectangular arrays). The reader puts
    // them in its graph's arena.
    std::pmr::vector<NrbfValue> values;

    NrbfObject() = default;
    explicit NrbfObject(std::pmr::memory_resource* arena) : values(arena) {}

    // What only arrays and strings carry, kept apart so the many class objects stay small.
    struct Extra {
        NrbfArrayRecord arrayRecord = NrbfArrayRecord::Binary;
        NrbfArrayShape shape = NrbfArrayShape::Single;
        std::vector<int32_t> lengths;
        std::vector<int32_t> lowerBounds;
        NrbfTypeInfo elementType;
        std::string text;  // String objects
    };
    std::shared_ptr<Extra> extra;
    Extra& X() {
        if (!extra) extra = std::make_shared<Extra>();
        return *extra;
    }
    const Extra& X() const {
        static const Extra none;
        return extra ? *extra : none;
    }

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
    // Returns the object's position for At(). Adding may move earlier objects in memory:
    // hold positions, not pointers, while adding.
    size_t Add(NrbfObject obj, bool topLevel = true) {
        const size_t pos = _objects.size();
        IndexSet(obj.id, pos);
        if (topLevel) _order.push_back(obj.id);
        _objects.push_back(std::move(obj));
        return pos;
    }
    // A new, empty object whose values use the graph's arena; returns its position.
    size_t Emplace(int32_t id, NrbfObject::Kind kind, bool topLevel) {
        const size_t pos = _objects.size();
        IndexSet(id, pos);
        if (topLevel) _order.push_back(id);
        NrbfObject& o = _objects.emplace_back(_arena.get());
        o.id = id;
        o.kind = kind;
        return pos;
    }
    NrbfObject& At(size_t position) { return _objects[position]; }
    const NrbfObject& At(size_t position) const { return _objects[position]; }
    size_t Size() const { return _objects.size(); }
    const NrbfObject* Find(int32_t id) const {
        int64_t p = PositionOf(id);
        return p < 0 ? nullptr : &_objects[static_cast<size_t>(p)];
    }
    // Position of an object by id, or -1.
    int64_t PositionOf(int32_t id) const {
        const std::vector<uint32_t>& dense = id >= 0 ? _pos : _neg;
        const uint64_t slot = id >= 0 ? static_cast<uint64_t>(id) : static_cast<uint64_t>(-static_cast<int64_t>(id));
        if (slot < dense.size()) {
            if (dense[slot]) return static_cast<int64_t>(dense[slot]) - 1;
            if (_sparse.empty()) return -1;
        }
        auto it = _sparse.find(id);
        return it == _sparse.end() ? -1 : static_cast<int64_t>(it->second);
    }
    NrbfObject* FindMutable(int32_t id) {
        int64_t p = PositionOf(id);
        return p < 0 ? nullptr : &_objects[static_cast<size_t>(p)];
    }
    bool Contains(int32_t id) const { return PositionOf(id) >= 0; }
    const NrbfObject* Root() const { return Find(rootId); }
    // Ids of the objects that stand as records of their own, in stream order.
    const std::vector<int32_t>& TopLevelOrder() const { return _order; }
    const std::vector<NrbfObject>& Objects() const { return _objects; }
    // The object a value refers to, or nullptr for null, primitives and dangling ids. A
    // reference may carry its target's position in bits (the reader sets it) to skip the lookup.
    const NrbfObject* Deref(const NrbfValue& v) const {
        if (!v.IsRef()) return nullptr;
        if (v.bits < _objects.size() && _objects[v.bits].id == v.id) return &_objects[v.bits];
        return Find(v.id);
    }
    int32_t AddText(std::string t) {
        texts.push_back(std::move(t));
        return static_cast<int32_t>(texts.size() - 1);
    }
    // Memory for object values that lives as long as the graph.
    std::pmr::memory_resource* Arena() { return _arena.get(); }
    void Reserve(size_t n) {
        _objects.reserve(n);
        _order.reserve(n);
    }

private:
    // Writers number objects from 1 up (value records down from -1), so ids are found in
    // dense tables; ids far beyond the object count go to a hash.
    void IndexSet(int32_t id, size_t pos) {
        std::vector<uint32_t>& dense = id >= 0 ? _pos : _neg;
        const uint64_t slot = id >= 0 ? static_cast<uint64_t>(id) : static_cast<uint64_t>(-static_cast<int64_t>(id));
        const uint64_t limit = 2 * static_cast<uint64_t>(_objects.size()) + 4096;
        if (slot < limit && pos < 0xFFFFFFFFu) {
            if (slot >= dense.size()) dense.resize(std::max<uint64_t>(slot + 1, dense.size() * 2));
            dense[slot] = static_cast<uint32_t>(pos + 1);
        } else {
            _sparse[id] = pos;
        }
    }

    // Declared first so it outlives the objects whose values live in it.
    std::unique_ptr<std::pmr::monotonic_buffer_resource> _arena =
        std::make_unique<std::pmr::monotonic_buffer_resource>(64 * 1024);
    std::vector<NrbfObject> _objects;
    std::vector<uint32_t> _pos, _neg;
    std::unordered_map<int32_t, size_t> _sparse;
    std::vector<int32_t> _order;
};
