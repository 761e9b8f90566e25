// An entry of a worker house's screen: its colour, the step of each stat line in a colour tag,
// and "雇佣" (hire) over the price of a worker not hired yet.
#pragma once
#include <optional>
#include <string>
#include <glm/vec4.hpp>
#include "platform/Ref.h"
#include "production/UpgradeButton.h"

class SlaveStorageUpgradeButton : public UpgradeButton {
public:
    Ref<Image> BackgroundImage;
    Ref<Text> PriceTitleText;
    glm::vec4 StatStepColor{0.0f, 0.8f, 0.2f, 1.0f};

    void Setup() override;
    void SpawnStatsTexts(const std::vector<UpgradeDescription>& statsDescriprions) override;

    // "RRGGBB" of a colour, each channel rounded to 0..255.
    static std::string HexRGB(const glm::vec4& colour);

private:
    // The template's own title, put back once the worker is hired (the button is set up again).
    std::optional<std::string> _templateTitle;
};
