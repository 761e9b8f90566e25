/*
 * Dresses an upgrade entry with the current stage's colour, a title that depends on the level, and
 * stat lines with a tinted step. The base Setup runs first, then the title and colour are laid
 * over it.
 */
#include "production/SlaveStorageUpgradeButton.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "upgrades/IUpgradable.h"
#include "upgrades/UpgradeStageSettings.h"

// Clamping keeps each channel at two digits: (0, 0.8, 0.2) gives 0, 204, 51 and so "00CC33". Alpha
// is dropped.
std::string SlaveStorageUpgradeButton::HexRGB(const glm::vec4& colour) {
    auto channel = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return fmt::format("{:02X}{:02X}{:02X}", channel(colour.x), channel(colour.y), channel(colour.z));
}

void SlaveStorageUpgradeButton::Setup() {
    UpgradeButton::Setup();
    IUpgradable* object = UpgradableObject();
    if (!object) return;
    if (Image* bg = BackgroundImage.Get()) bg->color = object->CurrentUpgradeSettings().UpgradeColor;
    if (Text* t = PriceTitleText.Get()) {
        // Captured only once, before the text is overwritten; a later capture could take the hire
        // word for the template.
        if (!_templateTitle) _templateTitle = t->text;
        t->text = object->CurrentLevel() == 0 && object->ButtonType() == UpgradeButtonType::Slave ? std::string("雇佣")
                                                                                                  : *_templateTitle;
    }
    SetAvaibleAnim();
}

void SlaveStorageUpgradeButton::SpawnStatsTexts(const std::vector<UpgradeDescription>& statsDescriprions) {
    const std::string hex = HexRGB(StatStepColor);
    std::vector<std::string> lines;
    lines.reserve(statsDescriprions.size());
    for (const UpgradeDescription& d : statsDescriprions)
        lines.push_back(d.prefix + " " + d.currentStat + " <color=#" + hex + ">" + d.statStep + "</color>");
    SpawnLines(lines);
}
