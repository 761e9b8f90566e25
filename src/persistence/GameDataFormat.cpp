#include "persistence/GameDataFormat.h"

#include <array>
#include <deque>
#include <stdexcept>
#include <cstring>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include "events/ElectricityShutDownData.h"
#include "persistence/nrbf/NrbfJson.h"
#include "persistence/nrbf/NrbfReader.h"
#include "persistence/nrbf/NrbfWriter.h"
#include "player/PlayerData.h"
#include "production/StorageData.h"
#include "services/AudioSettingsData.h"
#include "upgrades/ObjectData.h"
#include "world/ChunkData.h"

const std::string GameDataFormat::DefaultLibraryName =
    "Coinstack.Records, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

const std::string Mscorlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string IntArg = "[System.Int32, " + Mscorlib + "]";
const std::string ObjArg = "[System.Object, " + Mscorlib + "]";
const std::string DictionaryName = "System.Collections.Generic.Dictionary`2[" + IntArg + "," + ObjArg + "]";
const std::string ComparerName = "System.Collections.Generic.GenericEqualityComparer`1[" + IntArg + "]";
const std::string PairName = "System.Collections.Generic.KeyValuePair`2[" + IntArg + "," + ObjArg + "]";
const std::string ResourceDataName = "Ostrel.GameData.Loader.ResourceData";

NrbfTypeInfo Prim(NrbfPrimitive p) {
    NrbfTypeInfo t;
    t.binaryType = NrbfBinaryType::Primitive;
    t.primitive = p;
    return t;
}
NrbfTypeInfo SystemClass(const std::string& name) {
    NrbfTypeInfo t;
    t.binaryType = NrbfBinaryType::SystemClass;
    t.className = name;
    return t;
}
NrbfTypeInfo Class(const std::string& name, int32_t lib) {
    NrbfTypeInfo t;
    t.binaryType = NrbfBinaryType::Class;
    t.className = name;
    t.libraryId = lib;
    return t;
}

enum class Kind : uint8_t {
    Unknown,
    Dictionary,
    ObjectData,
    BuildingData,
    BotData,
    SlaveData,
    ExchangerData,
    ExchangeRateData,
    ResourceGeneratorData,
    StorageData,
    PlayerData,
    ChunkData,
    ElectricityShutDownData,
    AudioSettingsData,
    GlobalGameData,
    Count
};

const char* KindName(Kind k) {
    static const char* names[] = {"",
                                  "",
                                  "ObjectData",
                                  "BuildingData",
                                  "BotData",
                                  "SlaveData",
                                  "ExchangerData",
                                  "ExchangeRateData",
                                  "ResourceGeneratorData",
                                  "StorageData",
                                  "PlayerData",
                                  "ChunkData",
                                  "ElectricityShutDownData",
                                  "AudioSettingsData",
                                  "GlobalGameData"};
    return names[static_cast<int>(k)];
}

Kind KindFromName(const std::string& full) {
    if (NrbfJson::IsDictionaryClass(full)) return Kind::Dictionary;
    // Namespaces are ignored: the class name decides.
    auto dot = full.rfind('.');
    const char* simple = full.c_str() + (dot == std::string::npos ? 0 : dot + 1);
    for (int k = static_cast<int>(Kind::ObjectData); k < static_cast<int>(Kind::Count); ++k)
        if (std::strcmp(simple, KindName(static_cast<Kind>(k))) == 0) return static_cast<Kind>(k);
    return Kind::Unknown;
}

// The record's kind; Unknown for a class the file cannot hold.
Kind KindOf(const SaveRecord& r) {
    // Exact classes are found by their type; anything derived from them by the casts below.
    struct Exact {
        const std::type_info* type;
        Kind kind;
    };
    static const Exact exact[] = {
        {&typeid(DataDictionary), Kind::Dictionary},
        {&typeid(BuildingData), Kind::BuildingData},
        {&typeid(ResourceGeneratorData), Kind::ResourceGeneratorData},
        {&typeid(StorageData), Kind::StorageData},
        {&typeid(SlaveData), Kind::SlaveData},
        {&typeid(ChunkData), Kind::ChunkData},
        {&typeid(ObjectData), Kind::ObjectData},
        {&typeid(BotData), Kind::BotData},
        {&typeid(ExchangerData), Kind::ExchangerData},
        {&typeid(ExchangeRateData), Kind::ExchangeRateData},
        {&typeid(PlayerData), Kind::PlayerData},
        {&typeid(ElectricityShutDownData), Kind::ElectricityShutDownData},
        {&typeid(AudioSettingsData), Kind::AudioSettingsData},
        {&typeid(GlobalGameData), Kind::GlobalGameData},
    };
    const std::type_info& type = typeid(r);
    // Identity first (cheap); equality compares names, for types from another module.
    for (const auto& e : exact)
        if (&type == e.type) return e.kind;
    for (const auto& e : exact)
        if (type == *e.type) return e.kind;
    // Most derived first.
    if (dynamic_cast<const DataDictionary*>(&r)) return Kind::Dictionary;
    if (dynamic_cast<const SlaveData*>(&r)) return Kind::SlaveData;
    if (dynamic_cast<const BotData*>(&r)) return Kind::BotData;
    if (dynamic_cast<const BuildingData*>(&r)) return Kind::BuildingData;
    if (dynamic_cast<const ExchangerData*>(&r)) return Kind::ExchangerData;
    if (dynamic_cast<const ExchangeRateData*>(&r)) return Kind::ExchangeRateData;
    if (dynamic_cast<const ResourceGeneratorData*>(&r)) return Kind::ResourceGeneratorData;
    if (dynamic_cast<const StorageData*>(&r)) return Kind::StorageData;
    if (dynamic_cast<const PlayerData*>(&r)) return Kind::PlayerData;
    if (dynamic_cast<const ObjectData*>(&r)) return Kind::ObjectData;
    if (dynamic_cast<const ChunkData*>(&r)) return Kind::ChunkData;
    if (dynamic_cast<const ElectricityShutDownData*>(&r)) return Kind::ElectricityShutDownData;
    if (dynamic_cast<const AudioSettingsData*>(&r)) return Kind::AudioSettingsData;
    if (dynamic_cast<const GlobalGameData*>(&r)) return Kind::GlobalGameData;
    return Kind::Unknown;
}

