// The settings group of the publisher's services: holds the settings document the game reads.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include "services/ServerObjectBase.h"

namespace QVGameSettings::GameSettings {

// The publisher's base document; its own sections are the services' business and none are used here.
class GameSettings : public ServerObjectBase {
public:
    void AddMappings(MappingVisitor&) override {}
};

}  // namespace QVGameSettings::GameSettings

// The services know only the publisher's base document: the game registers its own tree, and
// reads it back through its own typed accessor.
class GameSettingsService {
public:
    using Document = QVGameSettings::GameSettings::GameSettings;
    using Factory = std::function<std::unique_ptr<Document>()>;
    // Copies the values of one document onto another of the registered type.
    using Assign = std::function<void(Document& to, const Document& from)>;

    GameSettingsService();
    ~GameSettingsService();

    // The document type of an object type name; the game registers its tree as "game".
    void RegisterServerObject(const std::string& objectType, Factory factory, Assign assign);
    template <typename T>
    void RegisterServerObject(const std::string& objectType) {
        RegisterServerObject(
            objectType, [] { return std::make_unique<T>(); },
            [](Document& to, const Document& from) {
                T* target = dynamic_cast<T*>(&to);
                const T* source = dynamic_cast<const T*>(&from);
                if (target && source) *target = *source;
            });
    }
    // A type is registered for "game".
    bool HasServerObject() const { return static_cast<bool>(_factory); }

    // The current document, every section present; null until a type is registered.
    Document* GetGameSettings();

    // Replaces the current document's values (the loader calls it after merging local and remote values).
    void SetGameSettings(const Document& settings);

private:
    std::string _objectType = "game";
    Factory _factory;
    Assign _assign;
    std::unique_ptr<Document> _document;
};
