// A section of the settings document: binds document keys to its fields.
#pragma once
#include <cstddef>
#include <vector>

class MappingVisitor;

// Sections bind through a visitor rather than storing pointers to their fields, so a
// section stays an ordinary copyable value (trees are copied when documents merge).
class ServerObjectBase {
public:
    virtual ~ServerObjectBase() = default;
    // Binds every key of the section, in document order.
    virtual void AddMappings(MappingVisitor& mappings) = 0;
};

// What a key's value must satisfy beyond its type.
enum class ValueRange {
    Any,
    NonNegative,
    Positive,  // periods and times: zero or less would stall or spam the game
    Fraction,  // a per-level decrease: 0 up to (not including) 1
    Percent,   // 0 up to (not including) 100
};

// Uniform access to an array of sections of any class.
class SectionArray {
public:
    virtual ~SectionArray() = default;
    virtual std::size_t Size() const = 0;
    virtual ServerObjectBase& At(std::size_t index) = 0;
    // Grows the array; new entries start as copies of the last one (or defaults when empty).
    virtual void Grow(std::size_t size) = 0;
    // Binds the keys of an entry, for visitors that need the shape of an entry, not its values.
    virtual void MapEntryKeys(MappingVisitor& mappings) const = 0;
};

template <typename S>
class SectionArrayOf final : public SectionArray {
public:
    explicit SectionArrayOf(std::vector<S>& items) : _items(items) {}
    std::size_t Size() const override { return _items.size(); }
    ServerObjectBase& At(std::size_t index) override { return _items[index]; }
    void Grow(std::size_t size) override {
        _items.reserve(size);
        while (_items.size() < size) _items.push_back(_items.empty() ? S{} : S(_items.back()));
    }
    void MapEntryKeys(MappingVisitor& mappings) const override {
        S entry;
        entry.AddMappings(mappings);
    }

private:
    std::vector<S>& _items;
};

// One operation over a section tree: read a document into it, write it out, list its keys.
class MappingVisitor {
public:
    virtual ~MappingVisitor() = default;
    virtual void Map(const char* key, int& field, bool uploadable, ValueRange range = ValueRange::Any) = 0;
    virtual void Map(const char* key, float& field, bool uploadable, ValueRange range = ValueRange::Any) = 0;
    // Arrays name the most entries the world can use: a document's entries past it are refused.
    virtual void Map(const char* key, std::vector<int>& values, bool uploadable, std::size_t maxEntries,
                     ValueRange range = ValueRange::Any) = 0;
    virtual void Map(const char* key, ServerObjectBase& section, bool uploadable) = 0;
    virtual void MapSections(const char* key, SectionArray& sections, bool uploadable, std::size_t maxEntries) = 0;

    template <typename S>
    void Map(const char* key, std::vector<S>& sections, bool uploadable, std::size_t maxEntries) {
        SectionArrayOf<S> array(sections);
        MapSections(key, array, uploadable, maxEntries);
    }
};
