// Anything that can stand as a value in the save file's dictionaries: records and entity dictionaries.
#pragma once

// The save tree holds values of many record classes behind one handle type; this common
// base lets the savables and the file mapping pass them around and test their class.
class SaveRecord {
public:
    virtual ~SaveRecord() = default;
};
