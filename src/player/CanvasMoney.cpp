/*
 * Fills one counter from a resource count: Init() sets the icon when both image and resource
 * exist, and SetMoneyCount() stores the amount even without a text to show it.
 */
#include "player/CanvasMoney.h"
#include <string>
#include "core/Resource.h"
#include "core/ResourceCount.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

void CanvasMoney::Init(const ResourceCount& resourceCount) {
    if (Image* image = moneyImage.Get(); image && resourceCount.resource)
        image->sprite = resourceCount.resource->Icon();
    SetMoneyCount(resourceCount.count);
}

void CanvasMoney::SetMoneyCount(int count) {
    _count = count;
    if (Text* text = tbMoneyCount.Get()) text->text = std::to_string(count);
}
