/*
 * Turns a GlobalGameData tree into the bytes of .NET's binary serialization format (NRBF) and
 * back, guided in both directions by the SaveSchema member tables. Writing is queue driven:
 * StreamWriter puts the root in a queue, and emitting one object writes references that give out
 * ids and queue the objects behind them. Reading goes through NrbfReader, whose graph GraphReader
 * walks depth first, filling new records in place. A shape that does not fit raises MapError,
 * which FromGraph turns into an error text and an object id; a value that is merely out of range
 * is replaced or left to its owner, with a note.
 */
#include "persistence/GameDataFormat.h"

#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include "persistence/DictionaryLayout.h"
#include "persistence/SaveSchema.h"
#include "persistence/SaveSchemaRegistry.h"
#include "persistence/nrbf/NrbfReader.h"

const std::string GameDataFormat::DefaultLibraryName =
    "Coinstack.Records, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

using Layout = DictionaryLayout;

// Gives the type tag a class record declares for a member. An array of value records counts as
// Class, as a single one does, because both are followed by a class name and a library id.
NrbfBinaryType BinaryTypeOf(SaveMemberType t) {
    switch (t) {
        case SaveMemberType::Int32:
        case SaveMemberType::Boolean:
        case SaveMemberType::DateTime: return NrbfBinaryType::Primitive;
        case SaveMemberType::ValueArray:
        case SaveMemberType::Value: return NrbfBinaryType::Class;
        case SaveMemberType::Dictionary: return NrbfBinaryType::SystemClass;
    }
    // Reached only by a value that none of the cases names.
    return NrbfBinaryType::Object;
}

// Serves both directions: ClassOf writes the result as the member's extra type byte, and Scalar
// demands it of the value read. None means the member is not stored as a bare primitive.
NrbfPrimitive PrimitiveOf(SaveMemberType t) {
    switch (t) {
        case SaveMemberType::Int32: return NrbfPrimitive::Int32;
        case SaveMemberType::Boolean: return NrbfPrimitive::Boolean;
        case SaveMemberType::DateTime: return NrbfPrimitive::DateTime;
        default: return NrbfPrimitive::None;
    }
}

// Used for error texts only. Scalar is called just for Int32, Boolean and DateTime members, so the
// default branch can only mean a DateTime.
const char* PrimitiveText(NrbfPrimitive p) {
    switch (p) {
        case NrbfPrimitive::Int32: return "an Int32";
        case NrbfPrimitive::Boolean: return "a Boolean";
        default: return "a DateTime";
    }
}

// ---- writing ----

// Every reference takes the next id from one counter, also a repeated one (the .NET writer
// spends an id there too); value records get negated ids and stand inline. A class is defined
// in full once and referred to by the id of its first object afterwards.
class StreamWriter {
public:
    // The output is held by reference and must outlive the writer; the library name is the
    // writer's own.
    StreamWriter(std::string libraryName, std::string& out) : _libraryName(std::move(libraryName)), _out(out) {}

