/*
 * Copies one label's text into another with the currency in front, leaving empty text empty and
 * writing only on a change.
 */
#include "content/PriceTag.h"
#include <utility>
#include "platform/TextMesh.h"

void PriceTag::LateUpdate() {
    TextMesh* from = price.Get();
    TextMesh* to = shown.Get();
    if (!from || !to) return;
    std::string text = from->text.empty() ? std::string() : currency + from->text;
    if (to->text != text) to->text = std::move(text);
}
