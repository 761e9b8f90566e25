// How one class lies in the save file: its .NET class name, its members in file order with
// their types, and where each member sits in our object. The reader, the writer and the save
// inspector all go by this table, so a record's layout is written down once, beside the record.
#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>
#include "persistence/DateTime.h"
#include "persistence/SaveRecord.h"

class DataDictionary;

enum class SaveMemberType : uint8_t {
    Int32,       // int
    Boolean,     // bool, one byte
    DateTime,    // DateTime: ticks and kind
    ValueArray,  // std::vector of a value class; the array and each item are objects of their own
    Value,       // an embedded value class, written inline where the member stands
    Dictionary,  // std::shared_ptr<DataDictionary>: the standard dictionary from ids to save values
};

// The range a saved integer must lie in. A value outside it is replaced by `fallback` when the
// file is read, and the reader reports it.
struct SaveRange {
    int32_t min = std::numeric_limits<int32_t>::min();
    int32_t max = std::numeric_limits<int32_t>::max();
    int32_t fallback = 0;
    // Set when only the record's owner can work out what to use instead (a price follows from
    // the owner's settings): the reader reports the value with this text and leaves it for the
    // owner to replace.
    const char* ownerReplaces = nullptr;

    bool Holds(int32_t v) const { return v >= min && v <= max; }
    static SaveRange NonNegative() { return SaveRange{0, std::numeric_limits<int32_t>::max(), 0}; }
    static SaveRange NonNegativeOrOwners(const char* replacement) {
        return SaveRange{0, std::numeric_limits<int32_t>::max(), 0, replacement};
    }
};

class SaveSchema;

struct SaveMember {
    std::string name;
    SaveMemberType type = SaveMemberType::Int32;
    // ValueArray and Value: the class of the items or of the embedded value.
    const SaveSchema* element = nullptr;
    // Int32 only: values outside are replaced on reading.
    std::optional<SaveRange> range;
    // The member inside an object of the schema's class (see SaveSchema for what the object
    // pointer is); the type above says what lives there.
    void* (*address)(void* object) = nullptr;
};

class SaveSchema {
public:
    // A record class: it can stand as a value in the file's dictionaries and is made by the
    // reader. Members of `base` follow the class's own, as the .NET serializer lays them out.
    template <typename T>
    static SaveSchema Record(std::string name, const SaveSchema* base = nullptr) {
        static_assert(std::is_base_of_v<SaveRecord, T> && std::is_default_constructible_v<T>);
        SaveSchema s(std::move(name), typeid(T), base);
        s._create = [] { return std::static_pointer_cast<SaveRecord>(std::make_shared<T>()); };
        return s;
    }
    // A value class: reached only through a member of another class (embedded, or as the items
    // of an array).
    template <typename T>
    static SaveSchema Value(std::string name) {
        static_assert(!std::is_base_of_v<SaveRecord, T> && std::is_default_constructible_v<T>);
        SaveSchema s(std::move(name), typeid(T), nullptr);
        s._vectorSize = [](const void* v) { return static_cast<const std::vector<T>*>(v)->size(); };
        s._vectorItem = [](const void* v, size_t i) -> const void* {
            return &(*static_cast<const std::vector<T>*>(v))[i];
        };
        s._vectorAppend = [](void* v) -> void* { return &static_cast<std::vector<T>*>(v)->emplace_back(); };
        s._vectorReserve = [](void* v, size_t n) { static_cast<std::vector<T>*>(v)->reserve(n); };
        return s;
    }