    // Writes the stream header, then empties the queue, then writes the end record. The queue is
    // first in, first out, so objects appear in the file in the order their references were first
    // written.
    void Build(const GlobalGameData& root) {
        const size_t entities = root.data ? root.data->Count() : 0;
        _out.clear();
        // Both reservations are estimates that save reallocation; a wrong one costs time or
        // memory, not correctness.
        _out.reserve(entities * 600 + 4096);
        _ids.reserve(entities * 8 + 16);
        const int32_t rootId = _counter++;
        // The header is record type 0, the root's id, header id -1 and format version 1.0. The
        // root's id is 1, as the counter starts there.
        U8(0);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        // The cast matters because the pointer is stored as void: a schema's accessors get the
        // address of the SaveRecord base, here as in Value().
        _queue.push_back(
            {rootId, Item::Object, static_cast<const SaveRecord*>(&root), &GlobalGameData::RecordSchema()});
        while (!_queue.empty()) {
            // Copied before the pop, which destroys the queue's element. Emit then adds to the
            // same queue, so the loop ends only when no new objects turn up.
            Pending p = _queue.front();
            _queue.pop_front();
            Emit(p);
        }
        // Record type 11 ends the stream.
        U8(11);
    }

private:
    enum class Item : uint8_t { Object, Array, Dictionary, Comparer, PairArray };
    // An object whose id is already given out but whose record is not yet written. The pointer is
    // borrowed, so the tree must not change or move until Build returns.
    struct Pending {
        int32_t id;
        Item item;
        const void* ptr;           // see SaveSchema for what an object pointer is; an array: its vector
        const SaveSchema* schema;  // Object: its class; Array: the items' class
    };
    // The kind is part of the key because an object and its first member can have the same
    // address.
    struct Key {
        const void* ptr;
        Item item;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            return std::hash<const void*>()(k.ptr) ^ (static_cast<size_t>(k.item) << 1);
        }
    };
    // One slot per system class definition in the stream. The dictionary needs two: with and
    // without the pair array its member lists differ, and a reference to a definition brings that
    // definition's member list with it.
    enum Slot { SDictEmpty, SDictFull, SComparer, SPair, SCount };

    void U8(uint8_t b) { _out.push_back(static_cast<char>(b)); }
    // Low byte first whatever the host's byte order: 300 is written as 2C 01 00 00. The shifts run
    // on the unsigned value, so negative ids come out in two's complement.
    void I32(int32_t v) {
        char b[4];
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
        _out.append(b, 4);
    }
    void I64(uint64_t u) {
        char b[8];
        for (int i = 0; i < 8; ++i) b[i] = static_cast<char>((u >> (8 * i)) & 0xFF);
        _out.append(b, 8);
    }
    // The length goes first, seven bits to a byte, low bits first, with the top bit set while more
    // follow. A length of 300 gives AC 02: 300 & 127 is 44, or 2C, plus 80 for "more", then 300 >>
    // 7 is 2. An empty string still writes one zero byte, hence the do-while.
    void Str(std::string_view s) {
        uint32_t len = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = len & 0x7F;
            len >>= 7;
            if (len) b |= 0x80;
            U8(b);
        } while (len);
        _out.append(s.data(), s.size());
    }

    // The first call writes the library record straight into the output and spends an id; later
    // calls only return that id. The first call must therefore come before a record is begun, or
    // it would land in the middle of it.
    int32_t Library() {
        if (_lib == 0) {
            _lib = _counter++;
            U8(12);
            I32(_lib);
            Str(_libraryName);
        }
        return _lib;
    }
    // Zero means "not defined yet", which works because ids start at 1 or are negative. On false
    // the caller must write the full definition under this same id; on true the short record 1
    // (object id, defining object's id) is written and only the member values remain to follow.
    bool Reuse(int32_t& defined, int32_t id) {
        if (defined == 0) {
            defined = id;
            return false;
        }
        U8(1);
        I32(id);
        I32(defined);
        return true;
    }

    // Opens an object of one of our classes: its full definition the first time (the library
    // first), a reference to it afterwards.
    void ClassOf(const SaveSchema& s, int32_t id) {
        // Grown before the slot is passed on by reference; new slots are zero, so they read as
        // undefined.
        if (s.Index() >= _defined.size()) _defined.resize(s.Index() + 16);
        if (Reuse(_defined[s.Index()], id)) return;
        const auto& members = s.Members();
        for (const auto& m : members)
            if (BinaryTypeOf(m.type) == NrbfBinaryType::Class) Library();
        // Makes sure the library record is out before the class record begins. The calls of
        // Library() further down then only fetch the id and write nothing.
        const int32_t lib = Library();
        // Record type 5 keeps its tables apart: all names, then all type tags, then the extra type
        // data of each member, then the library id. The loops over the members cannot be merged
        // into one.
        U8(5);
        I32(id);
        Str(s.Name());
        I32(static_cast<int32_t>(members.size()));
        for (const auto& m : members) Str(m.name);
        for (const auto& m : members) U8(static_cast<uint8_t>(BinaryTypeOf(m.type)));
        for (const auto& m : members) {
            switch (m.type) {
                case SaveMemberType::Int32:
                case SaveMemberType::Boolean:
                case SaveMemberType::DateTime: U8(static_cast<uint8_t>(PrimitiveOf(m.type))); break;
                case SaveMemberType::ValueArray:
                    Str(m.element->ArrayName());
                    I32(Library());
                    break;
                case SaveMemberType::Value:
                    Str(m.element->Name());
                    I32(Library());
                    break;
                case SaveMemberType::Dictionary: Str(Layout::ClassName); break;
            }
        }
        I32(lib);
    }

    // The standard library's classes of the dictionary layout.
    struct SystemMember {
        const char* name;
        NrbfBinaryType type;
        NrbfPrimitive primitive;  // Primitive members
        // A view only, so the name behind it must last until SystemClass has written it.
        std::string_view cls;     // SystemClass and Class members
    };
    static SystemMember Int(const char* n) { return {n, NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}; }
    static SystemMember Sys(const char* n, std::string_view c) {
        return {n, NrbfBinaryType::SystemClass, NrbfPrimitive::None, c};
    }
    // Works like ClassOf, but for record type 4, which ends without a library id. The member list
    // is read only when the slot is still undefined, so a caller that knows it is defined may pass
    // an empty one.
    void SystemClass(Slot slot, int32_t id, const std::string& name, std::initializer_list<SystemMember> members) {
        if (Reuse(_system[slot], id)) return;
        // A pair whose value is one of our classes names the library in its type data, so that
        // record has to come first.
        for (const auto& m : members)
            if (m.type == NrbfBinaryType::Class) Library();
        U8(4);
        I32(id);
        Str(name);
        I32(static_cast<int32_t>(members.size()));
        for (const auto& m : members) Str(m.name);
        for (const auto& m : members) U8(static_cast<uint8_t>(m.type));
        for (const auto& m : members) {
            if (m.type == NrbfBinaryType::Primitive) U8(static_cast<uint8_t>(m.primitive));
            else if (m.type == NrbfBinaryType::SystemClass) Str(m.cls);
            else if (m.type == NrbfBinaryType::Class) {
                Str(m.cls);
                I32(Library());
            }
        }
    }

    void Reference(int32_t id) {
        U8(9);
        I32(id);
    }
    // Objects owned by one record (its arrays and their items) cannot be met twice.
    void Owned(const void* ptr, Item item, const SaveSchema* schema) {
        int32_t id = _counter++;
        _queue.push_back({id, item, ptr, schema});
        Reference(id);
    }
    // Queues the object at its first meeting and later refers back to it. If the first meeting
    // takes id 5 and the second takes 6, the second writes a reference to 5, and 6 goes unused.
    // The schema is needed for Item::Object only.
    void Shared(const void* ptr, Item item, const SaveSchema* schema = nullptr) {
        int32_t id = _counter++;
        auto [it, added] = _ids.try_emplace(Key{ptr, item}, id);
        if (added) _queue.push_back({id, item, ptr, schema});
        Reference(it->second);
    }
    // Null becomes record type 10. A record with a schema is written as an object; one without
    // must be a DataDictionary, as Emit knows no other layout.
    void Value(const std::shared_ptr<SaveRecord>& r) {
        if (!r) return U8(10);
        if (const SaveSchema* s = r->Schema()) return Shared(r.get(), Item::Object, s);
        if (dynamic_cast<const DataDictionary*>(r.get())) return Shared(r.get(), Item::Dictionary);
        // Serialize does not catch this, so it reaches the caller and no bytes are returned.
        throw std::invalid_argument("a save value is of a class the save file cannot hold");
    }

    // Writes bare values with no names or tags, so the order and widths must agree with what
    // ClassOf declared; both walk the same member list. It must directly follow the class record
    // or class reference of the object.
    void Members(const SaveSchema& s, const void* object) {
        // The accessors serve reading too; nothing is changed through them here.
        void* o = const_cast<void*>(object);
        for (const auto& m : s.Members()) {
            const void* at = m.address(o);
            switch (m.type) {
                case SaveMemberType::Int32: I32(*static_cast<const int*>(at)); break;
                case SaveMemberType::Boolean: U8(*static_cast<const bool*>(at) ? 1 : 0); break;
                case SaveMemberType::DateTime: I64(static_cast<const DateTime*>(at)->ToBinary()); break;
                case SaveMemberType::Dictionary: {
                    const auto& d = *static_cast<const std::shared_ptr<DataDictionary>*>(at);
                    if (d) Shared(d.get(), Item::Dictionary);
                    else U8(10);
                    break;
                }
                // The address is that of the vector itself. An empty vector is written as an array
                // of length 0, not as null.
                case SaveMemberType::ValueArray: Owned(at, Item::Array, m.element); break;
                case SaveMemberType::Value: {
                    // The id is taken before ClassOf, which may spend another on the library. With
                    // the counter at 12 the record gets -12, and its class record and values stand
                    // right here instead of in the queue.
                    const int32_t id = -(_counter++);
                    ClassOf(*m.element, id);
                    Members(*m.element, at);
                    break;
                }
            }
        }
    }

    // Writes one queued object under the id it was promised. Objects it refers to are queued, not
    // written, so nesting on the call stack comes only from inline value records.
    void Emit(const Pending& p) {
        switch (p.item) {
            case Item::Object:
                ClassOf(*p.schema, p.id);
                Members(*p.schema, p.ptr);
                break;
            case Item::Array: {
                const SaveSchema& e = *p.schema;
                const size_t n = e.VectorSize(p.ptr);
                // The class record of the array's owner came earlier and wrote the library, so
                // this only fetches its id.
                const int32_t lib = Library();
                // Record type 7: id, shape, rank 1, length, item type, item class, library. The
                // items follow as references with consecutive ids: with the counter at 20, three
                // items get 20, 21 and 22, and their records come later from the queue.
                U8(7);
                I32(p.id);
                U8(static_cast<uint8_t>(NrbfArrayShape::Single));
                I32(1);
                I32(static_cast<int32_t>(n));
                U8(static_cast<uint8_t>(NrbfBinaryType::Class));
                Str(e.Name());
                I32(lib);
                for (size_t i = 0; i < n; ++i) Owned(e.VectorItem(p.ptr, i), Item::Object, &e);
                break;
            }
            case Item::Dictionary: {
                auto& d = *static_cast<const DataDictionary*>(p.ptr);
                // The choice of definition and the values written after it must agree: the
                // reference to the pair array at the end is written only under the definition that
                // declares it.
                if (d.Allocated())
                    SystemClass(SDictFull, p.id, Layout::ClassName,
                                {Int(Layout::Version), Sys(Layout::Comparer, Layout::ComparerName),
                                 Int(Layout::HashSize), Sys(Layout::Pairs, Layout::PairArrayName)});
                else
                    SystemClass(SDictEmpty, p.id, Layout::ClassName,
                                {Int(Layout::Version), Sys(Layout::Comparer, Layout::ComparerName),
                                 Int(Layout::HashSize)});
                I32(d.Version());
                // Every dictionary shares one comparer object. The token's address stands for it,
                // so the first dictionary queues it and the others refer back, each still spending
                // an id.
                Shared(&_comparerToken, Item::Comparer);
                I32(d.HashSize());
                if (d.Allocated()) Owned(&d.Entries(), Item::PairArray, nullptr);
                break;
            }
            case Item::Comparer: SystemClass(SComparer, p.id, Layout::ComparerName, {}); break;
            // Unlike the items of a record array, pairs stand inline: each has a negated id, its
            // class record or reference, the key and then the value.
            case Item::PairArray: {
                auto& entries = *static_cast<const std::vector<DataDictionary::Entry>*>(p.ptr);
                U8(7);
                I32(p.id);
                U8(static_cast<uint8_t>(NrbfArrayShape::Single));
                I32(1);
                I32(static_cast<int32_t>(entries.size()));
                U8(static_cast<uint8_t>(NrbfBinaryType::SystemClass));
                Str(Layout::PairName);
                for (const auto& e : entries) {
                    const int32_t pairId = -(_counter++);
                    // The slot is shared by all dictionaries of the stream, so the first pair
                    // written anywhere settles the declared value type. A null value there leaves
                    // it as Object.
                    if (_system[SPair] == 0) {
                        // The pair's value type is recorded from the first pair, as .NET does.
                        SystemMember value{Layout::Value, NrbfBinaryType::Object, NrbfPrimitive::None, {}};
                        const SaveSchema* s = e.second ? e.second->Schema() : nullptr;
                        if (s) value = {Layout::Value, NrbfBinaryType::Class, NrbfPrimitive::None, s->Name()};
                        else if (dynamic_cast<const DataDictionary*>(e.second.get()))
                            value = Sys(Layout::Value, Layout::ClassName);
                        else if (e.second)
                            throw std::invalid_argument("a save value is of a class the save file cannot hold");
                        SystemClass(SPair, pairId, Layout::PairName, {Int(Layout::Key), value});
                    } else {
                        // The definition exists, so Reuse returns before the empty list is looked
                        // at.
                        SystemClass(SPair, pairId, Layout::PairName, {});
                    }
                    I32(e.first);
                    Value(e.second);
                }
                break;
            }
        }
    }

    std::string _libraryName;
    std::string& _out;
    // Starts at 1 so that 0 can mean "none yet" in the library id and in the definition tables.
    int32_t _counter = 1;
    int32_t _lib = 0;
    std::deque<Pending> _queue;
    // First id given to each shared object. Owned objects are left out, which saves a table entry
    // for each of them.
    std::unordered_map<Key, int32_t, KeyHash> _ids;
    std::vector<int32_t> _defined;  // by schema index
    // By Slot: the id of the object that carries the full definition, or 0.
    int32_t _system[SCount] = {};
    // Only its address is used, as the identity of the shared comparer.
    char _comparerToken = 0;
};

