// The record classes a save file may hold. Each subsystem registers the records it owns at
// start-up; the file format knows only these schemas, never the subsystems.
#pragma once
#include <string_view>
#include <vector>
#include "persistence/SaveSchema.h"

class SaveSchemaRegistry {
public:
    // Adds a record class. Registering the same schema again does nothing; another class of
    // the same name (namespaces aside) is a programming error and throws std::logic_error.
    static void Register(const SaveSchema& schema);
    // The record class of that name; namespaces are ignored, as the file's readers do.
    static const SaveSchema* Find(std::string_view className);
    // Every registered record class, in order of registration.
    static const std::vector<const SaveSchema*>& Records();
};