// The record's class name as the file stores it, or nullptr.
const char* RecordClassName(const SaveRecord& r) {
    Kind k = KindOf(r);
    return k == Kind::Unknown || k == Kind::Dictionary ? nullptr : KindName(k);
}

// Lays the save tree out in the serializer's order. Every reference takes the next id from
// one counter, also a repeated one (the .NET writer spends an id there too); value records
// get negated ids and stand inline.
class GraphBuilder {
public:
    GraphBuilder(std::string libraryName) : _libraryName(std::move(libraryName)) {}

    NrbfGraph Build(const GlobalGameData& root) {
        _ids.reserve(root.data ? root.data->Count() * 8 + 16 : 16);
        _g.Reserve(root.data ? root.data->Count() * 16 + 16 : 16);
        _g.rootId = _counter++;
        _g.headerId = -1;
        _ids[Key{&root, Item::Root}] = _g.rootId;
        _queue.push_back({_g.rootId, Item::Root, &root});
        while (!_queue.empty()) {
            Pending p = _queue.front();
            _queue.pop_front();
            Emit(p, true);
        }
        return std::move(_g);
    }

private:
    enum class Item { Root, Dictionary, Comparer, PairArray, ResourceArray, ResourceData, Record };
    struct Pending {
        int32_t id;
        Item item;
        const void* ptr;
        size_t count = 0;  // ResourceArray length
    };

    int32_t Library() {
        if (_lib == 0) {
            _lib = _counter++;
            _g.libraries[_lib] = _libraryName;
        }
        return _lib;
    }

    // Class definitions are made once per slot (a record class, the dictionary with and
    // without pairs, ...); the arguments only matter the first time.
    enum Slot { SRoot, SDictEmpty, SDictFull, SComparer, SResourceData, SSkin, SStorage, SPlayer, SChunk, SPower, SAudio,
                SObject, SCount = SObject + 16 };
    template <typename Make>
    const std::shared_ptr<const NrbfClassInfo>& Cached(int slot, Make make) {
        auto& c = _slots[static_cast<size_t>(slot)];
        if (!c) c = make();
        return c;
    }
    std::shared_ptr<const NrbfClassInfo> ClassInfo(std::string name, bool system,
                                                   std::vector<std::string> members,
                                                   std::vector<NrbfTypeInfo> types) {
        auto c = std::make_shared<NrbfClassInfo>();
        c->name = name;
        c->system = system;
        c->libraryId = system ? 0 : Library();
        c->memberNames = std::move(members);
        c->memberTypes = std::move(types);
        c->hasTypes = true;
        return c;
    }

    // A reference member: a new object is queued, a known one is referenced again.
    // Objects owned by one record (its arrays and their entries) cannot be met twice.
    NrbfValue Owned(const void* ptr, Item item, size_t count = 0) {
        int32_t id = _counter++;
        _queue.push_back({id, item, ptr, count});
        return NrbfValue::Ref(id);
    }
    NrbfValue Ref(const void* ptr, Item item, size_t count = 0) {
        int32_t id = _counter++;
        auto [it, added] = _ids.try_emplace(Key{ptr, item}, id);
        if (!added) return NrbfValue::Ref(it->second);
        _queue.push_back({id, item, ptr, count});
        return NrbfValue::Ref(id);
    }

    NrbfValue RecordRef(const std::shared_ptr<SaveRecord>& r) {
        if (!r) return NrbfValue::Null();
        if (dynamic_cast<const DataDictionary*>(r.get())) return Ref(r.get(), Item::Dictionary);
        if (!RecordClassName(*r) || dynamic_cast<const GlobalGameData*>(r.get()))
            throw std::invalid_argument("a save value is of a class the save file cannot hold");
        return Ref(r.get(), Item::Record);
    }

    static NrbfValue Int(int v) { return NrbfValue::Int32(v); }
    static NrbfValue Bool(bool v) { return NrbfValue::Bool(v); }

    void Add(NrbfObject&& o, bool topLevel) { _g.Add(std::move(o), topLevel); }

    NrbfObject ClassObject(int32_t id, std::shared_ptr<const NrbfClassInfo> cls) {
        NrbfObject o;
        o.id = id;
        o.kind = NrbfObject::Kind::Class;
        o.cls = std::move(cls);
        return o;
    }