// ---- reading ----

struct MapError : std::runtime_error {
    // Ends the conversion at once. The id names the object at fault or the one holding the bad
    // reference, so a caller can point at it in the graph.
    MapError(const std::string& what, int32_t objectId_) : std::runtime_error(what), objectId(objectId_) {}
    int32_t objectId;
};

using Note = GameDataFormat::Note;

// Meant for one conversion: the plans are keyed by addresses inside the graph, and finished
// dictionaries by the graph's ids. The graph and the note list must outlive it.
class GraphReader {
public:
    GraphReader(const NrbfGraph& g, std::vector<Note>& notes, bool everyNote)
        : _g(g), _notes(notes), _everyNote(everyNote) {}

    // Class names are compared without their namespaces, so a root stored under another namespace
    // is still accepted. Members the file lacks keep the values GlobalGameData starts with.
    std::shared_ptr<GlobalGameData> Root() {
        const NrbfObject* root = _g.Root();
        if (!root || root->kind != NrbfObject::Kind::Class)
            throw MapError("the root of the file is not a class object", _g.rootId);
        const SaveSchema& schema = GlobalGameData::RecordSchema();
        if (SaveSchema::SimpleName(root->cls->name) != schema.SimpleName())
            throw MapError("the root of the file is a " + root->cls->name + ", not a " + schema.Name(), root->id);
        auto data = std::make_shared<GlobalGameData>();
        Fill(*root, schema, MembersOf(*root, schema), static_cast<SaveRecord*>(data.get()), 0);
        return data;
    }

private:
    // Bounds the recursion for long chains; cycles are caught by _done. The depth rises only from
    // a dictionary to its values, so depth 64 is still read and 65 fails.
    static constexpr int MaxDepth = 64;

