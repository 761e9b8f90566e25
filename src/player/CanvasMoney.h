// One counter of a money display: the kind's icon and its amount.
#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

class Image;
class ResourceCount;
class Text;

class CanvasMoney : public Component {
public:
    Ref<Image> moneyImage;
    Ref<Text> tbMoneyCount;

    void Init(const ResourceCount& resourceCount);
    void SetMoneyCount(int count);
    // The amount shown now.
    int Count() const { return _count; }

private:
    int _count = 0;
};
