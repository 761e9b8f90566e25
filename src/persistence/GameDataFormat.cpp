#include "persistence/GameDataFormat.h"

#include <deque>
#include <map>
#include <stdexcept>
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

// The record's class name as the file stores it.
const char* RecordClassName(const SaveRecord& r) {
    // Most derived first.
    if (dynamic_cast<const SlaveData*>(&r)) return "SlaveData";
    if (dynamic_cast<const BotData*>(&r)) return "BotData";
    if (dynamic_cast<const BuildingData*>(&r)) return "BuildingData";
    if (dynamic_cast<const ExchangerData*>(&r)) return "ExchangerData";
    if (dynamic_cast<const ExchangeRateData*>(&r)) return "ExchangeRateData";
    if (dynamic_cast<const ResourceGeneratorData*>(&r)) return "ResourceGeneratorData";
    if (dynamic_cast<const StorageData*>(&r)) return "StorageData";
    if (dynamic_cast<const PlayerData*>(&r)) return "PlayerData";
    if (dynamic_cast<const ObjectData*>(&r)) return "ObjectData";
    if (dynamic_cast<const ChunkData*>(&r)) return "ChunkData";
    if (dynamic_cast<const ElectricityShutDownData*>(&r)) return "ElectricityShutDownData";
    if (dynamic_cast<const AudioSettingsData*>(&r)) return "AudioSettingsData";
    if (dynamic_cast<const GlobalGameData*>(&r)) return "GlobalGameData";
    return nullptr;
}

// Lays the save tree out in the serializer's order. Every reference takes the next id from
// one counter, also a repeated one (the .NET writer spends an id there too); value records
// get negated ids and stand inline.
class GraphBuilder {
public:
    GraphBuilder(std::string libraryName) : _libraryName(std::move(libraryName)) {}