    // Where a schema's members sit in a class definition.
    struct Members {
        // MembersOf gives a result for a class of another name too; it is ObjectOf that refuses it
        // by this flag.
        bool named = false;       // the class is the schema's (namespaces aside)
        std::vector<int> at;      // per member of the schema: its slot, or -1
        std::vector<int> unread;  // slots no member of the schema reads
    };
    // What a class definition is, worked out once per definition.
    struct Plan {
        bool dictionary = false;
        const SaveSchema* record = nullptr;  // the registered record class of this name
        Members recordMembers;               // where the record's members sit
        // Slots of the dictionary and pair members, negative when the class lacks them. They are
        // looked up for every class, since a pair class is told by its members and not by its
        // name.
        int version = -1, hashSize = -1, pairs = -1, key = -1, value = -1;
    };
    struct PairHash {
        size_t operator()(const std::pair<const void*, const void*>& k) const {
            return std::hash<const void*>()(k.first) * 31 ^ std::hash<const void*>()(k.second);
        }
    };

    // The object must be of kind Class; callers check that first, as the class definition is used
    // here unchecked.
    const Plan& PlanOf(const NrbfObject& o) {
        // A few classes take turns (pairs, then each entity's records): a small cache in front
        // of the table keeps the lookup off the hash.
        Recent& recent = _recent[(reinterpret_cast<uintptr_t>(o.cls.get()) >> 6) % std::size(_recent)];
        // Two classes that fall on the same of the 16 places replace each other, which costs a
        // table lookup and nothing more.
        if (recent.cls == o.cls.get()) return *recent.plan;
        auto [it, added] = _plans.try_emplace(o.cls.get());
        Plan& plan = it->second;
        if (added) {
            const NrbfClassInfo& c = *o.cls;
            plan.dictionary = Layout::IsDictionaryClass(c.name);
            // An unknown class leaves this null without complaint; the error comes only when a
            // dictionary value of that class is to be read.
            if (!plan.dictionary) plan.record = SaveSchemaRegistry::Find(c.name);
            if (plan.record) plan.recordMembers = Locate(c, *plan.record);
            plan.version = c.MemberIndex(Layout::Version);
            plan.hashSize = c.MemberIndex(Layout::HashSize);
            plan.pairs = c.MemberIndex(Layout::Pairs);
            plan.key = c.MemberIndex(Layout::Key);
            plan.value = c.MemberIndex(Layout::Value);
        }
        recent = {o.cls.get(), &plan};
        return plan;
    }
    // Matches by name, so the file's member order need not be the schema's. If the schema has A
    // and B and the file holds B and C, "at" becomes {-1, 0} and "unread" {1}.
    static Members Locate(const NrbfClassInfo& c, const SaveSchema& s) {
        Members plan;
        plan.named = SaveSchema::SimpleName(c.name) == s.SimpleName();
        std::vector<bool> read(c.memberNames.size(), false);
        plan.at.reserve(s.Members().size());
        for (const auto& m : s.Members()) {
            const int i = c.MemberIndex(m.name);
            plan.at.push_back(i);
            if (i >= 0) read[static_cast<size_t>(i)] = true;
        }
        for (size_t i = 0; i < read.size(); ++i)
            if (!read[i]) plan.unread.push_back(static_cast<int>(i));
        return plan;
    }
    // Value classes, found through the member that holds them.
    const Members& MembersOf(const NrbfObject& o, const SaveSchema& s) {
        // The schema is part of the key, because the result depends on which schema the class is
        // held against.
        const std::pair<const void*, const void*> key{o.cls.get(), &s};
        // Items of one array usually ask for the same pair again. The remembered pointer stays
        // good as the table grows, and the initial null key matches no real schema.
        if (key == _lastMembersKey) return *_lastMembers;
        auto [it, added] = _members.try_emplace(key);
        if (added) it->second = Locate(*o.cls, s);
        _lastMembersKey = key;
        _lastMembers = &it->second;
        return it->second;
    }

