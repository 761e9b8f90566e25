/*
 * Passes colour and text to the label, and does nothing when there is none.
 */
#include "screens/TEXT_TextMoneyCounter.h"
#include "platform/ui/Text.h"

void TEXT_TextMoneyCounter::SetColor(const glm::vec4& color) {
    if (Text* t = moneyCountText.Get()) t->color = color;
}

void TEXT_TextMoneyCounter::SetText(const std::string& text) {
    if (Text* t = moneyCountText.Get()) t->text = text;
}
