// The 3D items of each resource kind: green notes for dollars, a coloured coin per crypto kind, a big shining special
// coin.
#pragma once
#include <string>
#include <glm/vec4.hpp>
#include "platform/Scene.h"

class ListResources;

class ResourceItemTemplates {
public:
    // The kind's colour on items and money counters (matched by the kind's asset name).
    static glm::vec4 KindColor(const std::string& assetName);

    static Template Dollar();
    static Template Coin(const std::string& name, glm::vec4 color);
    static Template SuperCoin();
    // The item of a kind by its asset name ("Dollar", "Exchange", "Ethereum", "Dogecoin", "Supercoin").
    static Template ForKind(const std::string& assetName);
    // Gives every kind of the table without an item template its item, and its icon its colour.
    static void AttachTo(ListResources& table);

    // Gap between two items of a column.
    static constexpr float kItemSpacing = 0.13f;
};