    // For errors, "from" is the object that holds the reference, since the target does not exist.
    const NrbfObject& Deref(const NrbfValue& v, const char* where, int32_t from) {
        const NrbfObject* o = _g.Deref(v);
        if (!o) throw MapError(std::string(where) + " does not refer to an object", from);
        return *o;
    }
    // A class object of the schema's class (namespaces aside), or a MapError; `where` is only
    // spelled out on failure.
    template <typename Where>
    std::pair<const NrbfObject*, const Members*> ObjectOf(const NrbfValue& v, const SaveSchema& s, Where where,
                                                          int32_t from) {
        const NrbfObject* o = _g.Deref(v);
        if (!o) throw MapError(where() + " does not refer to an object", from);
        const Members* plan = o->kind == NrbfObject::Kind::Class ? &MembersOf(*o, s) : nullptr;
        if (!plan || !plan->named) throw MapError(where() + " is not a " + std::string(s.SimpleName()), from);
        return {o, plan};
    }

    // The member's place from the record down, e.g. "StorageData.resourceCounts[1].countResource";
    // without indices it names the field, the same for every record of the class.
    std::string PathOf(const NrbfObject& o, const std::string& member, bool indices) const {
        if (_path.empty()) return o.cls->name + "." + member;
        std::string path = _top->cls->name;
        for (const auto& f : _path) {
            path += '.';
            path += *f.member;
            if (indices && f.index != NoIndex) {
                path += '[';
                path += std::to_string(f.index);
                path += ']';
            }
        }
        return path + "." + member;
    }
    // Stores the path in both forms: without indices, so that notes on the same field can be
    // matched, and with them for the readable text.
    void AddNote(Note::Kind kind, const NrbfObject& o, const std::string& member, const std::string& text) {
        _notes.push_back({kind, o.id, PathOf(o, member, false), PathOf(o, member, true) + text});
    }

