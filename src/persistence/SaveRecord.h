// Anything that can stand as a value in the save file's dictionaries: records and entity dictionaries.
#pragma once

class SaveSchema;

// The save tree holds values of many record classes behind one handle type; this common
// base lets the savables and the file mapping pass them around and test their class.
class SaveRecord {
public:
    virtual ~SaveRecord() = default;
    // How this record's class lies in the file; null for what is not a record of its own
    // (the entity dictionaries, the root).
    virtual const SaveSchema* Schema() const { return nullptr; }
};