    // Adds a member. The type follows from the C++ member; arrays and embedded values name the
    // schema of their class.
    template <auto M>
    SaveSchema&& Member(std::string name, const SaveSchema* element = nullptr, std::optional<SaveRange> range = {}) && {
        using Traits = MemberPointer<decltype(M)>;
        using C = typename Traits::Class;
        using F = typename Traits::Type;
        SaveMember m;
        m.name = std::move(name);
        m.range = range;
        m.address = &Address<M>;
        if constexpr (std::is_same_v<F, int>) {
            static_assert(sizeof(int) == 4);
            m.type = SaveMemberType::Int32;
        } else if constexpr (std::is_same_v<F, bool>) {
            m.type = SaveMemberType::Boolean;
        } else if constexpr (std::is_same_v<F, DateTime>) {
            m.type = SaveMemberType::DateTime;
        } else if constexpr (std::is_same_v<F, std::shared_ptr<DataDictionary>>) {
            m.type = SaveMemberType::Dictionary;
        } else if constexpr (IsVector<F>::value) {
            m.type = SaveMemberType::ValueArray;
            Need(element, typeid(typename F::value_type), m.name);
        } else {
            static_assert(std::is_class_v<F> && !std::is_base_of_v<SaveRecord, F>, "not a type the save file holds");
            m.type = SaveMemberType::Value;
            Need(element, typeid(F), m.name);
        }
        if (m.range && m.type != SaveMemberType::Int32)
            throw std::logic_error(_name + "." + m.name + ": a range needs an integer");
        if (!IsClassOf<C>()) throw std::logic_error(_name + "." + m.name + " belongs to another class");
        m.element = element;
        _members.insert(_members.begin() + static_cast<std::ptrdiff_t>(_own++), std::move(m));
        return std::move(*this);
    }
    template <auto M>
    SaveSchema&& Member(std::string name, SaveRange range) && {
        return std::move(*this).template Member<M>(std::move(name), nullptr, range);
    }

    SaveSchema(SaveSchema&&) noexcept = default;
    SaveSchema(const SaveSchema&) = delete;
    SaveSchema& operator=(const SaveSchema&) = delete;

    // The class name as the file stores it (namespace included where it has one).
    const std::string& Name() const { return _name; }
    // The name without namespace: reading matches classes by it.
    std::string_view SimpleName() const { return SimpleName(_name); }
    // The name of an array of this class.
    const std::string& ArrayName() const { return _arrayName; }
    // Every member in file order: the class's own, then those of its bases.
    const std::vector<SaveMember>& Members() const { return _members; }
    const SaveSchema* Base() const { return _base; }
    bool IsRecord() const { return _create != nullptr; }
    // A small number of its own, for tables indexed by class.
    size_t Index() const { return _index; }

    // Objects are passed as void*: for a record class the address of its SaveRecord part,
    // for a value class the address of the value.
    std::shared_ptr<SaveRecord> Create() const { return _create ? _create() : nullptr; }
    size_t VectorSize(const void* vector) const { return _vectorSize(vector); }
    const void* VectorItem(const void* vector, size_t i) const { return _vectorItem(vector, i); }
    void* VectorAppend(void* vector) const { return _vectorAppend(vector); }
    void VectorReserve(void* vector, size_t n) const { _vectorReserve(vector, n); }

    static std::string_view SimpleName(std::string_view full) {
        auto dot = full.rfind('.');
        return dot == std::string_view::npos ? full : full.substr(dot + 1);
    }

private:
    SaveSchema(std::string name, const std::type_info& type, const SaveSchema* base);

    template <typename>
    struct MemberPointer;
    template <typename C, typename F>
    struct MemberPointer<F C::*> {
        using Class = C;
        using Type = F;
    };
    template <typename>
    struct IsVector : std::false_type {};
    template <typename E>
    struct IsVector<std::vector<E>> : std::true_type {};

    template <auto M>
    static void* Address(void* object) {
        using C = typename MemberPointer<decltype(M)>::Class;
        C* c;
        if constexpr (std::is_base_of_v<SaveRecord, C>) c = static_cast<C*>(static_cast<SaveRecord*>(object));
        else c = static_cast<C*>(object);
        return &(c->*M);
    }
    // The member's class must be this schema's class: a base's members come with the base schema.
    template <typename C>
    bool IsClassOf() const {
        return *_type == typeid(C);
    }
    void Need(const SaveSchema* element, const std::type_info& type, const std::string& member) const;

    std::string _name;
    std::string _arrayName;
    const std::type_info* _type;
    const SaveSchema* _base;
    size_t _index;
    size_t _own = 0;
    std::vector<SaveMember> _members;
    std::shared_ptr<SaveRecord> (*_create)() = nullptr;
    size_t (*_vectorSize)(const void*) = nullptr;
    const void* (*_vectorItem)(const void*, size_t) = nullptr;
    void* (*_vectorAppend)(void*) = nullptr;
    void (*_vectorReserve)(void*, size_t) = nullptr;
};