    // Sets the members of `object` (see SaveSchema for what it points at) from the class object `o`.
    void Fill(const NrbfObject& o, const SaveSchema& s, const Members& plan, void* object, int depth) {
        if (_path.empty()) _top = &o;
        const auto& members = s.Members();
        for (size_t k = 0; k < members.size(); ++k) {
            const SaveMember& m = members[k];
            const int i = plan.at[k];
            // A slot beyond the stored values counts as missing, like a member the class does not
            // declare. Either way the member is not touched, and it is noted only when every note
            // is wanted.
            if (i < 0 || static_cast<size_t>(i) >= o.values.size()) {
                if (_everyNote) AddNote(Note::Kind::Missing, o, m.name, " is missing; the default is kept");
                continue;
            }
            const NrbfValue& v = o.values[static_cast<size_t>(i)];
            void* at = m.address(object);
            auto where = [&] { return o.cls->name + "." + m.name; };
            switch (m.type) {
                case SaveMemberType::Int32: {
                    int x = Scalar(o, m, v).AsInt32();
                    // With a range of 0 to 10 and a fallback of 1, a stored 15 is noted and
                    // becomes 1. Where the range has ownerReplaces, the note carries that text and
                    // the 15 is passed on unchanged.
                    if (m.range && !m.range->Holds(x)) {
                        const SaveRange& r = *m.range;
                        AddNote(Note::Kind::Replaced, o, m.name,
                                " is " + std::to_string(x) + ", outside " + std::to_string(r.min) + " to " +
                                    std::to_string(r.max) + "; " +
                                    (r.ownerReplaces ? std::string(r.ownerReplaces)
                                                     : std::to_string(r.fallback) + " is used"));
                        if (!r.ownerReplaces) x = r.fallback;
                    }
                    *static_cast<int*>(at) = x;
                    break;
                }
                case SaveMemberType::Boolean: *static_cast<bool*>(at) = Scalar(o, m, v).AsBool(); break;
                case SaveMemberType::DateTime: {
                    DateTime t = DateTime::FromBinary(Scalar(o, m, v).bits);
                    // 62 bits hold ticks past the calendar's last day, which no clock gives.
                    if (t.ticks > DateTime::MaxTicks) {
                        // Only the ticks are cut back; the kind read from the file is kept.
                        const DateTime last(DateTime::MaxTicks, t.kind);
                        AddNote(Note::Kind::Replaced, o, m.name,
                                " is " + std::to_string(t.ticks) + " ticks, past the last day of the calendar; " +
                                    last.ToIsoString() + " is used");
                        t = last;
                    }
                    *static_cast<DateTime*>(at) = t;
                    break;
                }
                case SaveMemberType::Dictionary: {
                    // Null leaves the member as the new record set it up.
                    if (v.IsNull()) break;
                    const NrbfObject* d = v.IsRef() ? _g.Deref(v) : nullptr;
                    if (!d)
                        throw MapError(where() + (v.IsRef() ? " does not refer to an object" : " is not a dictionary"),
                                       o.id);
                    // The class is checked before Dictionary is called, since that does not check
                    // it again. Its result always comes from ReadDictionary, which makes a
                    // DataDictionary, so the downcast holds.
                    if (d->kind != NrbfObject::Kind::Class || !PlanOf(*d).dictionary)
                        throw MapError(where() + " is not a dictionary", o.id);
                    *static_cast<std::shared_ptr<DataDictionary>*>(at) =
                        std::static_pointer_cast<DataDictionary>(Dictionary(*d, depth));
                    break;
                }
                case SaveMemberType::ValueArray: {
                    if (v.IsNull()) break;
                    const NrbfObject* arr = _g.Deref(v);
                    if (!arr) throw MapError(m.name + " does not refer to an object", o.id);
                    if (arr->kind != NrbfObject::Kind::Array) throw MapError(where() + " is not an array", o.id);
                    const SaveSchema& e = *m.element;
                    // Uses the array's full length, which may be more than is needed, as null
                    // entries are not appended.
                    e.VectorReserve(at, arr->values.size());
                    _path.push_back({&m.name, 0});
                    for (const auto& item : arr->values) {
                        // A null entry adds nothing to the vector, yet the index moves on: for
                        // {null, x}, x becomes item 0 but notes call it [1], its place in the
                        // file.
                        if (!item.IsNull()) {
                            auto [io, iplan] = ObjectOf(
                                item, e, [&] { return "a " + m.name + " entry"; }, arr->id);
                            Fill(*io, e, *iplan, e.VectorAppend(at), depth);
                        }
                        ++_path.back().index;
                    }
                    _path.pop_back();
                    break;
                }
                case SaveMemberType::Value: {
                    if (v.IsNull()) break;
                    // The nested record is filled in place inside its owner; no separate object is
                    // made.
                    auto [so, splan] = ObjectOf(v, *m.element, where, o.id);
                    _path.push_back({&m.name, NoIndex});
                    Fill(*so, *m.element, *splan, at, depth);
                    _path.pop_back();
                    break;
                }
            }
        }
        if (_everyNote)
            for (int i : plan.unread)
                AddNote(Note::Kind::Unread, o, o.cls->memberNames[static_cast<size_t>(i)],
                        " is not a member the game reads");
    }
    // The stored type must match exactly, nothing is converted. Callers may use the value's bits
    // directly once this has returned.
    const NrbfValue& Scalar(const NrbfObject& o, const SaveMember& m, const NrbfValue& v) {
        const NrbfPrimitive p = PrimitiveOf(m.type);
        if (!v.IsPrim(p)) throw MapError(o.cls->name + "." + m.name + " is not " + PrimitiveText(p), o.id);
        return v;
    }

