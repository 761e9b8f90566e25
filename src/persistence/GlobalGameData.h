// Root of the save file: the time of saving and the dictionary of top-level entities.
#pragma once
#include <memory>
#include <utility>
#include "persistence/DataDictionary.h"
#include "persistence/DateTime.h"
#include "persistence/SaveRecord.h"

class GlobalGameData : public SaveRecord {
public:
    // A root stamped now (the moment of saving).
    explicit GlobalGameData(std::shared_ptr<DataDictionary> data_)
        : lastGameDate(DateTime::Now()), data(std::move(data_)) {}
    GlobalGameData(DateTime lastGameDate_, std::shared_ptr<DataDictionary> data_)
        : lastGameDate(lastGameDate_), data(std::move(data_)) {}

    const DateTime lastGameDate;
    const std::shared_ptr<DataDictionary> data;
};