    void Emit(const Pending& p, bool topLevel) {
        switch (p.item) {
            case Item::Root: {
                auto& root = *static_cast<const GlobalGameData*>(p.ptr);
                auto cls = Cached(SRoot, [&] { return ClassInfo("GlobalGameData", false, {"lastGameDate", "data"},
                                     {Prim(NrbfPrimitive::DateTime), SystemClass(DictionaryName)}); });
                NrbfObject o = ClassObject(p.id, cls);
                o.values.push_back(NrbfValue::Prim(NrbfPrimitive::DateTime, root.lastGameDate.ToBinary()));
                o.values.push_back(root.data ? Ref(root.data.get(), Item::Dictionary) : NrbfValue::Null());
                Add(std::move(o), topLevel);
                break;
            }
            case Item::Dictionary: {
                auto& d = *static_cast<const DataDictionary*>(p.ptr);
                NrbfObject o = ClassObject(p.id, Cached(d.Allocated() ? SDictFull : SDictEmpty, [&] {
                    std::vector<std::string> members{"Version", "Comparer", "HashSize"};
                    std::vector<NrbfTypeInfo> types{Prim(NrbfPrimitive::Int32), SystemClass(ComparerName),
                                                    Prim(NrbfPrimitive::Int32)};
                    if (d.Allocated()) {
                        members.push_back("KeyValuePairs");
                        types.push_back(SystemClass(PairName + "[]"));
                    }
                    return ClassInfo(DictionaryName, true, std::move(members), std::move(types));
                }));
                o.values.reserve(4);
                o.values.push_back(Int(d.Version()));
                o.values.push_back(Ref(&_comparerToken, Item::Comparer));
                o.values.push_back(Int(d.HashSize()));
                if (d.Allocated()) o.values.push_back(Owned(&d.Entries(), Item::PairArray));
                Add(std::move(o), topLevel);
                break;
            }
            case Item::Comparer:
                Add(ClassObject(p.id, Cached(SComparer, [&] { return ClassInfo(ComparerName, true, {}, {}); })), topLevel);
                break;
            case Item::PairArray: {
                auto& entries = *static_cast<const std::vector<DataDictionary::Entry>*>(p.ptr);
                NrbfObject a;
                a.id = p.id;
                a.kind = NrbfObject::Kind::Array;
                a.X().arrayRecord = NrbfArrayRecord::Binary;
                a.X().shape = NrbfArrayShape::Single;
                a.X().lengths = {static_cast<int32_t>(entries.size())};
                a.X().elementType = SystemClass(PairName);
                // The array is added before its inline pairs so the top-level order stays the
                // order of writing; values are filled in place afterwards.
                size_t pos = _g.Add(std::move(a), topLevel);
                std::pmr::vector<NrbfValue> slots;
                slots.reserve(entries.size());
                for (const auto& e : entries) {
                    int32_t pairId = -(_counter++);
                    if (!_pairClass) {
                        NrbfTypeInfo valueType;
                        if (!e.second) valueType.binaryType = NrbfBinaryType::Object;
                        else if (dynamic_cast<const DataDictionary*>(e.second.get())) valueType = SystemClass(DictionaryName);
                        else valueType = Class(RecordClassName(*e.second) ? RecordClassName(*e.second) : "", Library());
                        _pairClass = ClassInfo(PairName, true, {"key", "value"}, {Prim(NrbfPrimitive::Int32), valueType});
                    }
                    NrbfObject pair = ClassObject(pairId, _pairClass);
                    pair.values.reserve(2);
                    pair.values.push_back(Int(e.first));
                    pair.values.push_back(RecordRef(e.second));
                    _g.Add(std::move(pair), false);
                    slots.push_back(NrbfValue::Ref(pairId, true));
                }
                _g.At(pos).values = std::move(slots);
                break;
            }
            case Item::ResourceArray: {
                auto& items = *static_cast<const std::vector<ResourceData>*>(p.ptr);
                NrbfObject a;
                a.id = p.id;
                a.kind = NrbfObject::Kind::Array;
                a.X().arrayRecord = NrbfArrayRecord::Binary;
                a.X().shape = NrbfArrayShape::Single;
                a.X().lengths = {static_cast<int32_t>(p.count)};
                a.X().elementType = Class(ResourceDataName, Library());
                a.values.reserve(p.count);
                for (size_t i = 0; i < p.count; ++i) a.values.push_back(Owned(&items[i], Item::ResourceData));
                Add(std::move(a), topLevel);
                break;
            }
            case Item::ResourceData: {
                auto& r = *static_cast<const ResourceData*>(p.ptr);
                NrbfObject o = ClassObject(p.id, Cached(SResourceData, [&] { return ClassInfo(ResourceDataName, false, {"numberResource", "countResource"},
                                                           {Prim(NrbfPrimitive::Int32), Prim(NrbfPrimitive::Int32)}); }));
                o.values = {Int(r.numberResource), Int(r.countResource)};
                Add(std::move(o), topLevel);
                break;
            }
            case Item::Record: EmitRecord(p.id, *static_cast<const SaveRecord*>(p.ptr), topLevel); break;
        }
    }

    NrbfValue ResourceArray(const std::vector<ResourceData>& v) {
        return Owned(&v, Item::ResourceArray, v.size());
    }

