#include "events/CashRainMoney.h"
#include "platform/GameObject.h"
#include "player/BonusResource.h"

void CashRainMoney::Init() {
    for (const Ref<BonusResource>& r : resources)
        if (BonusResource* item = r.Get()) item->SaveStartPosition();
}

void CashRainMoney::SetActive(bool isActive) {
    gameObject().SetActive(isActive);
    if (!isActive) return;
    for (const Ref<BonusResource>& r : resources)
        if (BonusResource* item = r.Get()) item->SetStartPosition();
}