    NrbfGraph Build(const GlobalGameData& root) {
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

    std::shared_ptr<const NrbfClassInfo> ClassInfo(const std::string& name, bool system,
                                                   std::vector<std::string> members,
                                                   std::vector<NrbfTypeInfo> types) {
        std::string key = name;
        for (auto& m : members) key += "|" + m;
        auto it = _classes.find(key);
        if (it != _classes.end()) return it->second;
        auto c = std::make_shared<NrbfClassInfo>();
        c->name = name;
        c->system = system;
        c->libraryId = system ? 0 : Library();
        c->memberNames = std::move(members);
        c->memberTypes = std::move(types);
        c->hasTypes = true;
        _classes[key] = c;
        return c;
    }

    // A reference member: a new object is queued, a known one is referenced again.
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
                auto cls = ClassInfo("GlobalGameData", false, {"lastGameDate", "data"},
                                     {Prim(NrbfPrimitive::DateTime), SystemClass(DictionaryName)});
                NrbfObject o = ClassObject(p.id, cls);
                o.values.push_back(NrbfValue::Prim(NrbfPrimitive::DateTime, root.lastGameDate.ToBinary()));
                o.values.push_back(root.data ? Ref(root.data.get(), Item::Dictionary) : NrbfValue::Null());
                Add(std::move(o), topLevel);
                break;
            }
            case Item::Dictionary: {
                auto& d = *static_cast<const DataDictionary*>(p.ptr);
                std::vector<std::string> members{"Version", "Comparer", "HashSize"};
                std::vector<NrbfTypeInfo> types{Prim(NrbfPrimitive::Int32), SystemClass(ComparerName),
                                                Prim(NrbfPrimitive::Int32)};
                if (d.Allocated()) {
                    members.push_back("KeyValuePairs");
                    types.push_back(SystemClass(PairName + "[]"));
                }
                NrbfObject o = ClassObject(p.id, ClassInfo(DictionaryName, true, members, types));
                o.values.push_back(Int(d.Version()));
                o.values.push_back(Ref(&_comparerToken, Item::Comparer));
                o.values.push_back(Int(d.HashSize()));
                if (d.Allocated()) o.values.push_back(Ref(&d.Entries(), Item::PairArray));
                Add(std::move(o), topLevel);
                break;
            }
            case Item::Comparer:
                Add(ClassObject(p.id, ClassInfo(ComparerName, true, {}, {})), topLevel);
                break;
            case Item::PairArray: {
                auto& entries = *static_cast<const std::vector<DataDictionary::Entry>*>(p.ptr);
                NrbfObject a;
                a.id = p.id;
                a.kind = NrbfObject::Kind::Array;
                a.arrayRecord = NrbfArrayRecord::Binary;
                a.shape = NrbfArrayShape::Single;
                a.lengths = {static_cast<int32_t>(entries.size())};
                a.elementType = SystemClass(PairName);
                // The array is added before its inline pairs so the top-level order stays the
                // order of writing; values are filled in place afterwards.
                size_t pos = _g.Add(std::move(a), topLevel);
                std::vector<NrbfValue> slots;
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
                a.arrayRecord = NrbfArrayRecord::Binary;
                a.shape = NrbfArrayShape::Single;
                a.lengths = {static_cast<int32_t>(p.count)};
                a.elementType = Class(ResourceDataName, Library());
                for (size_t i = 0; i < p.count; ++i) a.values.push_back(Ref(&items[i], Item::ResourceData));
                Add(std::move(a), topLevel);
                break;
            }
            case Item::ResourceData: {
                auto& r = *static_cast<const ResourceData*>(p.ptr);
                NrbfObject o = ClassObject(p.id, ClassInfo(ResourceDataName, false, {"numberResource", "countResource"},
                                                           {Prim(NrbfPrimitive::Int32), Prim(NrbfPrimitive::Int32)}));
                o.values = {Int(r.numberResource), Int(r.countResource)};
                Add(std::move(o), topLevel);
                break;
            }
            case Item::Record: EmitRecord(p.id, *static_cast<const SaveRecord*>(p.ptr), topLevel); break;
        }
    }

    NrbfValue ResourceArray(const std::vector<ResourceData>& v) {
        return Ref(&v, Item::ResourceArray, v.size());
    }

    void EmitRecord(int32_t id, const SaveRecord& r, bool topLevel) {
        const std::string name = RecordClassName(r);
        const NrbfTypeInfo i32 = Prim(NrbfPrimitive::Int32), b = Prim(NrbfPrimitive::Boolean);
        if (auto* s = dynamic_cast<const StorageData*>(&r)) {
            NrbfObject o = ClassObject(id, ClassInfo(name, false, {"resourceCounts", "capacity", "level", "price"},
                                                     {Class(ResourceDataName + "[]", Library()), i32, i32, i32}));
            o.values.push_back(ResourceArray(s->resourceCounts));
            o.values.insert(o.values.end(), {Int(s->capacity), Int(s->level), Int(s->price)});
            Add(std::move(o), topLevel);
        } else if (auto* pd = dynamic_cast<const PlayerData*>(&r)) {
            NrbfObject o = ClassObject(
                id, ClassInfo(name, false,
                              {"resourceCounts", "lastChunkIndex", "skinSettings", "totalCollectedMoney",
                               "sawExtratrader", "sawCashRain", "level", "price"},
                              {Class(ResourceDataName + "[]", Library()), i32, Class("SkinSettings", Library()), i32, b, b,
                               i32, i32}));
            o.values.push_back(ResourceArray(pd->resourceCounts));
            o.values.push_back(Int(pd->lastChunkIndex));
            int32_t skinId = -(_counter++);
            NrbfObject skin = ClassObject(skinId, ClassInfo("SkinSettings", false, {"skinNumber", "skinStage", "colorNumber"},
                                                            {i32, i32, i32}));
            skin.values = {Int(pd->skinSettings.skinNumber), Int(pd->skinSettings.skinStage),
                           Int(pd->skinSettings.colorNumber)};
            o.values.push_back(NrbfValue::Ref(skinId, true));
            o.values.insert(o.values.end(), {Int(pd->totalCollectedMoney), Bool(pd->sawExtratrader),
                                             Bool(pd->sawCashRain), Int(pd->level), Int(pd->price)});
            Add(std::move(o), topLevel);
            _g.Add(std::move(skin), false);
        } else if (auto* od = dynamic_cast<const ObjectData*>(&r)) {
            NrbfObject o = ClassObject(id, ClassInfo(name, false, {"level", "price"}, {i32, i32}));
            o.values = {Int(od->level), Int(od->price)};
            Add(std::move(o), topLevel);
        } else if (auto* c = dynamic_cast<const ChunkData*>(&r)) {
            NrbfObject o = ClassObject(id, ClassInfo(name, false, {"isActive"}, {b}));
            o.values = {Bool(c->isActive)};
            Add(std::move(o), topLevel);
        } else if (auto* e = dynamic_cast<const ElectricityShutDownData*>(&r)) {
            NrbfObject o = ClassObject(id, ClassInfo(name, false, {"ShutDownStartDate", "ShutDownEnabled"},
                                                     {Prim(NrbfPrimitive::DateTime), b}));
            o.values = {NrbfValue::Prim(NrbfPrimitive::DateTime, e->ShutDownStartDate.ToBinary()), Bool(e->ShutDownEnabled)};
            Add(std::move(o), topLevel);
        } else if (auto* a = dynamic_cast<const AudioSettingsData*>(&r)) {
            NrbfObject o = ClassObject(id, ClassInfo(name, false, {"MusicIsActive", "SoundsIsActive", "HapticIsActive"},
                                                     {b, b, b}));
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
    std::map<std::string, std::shared_ptr<const NrbfClassInfo>> _classes;
    std::shared_ptr<const NrbfClassInfo> _pairClass;
    char _comparerToken = 0;
};

// ---- reading ----

struct MapError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string SimpleName(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

class GraphReader {
public:
    explicit GraphReader(const NrbfGraph& g) : _g(g) {}

    std::shared_ptr<GlobalGameData> Root() {
        const NrbfObject* root = _g.Root();
        if (!root || root->kind != NrbfObject::Kind::Class)
            throw MapError("the root of the file is not a class object");
        if (SimpleName(root->cls->name) != "GlobalGameData")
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

    const NrbfObject& Deref(const NrbfValue& v, const std::string& where) {
        const NrbfObject* o = _g.Deref(v);
        if (!o) throw MapError(where + " does not refer to an object");
        return *o;
    }

    DateTime DateOf(const NrbfValue& v, const std::string& where) {
        if (!v.IsPrim(NrbfPrimitive::DateTime)) throw MapError(where + " is not a DateTime");
        return DateTime::FromBinary(v.bits);
    }

    int IntMember(const NrbfObject& o, const char* name) {
        const NrbfValue* v = o.Member(name);
        if (!v) return 0;
        if (!v->IsPrim(NrbfPrimitive::Int32)) throw MapError(o.cls->name + "." + name + " is not an Int32");
        return v->AsInt32();
    }
    bool BoolMember(const NrbfObject& o, const char* name, bool fallback) {
        const NrbfValue* v = o.Member(name);
        if (!v) return fallback;
        if (!v->IsPrim(NrbfPrimitive::Boolean)) throw MapError(o.cls->name + "." + name + " is not a Boolean");
        return v->AsBool();
    }

    std::vector<ResourceData> Resources(const NrbfObject& o) {
        std::vector<ResourceData> out;
        const NrbfValue* v = o.Member("resourceCounts");
        if (!v || v->IsNull()) return out;
        const NrbfObject& arr = Deref(*v, o.cls->name + ".resourceCounts");
        if (arr.kind != NrbfObject::Kind::Array) throw MapError(o.cls->name + ".resourceCounts is not an array");
        out.reserve(arr.values.size());
        for (const auto& e : arr.values) {
            if (e.IsNull()) continue;
            const NrbfObject& rd = Deref(e, "a resourceCounts entry");
            if (rd.kind != NrbfObject::Kind::Class || SimpleName(rd.cls->name) != "ResourceData")
                throw MapError("a resourceCounts entry is not a ResourceData");
            out.emplace_back(IntMember(rd, "numberResource"), IntMember(rd, "countResource"));
        }
        return out;
    }

    std::shared_ptr<SaveRecord> Value(const NrbfValue& v, int depth) {
        if (v.IsNull()) return nullptr;
        if (!v.IsRef()) throw MapError("a dictionary value is a bare primitive, not a record");
        if (depth > MaxDepth) throw MapError("dictionaries nested deeper than 64 levels");
        auto done = _done.find(v.id);
        if (done != _done.end()) return done->second;
        if (!_inProgress.insert(v.id).second) throw MapError("a dictionary contains itself");
        const NrbfObject& o = Deref(v, "a dictionary value");
        auto result = Convert(o, depth);
        _inProgress.erase(v.id);
        _done[v.id] = result;
        return result;
    }

    std::shared_ptr<SaveRecord> Convert(const NrbfObject& o, int depth) {
        if (o.kind != NrbfObject::Kind::Class) throw MapError("a dictionary value is not a record");
        const std::string& full = o.cls->name;
        if (NrbfJson::IsDictionaryClass(full)) return Dictionary(o, depth);
        const std::string name = SimpleName(full);
        auto level = [&] { return IntMember(o, "level"); };
        auto price = [&] { return IntMember(o, "price"); };
        if (name == "ObjectData") return std::make_shared<ObjectData>(level(), price());
        if (name == "BuildingData") return std::make_shared<BuildingData>(level(), price());
        if (name == "BotData") return std::make_shared<BotData>(level(), price());
        if (name == "SlaveData") return std::make_shared<SlaveData>(level(), price());
        if (name == "ExchangerData") return std::make_shared<ExchangerData>(level(), price());
        if (name == "ExchangeRateData") return std::make_shared<ExchangeRateData>(level(), price());
        if (name == "ResourceGeneratorData") return std::make_shared<ResourceGeneratorData>(level(), price());
        if (name == "StorageData")
            return std::make_shared<StorageData>(Resources(o), level(), IntMember(o, "capacity"), price());
        if (name == "PlayerData") {
            SkinSettings skin;
            if (const NrbfValue* s = o.Member("skinSettings"); s && !s->IsNull()) {
                const NrbfObject& so = Deref(*s, "PlayerData.skinSettings");
                if (so.kind != NrbfObject::Kind::Class || SimpleName(so.cls->name) != "SkinSettings")
                    throw MapError("PlayerData.skinSettings is not a SkinSettings");
                skin = SkinSettings(IntMember(so, "skinNumber"), IntMember(so, "skinStage"), IntMember(so, "colorNumber"));
            }
            return std::make_shared<PlayerData>(Resources(o), IntMember(o, "lastChunkIndex"), level(), price(), skin,
                                                IntMember(o, "totalCollectedMoney"),
                                                BoolMember(o, "sawExtratrader", false), BoolMember(o, "sawCashRain", false));
        }
        if (name == "ChunkData") return std::make_shared<ChunkData>(BoolMember(o, "isActive", false));
        if (name == "ElectricityShutDownData") {
            DateTime start;
            if (const NrbfValue* d = o.Member("ShutDownStartDate")) start = DateOf(*d, "ElectricityShutDownData.ShutDownStartDate");
            return std::make_shared<ElectricityShutDownData>(start, BoolMember(o, "ShutDownEnabled", false));
        }
        if (name == "AudioSettingsData")
            return std::make_shared<AudioSettingsData>(BoolMember(o, "MusicIsActive", true),
                                                       BoolMember(o, "SoundsIsActive", true),
                                                       BoolMember(o, "HapticIsActive", true));
        throw MapError("unknown record class " + full);
    }

    std::shared_ptr<SaveRecord> Dictionary(const NrbfObject& o, int depth) {
        auto d = std::make_shared<DataDictionary>();
        const NrbfValue* pairs = o.Member("KeyValuePairs");
        if (pairs && !pairs->IsNull()) {
            const NrbfObject& arr = Deref(*pairs, "Dictionary.KeyValuePairs");
            if (arr.kind != NrbfObject::Kind::Array) throw MapError("Dictionary.KeyValuePairs is not an array");
            for (const auto& e : arr.values) {
                const NrbfObject& p = Deref(e, "a dictionary pair");
                if (p.kind != NrbfObject::Kind::Class) throw MapError("a dictionary pair is not a KeyValuePair");
                const NrbfValue* k = p.Member("key");
                if (!k || !k->IsPrim(NrbfPrimitive::Int32)) throw MapError("a dictionary key is not an Int32");
                const NrbfValue* val = p.Member("value");
                if (!d->Add(k->AsInt32(), val ? Value(*val, depth + 1) : nullptr))
                    throw MapError("dictionary key " + std::to_string(k->AsInt32()) + " appears twice");
            }
        }
        int version = IntMember(o, "Version");
        int hashSize = IntMember(o, "HashSize");
        // Keep the file's bookkeeping where it is consistent, so a rewrite gives the same bytes.
        if (pairs && hashSize >= static_cast<int>(d->Count()) && hashSize > 0) d->RestoreBookkeeping(version, hashSize);
        else if (!pairs && d->Count() == 0) d->RestoreBookkeeping(version, 0);
        return d;
    }

    const NrbfGraph& _g;
    std::unordered_map<int32_t, std::shared_ptr<SaveRecord>> _done;
    std::unordered_set<int32_t> _inProgress;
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
    std::string out, error;
    if (!NrbfWriter::Write(ToGraph(root, libraryName), out, &error)) throw std::invalid_argument(error);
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