    void EmitRecord(int32_t id, const SaveRecord& r, bool topLevel) {
        const char* name = RecordClassName(r);
        const NrbfTypeInfo i32 = Prim(NrbfPrimitive::Int32), b = Prim(NrbfPrimitive::Boolean);
        if (auto* s = dynamic_cast<const StorageData*>(&r)) {
            NrbfObject o = ClassObject(id, Cached(SStorage, [&] { return ClassInfo(name, false, {"resourceCounts", "capacity", "level", "price"},
                                                     {Class(ResourceDataName + "[]", Library()), i32, i32, i32}); }));
            o.values.push_back(ResourceArray(s->resourceCounts));
            o.values.insert(o.values.end(), {Int(s->capacity), Int(s->level), Int(s->price)});
            Add(std::move(o), topLevel);
        } else if (auto* pd = dynamic_cast<const PlayerData*>(&r)) {
            NrbfObject o = ClassObject(
                id, Cached(SPlayer, [&] { return ClassInfo(name, false,
                              {"resourceCounts", "lastChunkIndex", "skinSettings", "totalCollectedMoney",
                               "sawExtratrader", "sawCashRain", "level", "price"},
                              {Class(ResourceDataName + "[]", Library()), i32, Class("SkinSettings", Library()), i32, b, b,
                               i32, i32}); }));
            o.values.push_back(ResourceArray(pd->resourceCounts));
            o.values.push_back(Int(pd->lastChunkIndex));
            int32_t skinId = -(_counter++);
            NrbfObject skin = ClassObject(skinId, Cached(SSkin, [&] { return ClassInfo("SkinSettings", false, {"skinNumber", "skinStage", "colorNumber"},
                                                            {i32, i32, i32}); }));
            skin.values = {Int(pd->skinSettings.skinNumber), Int(pd->skinSettings.skinStage),
                           Int(pd->skinSettings.colorNumber)};
            o.values.push_back(NrbfValue::Ref(skinId, true));
            o.values.insert(o.values.end(), {Int(pd->totalCollectedMoney), Bool(pd->sawExtratrader),
                                             Bool(pd->sawCashRain), Int(pd->level), Int(pd->price)});
            Add(std::move(o), topLevel);
            _g.Add(std::move(skin), false);
        } else if (auto* od = dynamic_cast<const ObjectData*>(&r)) {
            NrbfObject o = ClassObject(id, Cached(SObject + static_cast<int>(KindFromName(name)), [&] { return ClassInfo(name, false,
                                                  {"level", "price"}, {i32, i32}); }));
            o.values = {Int(od->level), Int(od->price)};
            Add(std::move(o), topLevel);
        } else if (auto* c = dynamic_cast<const ChunkData*>(&r)) {
            NrbfObject o = ClassObject(id, Cached(SChunk, [&] { return ClassInfo(name, false, {"isActive"}, {b}); }));
            o.values = {Bool(c->isActive)};
            Add(std::move(o), topLevel);
        } else if (auto* e = dynamic_cast<const ElectricityShutDownData*>(&r)) {
            NrbfObject o = ClassObject(id, Cached(SPower, [&] { return ClassInfo(name, false, {"ShutDownStartDate", "ShutDownEnabled"},
                                                     {Prim(NrbfPrimitive::DateTime), b}); }));
            o.values = {NrbfValue::Prim(NrbfPrimitive::DateTime, e->ShutDownStartDate.ToBinary()), Bool(e->ShutDownEnabled)};
            Add(std::move(o), topLevel);
        } else if (auto* a = dynamic_cast<const AudioSettingsData*>(&r)) {
            NrbfObject o = ClassObject(id, Cached(SAudio, [&] { return ClassInfo(name, false, {"MusicIsActive", "SoundsIsActive", "HapticIsActive"},
                                                     {b, b, b}); }));
            o.values = {Bool(a->MusicIsActive), Bool(a->SoundsIsActive), Bool(a->HapticIsActive)};
            Add(std::move(o), topLevel);
        }
    }

    NrbfGraph _g;
    std::string _libraryName;
    int32_t _counter = 1;
    int32_t _lib = 0;
    std::deque<Pending> _queue;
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
    std::unordered_map<Key, int32_t, KeyHash> _ids;
    std::array<std::shared_ptr<const NrbfClassInfo>, SCount> _slots;
    std::shared_ptr<const NrbfClassInfo> _pairClass;
    char _comparerToken = 0;
};


// Writes the save tree straight to bytes in the same layout as ToGraph + NrbfWriter (a test
// holds the two to the same output); the save path uses this, the tools use the graph.
class StreamWriter {
public:
    StreamWriter(std::string libraryName, std::string& out) : _libraryName(std::move(libraryName)), _out(out) {}

    void Build(const GlobalGameData& root) {
        _out.clear();
        _out.reserve(root.data ? root.data->Count() * 600 + 4096 : 4096);
        _ids.reserve(root.data ? root.data->Count() * 8 + 16 : 16);
        const int32_t rootId = _counter++;
        U8(0);
        I32(rootId);
        I32(-1);
        I32(1);
        I32(0);
        _ids[Key{&root, Item::Root}] = rootId;
        _queue.push_back({rootId, Item::Root, &root});
        while (!_queue.empty()) {
            Pending p = _queue.front();
            _queue.pop_front();
            Emit(p);
        }
        U8(11);
    }

private:
    enum class Item { Root, Dictionary, Comparer, PairArray, ResourceArray, ResourceData, Record };
    struct Pending {
        int32_t id;
        Item item;
        const void* ptr;
        size_t count = 0;
    };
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
    enum Slot { SRoot, SDictEmpty, SDictFull, SComparer, SResourceData, SSkin, SStorage, SPlayer, SChunk, SPower, SAudio,
                SPair, SObject, SCount = SObject + 16 };

    void U8(uint8_t b) { _out.push_back(static_cast<char>(b)); }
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

