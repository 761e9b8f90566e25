/*
 * Puts a group's items back at their saved places and drops their looks in turn, moving only the
 * child so the item itself stays put.
 */
#include "events/CashRainMoney.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/tween/Tweens.h"
#include "player/BonusResource.h"

void CashRainMoney::Init() {
    for (const Ref<BonusResource>& r : resources)
        if (BonusResource* item = r.Get()) item->SaveStartPosition();
}

void CashRainMoney::SetActive(bool isActive) {
    gameObject().SetActive(isActive);
    if (!isActive) return;
    float delay = 0;
    for (const Ref<BonusResource>& r : resources) {
        BonusResource* item = r.Get();
        if (!item) continue;
        item->SetStartPosition();
        if (fallHeight <= 0 || item->transform().childCount() == 0) continue;
        Transform& look = *item->transform().GetChild(0);
        // Stops a drop left over from an earlier activation before starting anew.
        Tweens::Kill(&look);
        look.SetLocalPosition({0, fallHeight, 0});
        DOLocalMove(look, {0, 0, 0}, fallTime).SetEase(Ease::OutBounce).SetDelay(delay);
        // Skipped items take no slot: at 0.35 the falls start at 0, 0.35 and 0.7 seconds.
        delay += fallStagger;
    }
}
