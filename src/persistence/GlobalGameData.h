// Root of the save file: the time of saving and the dictionary of top-level entities.
#pragma once
#include <memory>
#include <utility>
#include "persistence/DataDictionary.h"
#include "persistence/DateTime.h"
#include "persistence/SaveRecord.h"

class GlobalGameData : public SaveRecord {
public:
    // An empty root of year 1; the reader fills it from the file.
    GlobalGameData() = default;
    // A root stamped now (the moment of saving).
    explicit GlobalGameData(std::shared_ptr<DataDictionary> data_)
        : lastGameDate(DateTime::Now()), data(std::move(data_)) {}
    GlobalGameData(DateTime lastGameDate_, std::shared_ptr<DataDictionary> data_)
        : lastGameDate(lastGameDate_), data(std::move(data_)) {}

    // The root's layout. It is not a dictionary value, so it is no registered record class.
    static const SaveSchema& RecordSchema();

    // Both are set when the root is built and left alone afterwards.
    DateTime lastGameDate;
    std::shared_ptr<DataDictionary> data;
};