    int32_t Library() {
        if (_lib == 0) {
            _lib = _counter++;
            U8(12);
            I32(_lib);
            Str(_libraryName);
        }
        return _lib;
    }

    struct Member {
        const char* name;
        NrbfBinaryType type;
        NrbfPrimitive primitive;  // Primitive members
        std::string_view cls;     // SystemClass and Class members
    };
    // Opens an object record: ClassWithId when the class was written before, else its full
    // definition (the library first for our own classes).
    void Class(int slot, int32_t id, std::string_view name, bool system, std::initializer_list<Member> members) {
        int32_t& defined = _defined[static_cast<size_t>(slot)];
        if (defined != 0) {
            U8(1);
            I32(id);
            I32(defined);
            return;
        }
        defined = id;
        for (const auto& m : members)
            if (m.type == NrbfBinaryType::Class) Library();
        int32_t lib = system ? 0 : Library();
        U8(system ? 4 : 5);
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
        if (!system) I32(lib);
    }
    static Member Int(const char* n) { return {n, NrbfBinaryType::Primitive, NrbfPrimitive::Int32, {}}; }
    static Member Bool(const char* n) { return {n, NrbfBinaryType::Primitive, NrbfPrimitive::Boolean, {}}; }
    static Member Date(const char* n) { return {n, NrbfBinaryType::Primitive, NrbfPrimitive::DateTime, {}}; }
    static Member Sys(const char* n, std::string_view c) { return {n, NrbfBinaryType::SystemClass, NrbfPrimitive::None, c}; }
    static Member Cls(const char* n, std::string_view c) { return {n, NrbfBinaryType::Class, NrbfPrimitive::None, c}; }

    void Reference(int32_t id) {
        U8(9);
        I32(id);
    }
    void Owned(const void* ptr, Item item, size_t count = 0) {
        int32_t id = _counter++;
        _queue.push_back({id, item, ptr, count});
        Reference(id);
    }
    void Shared(const void* ptr, Item item) {
        int32_t id = _counter++;
        auto [it, added] = _ids.try_emplace(Key{ptr, item}, id);
        if (added) _queue.push_back({id, item, ptr, 0});
        Reference(it->second);
    }
    void Value(const std::shared_ptr<SaveRecord>& r) {
        if (!r) return U8(10);
        Kind k = KindOf(*r);
        if (k == Kind::Dictionary) return Shared(r.get(), Item::Dictionary);
        if (k == Kind::Unknown || k == Kind::GlobalGameData)
            throw std::invalid_argument("a save value is of a class the save file cannot hold");
        Shared(r.get(), Item::Record);
    }

    void Emit(const Pending& p) {
        switch (p.item) {
            case Item::Root: {
                auto& root = *static_cast<const GlobalGameData*>(p.ptr);
                Class(SRoot, p.id, "GlobalGameData", false, {Date("lastGameDate"), Sys("data", DictionaryName)});
                I64(root.lastGameDate.ToBinary());
                if (root.data) Shared(root.data.get(), Item::Dictionary);
                else U8(10);
                break;
            }
            case Item::Dictionary: {
                auto& d = *static_cast<const DataDictionary*>(p.ptr);
                if (d.Allocated())
                    Class(SDictFull, p.id, DictionaryName, true,
                          {Int("Version"), Sys("Comparer", ComparerName), Int("HashSize"), Sys("KeyValuePairs", _pairArrayName)});
                else
                    Class(SDictEmpty, p.id, DictionaryName, true, {Int("Version"), Sys("Comparer", ComparerName), Int("HashSize")});
                I32(d.Version());
                Shared(&_comparerToken, Item::Comparer);
                I32(d.HashSize());
                if (d.Allocated()) Owned(&d.Entries(), Item::PairArray);
                break;
            }
            case Item::Comparer: Class(SComparer, p.id, ComparerName, true, {}); break;
            case Item::PairArray: {
                auto& entries = *static_cast<const std::vector<DataDictionary::Entry>*>(p.ptr);
                U8(7);
                I32(p.id);
                U8(0);
                I32(1);
                I32(static_cast<int32_t>(entries.size()));
                U8(static_cast<uint8_t>(NrbfBinaryType::SystemClass));
                Str(PairName);
                for (const auto& e : entries) {
                    int32_t pairId = -(_counter++);
                    if (_defined[SPair] == 0) {
                        // The pair's value type is recorded from the first pair, as .NET does.
                        if (!e.second) Class(SPair, pairId, PairName, true, {Int("key"), {"value", NrbfBinaryType::Object, NrbfPrimitive::None, {}}});
                        else if (dynamic_cast<const DataDictionary*>(e.second.get()))
                            Class(SPair, pairId, PairName, true, {Int("key"), Sys("value", DictionaryName)});
                        else {
                            const char* n = RecordClassName(*e.second);
                            Class(SPair, pairId, PairName, true, {Int("key"), Cls("value", n ? n : "")});
                        }
                    } else {
                        Class(SPair, pairId, PairName, true, {});
                    }
                    I32(e.first);
                    Value(e.second);
                }
                break;
            }
            case Item::ResourceArray: {
                auto& items = *static_cast<const std::vector<ResourceData>*>(p.ptr);
                int32_t lib = Library();
                U8(7);
                I32(p.id);
                U8(0);
                I32(1);
                I32(static_cast<int32_t>(items.size()));
                U8(static_cast<uint8_t>(NrbfBinaryType::Class));
                Str(ResourceDataName);
                I32(lib);
                for (const auto& r : items) Owned(&r, Item::ResourceData);
                break;
            }
            case Item::ResourceData: {
                auto& r = *static_cast<const ResourceData*>(p.ptr);
                Class(SResourceData, p.id, ResourceDataName, false, {Int("numberResource"), Int("countResource")});
                I32(r.numberResource);
                I32(r.countResource);
                break;
            }
            case Item::Record: Record(p.id, *static_cast<const SaveRecord*>(p.ptr)); break;
        }
    }

