// A rolling number shown on a text label.
#pragma once
#include "platform/Ref.h"
#include "screens/BaseTextCounter.h"

class Text;

class TEXT_TextMoneyCounter : public BaseTextCounter {
public:
    Ref<Text> moneyCountText;
    // Kept for the scene; the counter itself does not use it.
    float takeMoneyScale = 1.0f;

    void OnInit() override {}
    void SetColor(const glm::vec4& color) override;
    void SetText(const std::string& text) override;
};