    // Reads what a dictionary may hold: null, another dictionary or a registered record. A record
    // is built anew for each reference to it, while dictionaries go through _done and stay shared.
    std::shared_ptr<SaveRecord> Value(const NrbfValue& v, int32_t from, int depth) {
        if (v.IsNull()) return nullptr;
        if (!v.IsRef()) throw MapError("a dictionary value is a bare primitive, not a record", from);
        const NrbfObject& o = Deref(v, "a dictionary value", from);
        if (o.kind != NrbfObject::Kind::Class) throw MapError("a dictionary value is not a record", o.id);
        const Plan& plan = PlanOf(o);
        if (plan.dictionary) return Dictionary(o, depth);
        if (!plan.record) throw MapError("unknown record class " + o.cls->name, o.id);
        std::shared_ptr<SaveRecord> r = plan.record->Create();
        Fill(o, *plan.record, plan.recordMembers, r.get(), depth);
        return r;
    }

    // Dictionaries are the only values that hold others: guarded against sharing and cycles.
    std::shared_ptr<SaveRecord> Dictionary(const NrbfObject& o, int depth) {
        if (depth > MaxDepth) throw MapError("dictionaries nested deeper than 64 levels", o.id);
        auto done = _done.find(o.id);
        // No entry means not met yet, a null entry means still being read further up the call
        // stack, and a filled one is shared. A dictionary 5 holding a reference to 5 finds its own
        // null entry and fails.
        if (done != _done.end()) {
            if (!done->second) throw MapError("a dictionary contains itself", o.id);
            return done->second;
        }
        _done.emplace(o.id, nullptr);
        auto result = ReadDictionary(o, depth);
        // Looked up again by id: reading the contents may have added entries, and a rehash would
        // leave an older iterator invalid.
        _done[o.id] = result;
        return result;
    }