    void Record(int32_t id, const SaveRecord& r) {
        const Kind kind = KindOf(r);
        const char* name = KindName(kind);
        if (kind >= Kind::ObjectData && kind <= Kind::ResourceGeneratorData) {
            auto& od = static_cast<const ObjectData&>(r);
            Class(SObject + static_cast<int>(kind), id, name, false, {Int("level"), Int("price")});
            I32(od.level);
            I32(od.price);
        } else if (auto* s = dynamic_cast<const StorageData*>(&r)) {
            Class(SStorage, id, name, false,
                  {Cls("resourceCounts", _resourceArrayName), Int("capacity"), Int("level"), Int("price")});
            Owned(&s->resourceCounts, Item::ResourceArray);
            I32(s->capacity);
            I32(s->level);
            I32(s->price);
        } else if (auto* pd = dynamic_cast<const PlayerData*>(&r)) {
            Class(SPlayer, id, name, false,
                  {Cls("resourceCounts", _resourceArrayName), Int("lastChunkIndex"), Cls("skinSettings", "SkinSettings"),
                   Int("totalCollectedMoney"), Bool("sawExtratrader"), Bool("sawCashRain"), Int("level"), Int("price")});
            Owned(&pd->resourceCounts, Item::ResourceArray);
            I32(pd->lastChunkIndex);
            int32_t skinId = -(_counter++);
            Class(SSkin, skinId, "SkinSettings", false, {Int("skinNumber"), Int("skinStage"), Int("colorNumber")});
            I32(pd->skinSettings.skinNumber);
            I32(pd->skinSettings.skinStage);
            I32(pd->skinSettings.colorNumber);
            I32(pd->totalCollectedMoney);
            U8(pd->sawExtratrader ? 1 : 0);
            U8(pd->sawCashRain ? 1 : 0);
            I32(pd->level);
            I32(pd->price);
        } else if (auto* od = dynamic_cast<const ObjectData*>(&r)) {
            Class(SObject + static_cast<int>(KindFromName(name)), id, name, false, {Int("level"), Int("price")});
            I32(od->level);
            I32(od->price);
        } else if (auto* c = dynamic_cast<const ChunkData*>(&r)) {
            Class(SChunk, id, name, false, {Bool("isActive")});
            U8(c->isActive ? 1 : 0);
        } else if (auto* e = dynamic_cast<const ElectricityShutDownData*>(&r)) {
            Class(SPower, id, name, false, {Date("ShutDownStartDate"), Bool("ShutDownEnabled")});
            I64(e->ShutDownStartDate.ToBinary());
            U8(e->ShutDownEnabled ? 1 : 0);
        } else if (auto* a = dynamic_cast<const AudioSettingsData*>(&r)) {
            Class(SAudio, id, name, false, {Bool("MusicIsActive"), Bool("SoundsIsActive"), Bool("HapticIsActive")});
            U8(a->MusicIsActive ? 1 : 0);
            U8(a->SoundsIsActive ? 1 : 0);
            U8(a->HapticIsActive ? 1 : 0);
        }
    }

    std::string _libraryName;
    std::string& _out;
    int32_t _counter = 1;
    int32_t _lib = 0;
    std::deque<Pending> _queue;
    std::unordered_map<Key, int32_t, KeyHash> _ids;
    std::array<int32_t, SCount> _defined{};
    const std::string _pairArrayName = PairName + "[]";
    const std::string _resourceArrayName = ResourceDataName + "[]";
    char _comparerToken = 0;
};

// ---- reading ----

struct MapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class GraphReader {
public:
    explicit GraphReader(const NrbfGraph& g) : _g(g) {}

    std::shared_ptr<GlobalGameData> Root() {
        const NrbfObject* root = _g.Root();
        if (!root || root->kind != NrbfObject::Kind::Class)
            throw MapError("the root of the file is not a class object");
        if (PlanOf(*root).kind != Kind::GlobalGameData)
            throw MapError("the root of the file is a " + root->cls->name + ", not a GlobalGameData");
        DateTime stamp;
        if (const NrbfValue* v = root->Member("lastGameDate")) stamp = DateOf(*v, "GlobalGameData.lastGameDate");
        std::shared_ptr<DataDictionary> data;
        if (const NrbfValue* v = root->Member("data"); v && !v->IsNull()) {
            auto rec = Value(*v, 0);
            data = std::dynamic_pointer_cast<DataDictionary>(rec);
            if (!data) throw MapError("GlobalGameData.data is not a dictionary");
        }
        return std::make_shared<GlobalGameData>(stamp, data);
    }

private:
    static constexpr int MaxDepth = 64;

