// How .NET's standard dictionary from 32-bit ids to objects lies in the file: the one layout
// in the save file that is not a record class of ours. Reader, writer and inspector share it.
#pragma once
#include <string>
#include <string_view>

struct DictionaryLayout {
    static inline const std::string Mscorlib =
        "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
    static inline const std::string ClassName =
        "System.Collections.Generic.Dictionary`2[[System.Int32, " + Mscorlib + "],[System.Object, " + Mscorlib + "]]";
    static inline const std::string ComparerName =
        "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, " + Mscorlib + "]]";
    static inline const std::string PairName =
        "System.Collections.Generic.KeyValuePair`2[[System.Int32, " + Mscorlib + "],[System.Object, " + Mscorlib + "]]";
    static inline const std::string PairArrayName = PairName + "[]";

    // Dictionary members; the pair array is left out while the dictionary has no buckets.
    static constexpr const char* Version = "Version";
    static constexpr const char* Comparer = "Comparer";
    static constexpr const char* HashSize = "HashSize";
    static constexpr const char* Pairs = "KeyValuePairs";
    // Pair members.
    static constexpr const char* Key = "key";
    static constexpr const char* Value = "value";

    // Any dictionary class is read as one, whatever its type arguments are written as.
    static bool IsDictionaryClass(std::string_view name) {
        return name.rfind("System.Collections.Generic.Dictionary`2[", 0) == 0;
    }
};
