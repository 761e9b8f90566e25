// Prices are paid in dollars, so the pad shows them with the dollar sign; the building keeps
// writing the bare number into its own label, which is not drawn.
#pragma once
#include <string>
#include "platform/Component.h"
#include "platform/Ref.h"

class TextMesh;

class PriceTag : public Component {
public:
    Ref<TextMesh> price;
    Ref<TextMesh> shown;
    std::string currency = "$";

    void LateUpdate() override;
};