    // What a class definition is and where its members sit, worked out once per definition.
    enum class M { Level, Price, Capacity, Resources, LastChunk, Skin, Collected, SawTrader, SawRain, IsActive, StartDate,
             Enabled, Music, Sounds, Haptic, Version, HashSize, Pairs, Key, ValueM, Number, CountM, SkinNumber,
             SkinStage, Color, Count };
    static constexpr int MCount = static_cast<int>(M::Count);
    struct Plan {
        Kind kind = Kind::Unknown;
        std::array<int, static_cast<size_t>(M::Count)> at{};
    };
    const Plan& PlanOf(const NrbfObject& o) {
        // Objects of one class tend to come in runs (pairs, records of an array).
        if (o.cls.get() == _lastClass) return *_lastPlan;
        auto it = _plans.find(o.cls.get());
        if (it != _plans.end()) {
            _lastClass = o.cls.get();
            _lastPlan = &it->second;
            return it->second;
        }
        static const char* names[MCount] = {"level",          "price",           "capacity",       "resourceCounts",
                                            "lastChunkIndex", "skinSettings",    "totalCollectedMoney",
                                            "sawExtratrader", "sawCashRain",     "isActive",       "ShutDownStartDate",
                                            "ShutDownEnabled", "MusicIsActive",  "SoundsIsActive", "HapticIsActive",
                                            "Version",        "HashSize",        "KeyValuePairs",  "key",
                                            "value",          "numberResource",  "countResource",  "skinNumber",
                                            "skinStage",      "colorNumber"};
        Plan plan;
        plan.kind = KindFromName(o.cls->name);
        for (int m = 0; m < MCount; ++m) plan.at[static_cast<size_t>(m)] = o.cls->MemberIndex(names[m]);
        return _plans.emplace(o.cls.get(), plan).first->second;
    }
    static const NrbfValue* At(const NrbfObject& o, const Plan& p, M m) {
        int i = p.at[static_cast<size_t>(m)];
        return i < 0 || static_cast<size_t>(i) >= o.values.size() ? nullptr : &o.values[static_cast<size_t>(i)];
    }

    const NrbfObject& Deref(const NrbfValue& v, const char* where) {
        const NrbfObject* o = _g.Deref(v);
        if (!o) throw MapError(std::string(where) + " does not refer to an object");
        return *o;
    }

    DateTime DateOf(const NrbfValue& v, const std::string& where) {
        if (!v.IsPrim(NrbfPrimitive::DateTime)) throw MapError(where + " is not a DateTime");
        return DateTime::FromBinary(v.bits);
    }

    int Int(const NrbfObject& o, const Plan& p, M m) {
        const NrbfValue* v = At(o, p, m);
        if (!v) return 0;
        if (!v->IsPrim(NrbfPrimitive::Int32))
            throw MapError(o.cls->name + "." + o.cls->memberNames[static_cast<size_t>(p.at[static_cast<size_t>(m)])] + " is not an Int32");
        return v->AsInt32();
    }
    bool Bool(const NrbfObject& o, const Plan& p, M m, bool fallback) {
        const NrbfValue* v = At(o, p, m);
        if (!v) return fallback;
        if (!v->IsPrim(NrbfPrimitive::Boolean))
            throw MapError(o.cls->name + "." + o.cls->memberNames[static_cast<size_t>(p.at[static_cast<size_t>(m)])] + " is not a Boolean");
        return v->AsBool();
    }

    std::vector<ResourceData> Resources(const NrbfObject& o, const Plan& p) {
        std::vector<ResourceData> out;
        const NrbfValue* v = At(o, p, M::Resources);
        if (!v || v->IsNull()) return out;
        const NrbfObject& arr = Deref(*v, "resourceCounts");
        if (arr.kind != NrbfObject::Kind::Array) throw MapError(o.cls->name + ".resourceCounts is not an array");
        out.reserve(arr.values.size());
        for (const auto& e : arr.values) {
            if (e.IsNull()) continue;
            const NrbfObject& rd = Deref(e, "a resourceCounts entry");
            if (rd.kind != NrbfObject::Kind::Class || !IsSimpleName(rd.cls->name, "ResourceData"))
                throw MapError("a resourceCounts entry is not a ResourceData");
            const Plan& rp = PlanOf(rd);
            out.emplace_back(Int(rd, rp, M::Number), Int(rd, rp, M::CountM));
        }
        return out;
    }
    static bool IsSimpleName(const std::string& full, const char* simple) {
        auto dot = full.rfind('.');
        return std::strcmp(full.c_str() + (dot == std::string::npos ? 0 : dot + 1), simple) == 0;
    }

    std::shared_ptr<SaveRecord> Value(const NrbfValue& v, int depth) {
        if (v.IsNull()) return nullptr;
        if (!v.IsRef()) throw MapError("a dictionary value is a bare primitive, not a record");
        const NrbfObject& o = Deref(v, "a dictionary value");
        if (o.kind != NrbfObject::Kind::Class) throw MapError("a dictionary value is not a record");
        const Plan& plan = PlanOf(o);
        if (plan.kind != Kind::Dictionary) return Record(o, plan);
        // Dictionaries are the only values that hold others: guard against sharing and cycles.
        if (depth > MaxDepth) throw MapError("dictionaries nested deeper than 64 levels");
        auto done = _done.find(o.id);
        if (done != _done.end()) {
            if (!done->second) throw MapError("a dictionary contains itself");
            return done->second;
        }
        _done.emplace(o.id, nullptr);
        auto result = Dictionary(o, plan, depth);
        _done[o.id] = result;
        return result;
    }

