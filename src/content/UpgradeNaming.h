// What an upgradable object of the default world is called in reports and on its upgrade screen.
#pragma once
#include <cctype>
#include <string>
#include <glm/glm.hpp>
#include "content/WorldLayout.h"
#include "platform/ui/GlyphCatalog.h"
#include "platform/ui/Sprite.h"

// Takes any type whose AnalyticsSettings and UpgradeSettings have these fields; a type without
// them fails to compile at the call.
template <typename T>
void Name(T& object, const std::string& objectId, const std::string& objectType, const std::string& upgradeType,
          const std::string& roomId, const std::string& upgradeName, glm::vec4 colour, const std::string& icon) {
    object.AnalyticsSettings._analyticsObjectId = objectId;
    object.AnalyticsSettings._analyticsObjectType = objectType;
    object.AnalyticsSettings._analyticsUpgradeType = upgradeType;
    object.AnalyticsSettings._analyticsRoomId = roomId;
    object.UpgradeSettings.UpgradeName = upgradeName;
    GlyphCatalog::Add(upgradeName);
    object.UpgradeSettings.UpgradeColor = colour;
    object.UpgradeSettings.UpgradeSprite = Sprite::MakeIcon(icon);
}

// The room number is used as an index without a check, so it must lie within Rooms(); a negative
// one would turn into a huge index.
inline const RoomLayout& RoomOf(const SiteLayout& site) {
    return WorldLayout::Rooms()[static_cast<std::size_t>(site.room)];
}

// Works on its own copy. The cast to unsigned char matters because tolower is undefined for
// negative values.
inline std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}
