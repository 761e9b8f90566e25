// These tests read and write the game's records: their classes are registered first, as the
// start-up does.
#include <gtest/gtest.h>

#include "bootstrap/SaveRecords.h"

namespace {

class SaveRecordsEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RegisterSaveRecords(); }
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new SaveRecordsEnvironment);

}  // namespace