    std::shared_ptr<SaveRecord> Record(const NrbfObject& o, const Plan& p) {
        auto level = [&] { return Int(o, p, M::Level); };
        auto price = [&] { return Int(o, p, M::Price); };
        switch (p.kind) {
            case Kind::ObjectData: return std::make_shared<ObjectData>(level(), price());
            case Kind::BuildingData: return std::make_shared<BuildingData>(level(), price());
            case Kind::BotData: return std::make_shared<BotData>(level(), price());
            case Kind::SlaveData: return std::make_shared<SlaveData>(level(), price());
            case Kind::ExchangerData: return std::make_shared<ExchangerData>(level(), price());
            case Kind::ExchangeRateData: return std::make_shared<ExchangeRateData>(level(), price());
            case Kind::ResourceGeneratorData: return std::make_shared<ResourceGeneratorData>(level(), price());
            case Kind::StorageData:
                return std::make_shared<StorageData>(Resources(o, p), level(), Int(o, p, M::Capacity), price());
            case Kind::PlayerData: {
                SkinSettings skin;
                if (const NrbfValue* s = At(o, p, M::Skin); s && !s->IsNull()) {
                    const NrbfObject& so = Deref(*s, "PlayerData.skinSettings");
                    if (so.kind != NrbfObject::Kind::Class || !IsSimpleName(so.cls->name, "SkinSettings"))
                        throw MapError("PlayerData.skinSettings is not a SkinSettings");
                    const Plan& sp = PlanOf(so);
                    skin = SkinSettings(Int(so, sp, M::SkinNumber), Int(so, sp, M::SkinStage), Int(so, sp, M::Color));
                }
                return std::make_shared<PlayerData>(Resources(o, p), Int(o, p, M::LastChunk), level(), price(), skin,
                                                    Int(o, p, M::Collected), Bool(o, p, M::SawTrader, false),
                                                    Bool(o, p, M::SawRain, false));
            }
            case Kind::ChunkData: return std::make_shared<ChunkData>(Bool(o, p, M::IsActive, false));
            case Kind::ElectricityShutDownData: {
                DateTime start;
                if (const NrbfValue* d = At(o, p, M::StartDate))
                    start = DateOf(*d, "ElectricityShutDownData.ShutDownStartDate");
                return std::make_shared<ElectricityShutDownData>(start, Bool(o, p, M::Enabled, false));
            }
            case Kind::AudioSettingsData:
                return std::make_shared<AudioSettingsData>(Bool(o, p, M::Music, true), Bool(o, p, M::Sounds, true),
                                                           Bool(o, p, M::Haptic, true));
            default: throw MapError("unknown record class " + o.cls->name);
        }
    }

    std::shared_ptr<SaveRecord> Dictionary(const NrbfObject& o, const Plan& plan, int depth) {
        auto d = std::make_shared<DataDictionary>();
        const NrbfValue* pairs = At(o, plan, M::Pairs);
        if (pairs && !pairs->IsNull()) {
            const NrbfObject& arr = Deref(*pairs, "Dictionary.KeyValuePairs");
            if (arr.kind != NrbfObject::Kind::Array) throw MapError("Dictionary.KeyValuePairs is not an array");
            d->Reserve(arr.values.size());
            for (const auto& e : arr.values) {
                const NrbfObject& p = Deref(e, "a dictionary pair");
                if (p.kind != NrbfObject::Kind::Class) throw MapError("a dictionary pair is not a KeyValuePair");
                const Plan& pp = PlanOf(p);
                const NrbfValue* k = At(p, pp, M::Key);
                if (!k || !k->IsPrim(NrbfPrimitive::Int32)) throw MapError("a dictionary key is not an Int32");
                const NrbfValue* val = At(p, pp, M::ValueM);
                if (!d->Add(k->AsInt32(), val ? Value(*val, depth + 1) : nullptr))
                    throw MapError("dictionary key " + std::to_string(k->AsInt32()) + " appears twice");
            }
        }
        int version = Int(o, plan, M::Version);
        int hashSize = Int(o, plan, M::HashSize);
        // Keep the file's bookkeeping where it is consistent, so a rewrite gives the same bytes.
        if (pairs && hashSize >= static_cast<int>(d->Count()) && hashSize > 0) d->RestoreBookkeeping(version, hashSize);
        else if (!pairs && d->Count() == 0) d->RestoreBookkeeping(version, 0);
        return d;
    }

    const NrbfGraph& _g;
    std::unordered_map<const NrbfClassInfo*, Plan> _plans;  // node-based: plans never move
    const NrbfClassInfo* _lastClass = nullptr;
    const Plan* _lastPlan = nullptr;
    // Dictionaries converted (null while one is being converted: met again, it contains itself).
    std::unordered_map<int32_t, std::shared_ptr<SaveRecord>> _done;
};

}  // namespace

NrbfGraph GameDataFormat::ToGraph(const GlobalGameData& root, const std::string& libraryName) {
    return GraphBuilder(libraryName).Build(root);
}

GameDataFormat::LoadResult GameDataFormat::FromGraph(const NrbfGraph& graph) {
    LoadResult r;
    try {
        r.data = GraphReader(graph).Root();
    } catch (const MapError& e) {
        r.error = e.what();
    }
    return r;
}

std::string GameDataFormat::Serialize(const GlobalGameData& root, const std::string& libraryName) {
    std::string out;
    StreamWriter(libraryName, out).Build(root);
    return out;
}

GameDataFormat::LoadResult GameDataFormat::Deserialize(const std::string& bytes) {
    NrbfReadResult read = NrbfReader::Read(bytes);
    if (!read.ok()) {
        LoadResult r;
        r.error = read.error;
        return r;
    }
    return FromGraph(*read.graph);
}
