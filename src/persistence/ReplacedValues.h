// The saved values a load did not take as they were, said as one warning per record field.
#pragma once
#include <string>
#include <vector>
#include "persistence/GameDataFormat.h"

// A damaged file tends to repeat one fault in many records, so the findings are gathered while
// the save is mapped into the game and said once per field when the load ends: the reader's
// range checks, and those only a record's owner can make (a level its settings cannot price).
class ReplacedValues {
public:
    // Gathers every finding reported while it lives; the warnings are written when it goes.
    ReplacedValues();
    ~ReplacedValues();
    ReplacedValues(const ReplacedValues&) = delete;
    ReplacedValues& operator=(const ReplacedValues&) = delete;

    // The reader's replaced values among its notes.
    void Add(const std::vector<GameDataFormat::Note>& notes);
    // `field` names the member the same way for every record of the class ("BuildingData.level");
    // `text` is the whole finding. Said at once when no load is gathering.
    static void Report(const std::string& field, const std::string& text);

private:
    void Add(const std::string& field, const std::string& text);

    struct Field {
        std::string field;
        std::string text;  // of the first record
        int more = 0;      // further records with the same fault
    };
    std::vector<Field> _fields;
    ReplacedValues* _outer;
    static inline ReplacedValues* _gathering = nullptr;
};
