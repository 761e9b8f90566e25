// A dictionary from 32-bit ids to save values, kept in insertion order as the file stores it.
#pragma once
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>
#include "persistence/SaveRecord.h"

class DataDictionary : public SaveRecord {
public:
    using Entry = std::pair<int, std::shared_ptr<SaveRecord>>;

    // Adds a pair; a key already present is refused (false) and nothing changes.
    bool Add(int key, std::shared_ptr<SaveRecord> value) {
        if (ContainsKey(key)) return false;
        GrowFor(_entries.size() + 1);
        _entries.emplace_back(key, std::move(value));
        if (!_index.empty()) _index.emplace(key, _entries.size() - 1);
        else if (_entries.size() == IndexThreshold) BuildIndex();
        ++_version;
        return true;
    }
    bool ContainsKey(int key) const { return Find(key) != nullptr; }
    void Reserve(std::size_t n) { _entries.reserve(n); }
    // The value stored under key (may itself be null), or nullptr when the key is absent.
    const std::shared_ptr<SaveRecord>* Find(int key) const {
        if (!_index.empty()) {
            auto it = _index.find(key);
            return it == _index.end() ? nullptr : &_entries[it->second].second;
        }
        for (const auto& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    std::shared_ptr<SaveRecord> Get(int key) const {
        auto* v = Find(key);
        return v ? *v : nullptr;
    }
    std::size_t Count() const { return _entries.size(); }
    const std::vector<Entry>& Entries() const { return _entries; }

    // Bookkeeping the file format carries: modification count and bucket count. A dictionary
    // that was never added to has no buckets (hash size 0) and stores no pair array at all.
    int Version() const { return _version; }
    int HashSize() const { return _hashSize; }
    bool Allocated() const { return _hashSize > 0; }
    // Restores the bookkeeping read from a file, so rewriting gives the same bytes.
    void RestoreBookkeeping(int version, int hashSize) {
        _version = version;
        _hashSize = hashSize;
    }

    // The bucket counts the standard library's hash table grows through.
    static int NextPrime(std::size_t min) {
        static constexpr int primes[] = {3,       7,       11,      17,      23,      29,      37,      47,
                                         59,      71,      89,      107,     131,     163,     197,     239,
                                         293,     353,     431,     521,     631,     761,     919,     1103,
                                         1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,
                                         5839,    7013,    8419,    10103,   12143,   14591,   17519,   21023,
                                         25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
                                         108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,
                                         467237,  560689,  672827,  807403,  968897,  1162687, 1395263, 1674319,
                                         2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
        for (int p : primes)
            if (static_cast<std::size_t>(p) >= min) return p;
        // Beyond the table: the next odd number that is prime.
        for (std::size_t c = min | 1;; c += 2) {
            bool prime = true;
            for (std::size_t d = 3; d * d <= c; d += 2)
                if (c % d == 0) {
                    prime = false;
                    break;
                }
            if (prime) return static_cast<int>(c);
        }
    }

private:
    // Same growth as the standard hash table: 3 buckets at the first add, then the prime
    // at or above twice the count whenever the entry array is full.
    void GrowFor(std::size_t count) {
        if (_hashSize == 0) _hashSize = NextPrime(0);
        else if (count > static_cast<std::size_t>(_hashSize)) _hashSize = NextPrime(2 * (count - 1));
    }

    // Small dictionaries (an entity's few savables) are searched in place; big ones get a hash index.
    static constexpr std::size_t IndexThreshold = 16;
    void BuildIndex() {
        _index.reserve(_entries.size() * 2);
        for (std::size_t i = 0; i < _entries.size(); ++i) _index.emplace(_entries[i].first, i);
    }

    std::vector<Entry> _entries;
    std::unordered_map<int, std::size_t> _index;
    int _version = 0;
    int _hashSize = 0;
};
