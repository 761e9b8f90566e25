// The localisation group of the publisher's services: texts by key for the device language.
#pragma once
#include <map>
#include <string>

class LocalisationService {
public:
    LocalisationService();
    // The text of key; the key itself when there is none, so a missing text shows up plainly.
    std::string GetLocalisedString(const std::string& key) const;
    void SetString(const std::string& key, std::string text);

private:
    std::map<std::string, std::string> _texts;
};