    // Builds the dictionary from its pair array. A pair array that is absent or null gives an
    // empty dictionary.
    std::shared_ptr<SaveRecord> ReadDictionary(const NrbfObject& o, int depth) {
        auto d = std::make_shared<DataDictionary>();
        const Plan& plan = PlanOf(o);
        const NrbfValue* pairs = Slot(o, plan.pairs);
        if (pairs && !pairs->IsNull()) {
            const NrbfObject& arr = Deref(*pairs, "the dictionary's pairs", o.id);
            if (arr.kind != NrbfObject::Kind::Array)
                throw MapError(std::string("Dictionary.") + Layout::Pairs + " is not an array", o.id);
            d->Reserve(arr.values.size());
            for (const auto& e : arr.values) {
                const NrbfObject& p = Deref(e, "a dictionary pair", arr.id);
                if (p.kind != NrbfObject::Kind::Class) throw MapError("a dictionary pair is not a KeyValuePair", p.id);
                const Plan& pp = PlanOf(p);
                const NrbfValue* k = Slot(p, pp.key);
                if (!k || !k->IsPrim(NrbfPrimitive::Int32)) throw MapError("a dictionary key is not an Int32", p.id);
                const NrbfValue* val = Slot(p, pp.value);
                // A pair without a value member is stored as null. Add reports a key already
                // present, and that ends the load instead of letting one value win.
                if (!d->Add(k->AsInt32(), val ? Value(*val, p.id, depth + 1) : nullptr))
                    throw MapError("dictionary key " + std::to_string(k->AsInt32()) + " appears twice", p.id);
            }
        }
        // Read after the pairs because the test below needs the final count. With 3 pairs a hash
        // size of 7 is restored and one of 2 is not; in that case the dictionary keeps its own
        // numbers.
        const int version = Int(o, plan.version);
        const int hashSize = Int(o, plan.hashSize);
        // Keep the file's bookkeeping where it is consistent, so a rewrite gives the same bytes.
        if (pairs && hashSize >= static_cast<int>(d->Count()) && hashSize > 0) d->RestoreBookkeeping(version, hashSize);
        else if (!pairs && d->Count() == 0) d->RestoreBookkeeping(version, 0);
        return d;
    }
    // Null covers both a member the class does not declare and an object with fewer values than
    // its class has names.
    static const NrbfValue* Slot(const NrbfObject& o, int i) {
        return i < 0 || static_cast<size_t>(i) >= o.values.size() ? nullptr : &o.values[static_cast<size_t>(i)];
    }
    // An absent member reads as 0, but one of another type is an error. A slot that was found
    // proves the index is not negative, so it can be used for the name in the message.
    int Int(const NrbfObject& o, int i) {
        const NrbfValue* v = Slot(o, i);
        if (!v) return 0;
        if (!v->IsPrim(NrbfPrimitive::Int32))
            throw MapError(o.cls->name + "." + o.cls->memberNames[static_cast<size_t>(i)] + " is not an Int32", o.id);
        return v->AsInt32();
    }

    const NrbfGraph& _g;
    std::vector<Note>& _notes;
    const bool _everyNote;
    // Where Fill is below the record it started at: the member and item index of each step.
    static constexpr size_t NoIndex = ~size_t{0};
    // Points at the schema's own name string, so steps are cheap to push and a path is only
    // spelled out when a note is made.
    struct Step {
        const std::string* member;
        size_t index;
    };
    std::vector<Step> _path;
    const NrbfObject* _top = nullptr;
    // Node-based: plans never move while more are added.
    std::unordered_map<const NrbfClassInfo*, Plan> _plans;
    struct Recent {
        const NrbfClassInfo* cls = nullptr;
        const Plan* plan = nullptr;
    };
    Recent _recent[16];
    std::unordered_map<std::pair<const void*, const void*>, Members, PairHash> _members;
    std::pair<const void*, const void*> _lastMembersKey{nullptr, nullptr};
    const Members* _lastMembers = nullptr;
    // Dictionaries converted (null while one is being converted: met again, it contains itself).
    std::unordered_map<int32_t, std::shared_ptr<SaveRecord>> _done;
};

}  // namespace

// The notes are gathered directly in the result, so those made before a failure are still
// returned. On a MapError the data stays unset, because the assignment is never reached; other
// exceptions pass through.
GameDataFormat::LoadResult GameDataFormat::FromGraph(const NrbfGraph& graph, bool everyNote) {
    LoadResult r;
    try {
        r.data = GraphReader(graph, r.notes, everyNote).Root();
    } catch (const MapError& e) {
        r.error = e.what();
        r.errorObjectId = e.objectId;
    }
    return r;
}

// Builds the whole stream in memory. The writer is a temporary, so ids and definitions start
// afresh with each call.
std::string GameDataFormat::Serialize(const GlobalGameData& root, const std::string& libraryName) {
    std::string out;
    StreamWriter(libraryName, out).Build(root);
    return out;
}

// Bytes that do not parse give the reader's error text and no object id of their own.
GameDataFormat::LoadResult GameDataFormat::Deserialize(const std::string& bytes) {
    NrbfReadResult read = NrbfReader::Read(bytes);
    if (!read.ok()) {
        LoadResult r;
        r.error = read.error;
        return r;
    }
    // The graph stays owned by the read result here, which keeps it alive while the conversion
    // refers to it.
    return FromGraph(*read.graph);
}
