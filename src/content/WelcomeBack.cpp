/*
 * Waits frame by frame for the save to load, then once sums what the farms' offline generators
 * made, grouped by ticker, and hands the totals and the seconds away to the panel.
 */
#include "content/WelcomeBack.h"
#include <algorithm>
#include <string>
#include "persistence/SavingManager.h"
#include "core/Resource.h"
#include "production/Farm.h"
#include "production/OfflineResourceGenerator.h"
#include "screens/WelcomeBackPanel.h"

namespace {

// No resource, or one not listed here, counts as "$", so such farms share one row.
const char* KindTickerOf(const Resource* kind) {
    if (!kind) return "$";
    if (kind->name == "Exchange") return "BTC";
    if (kind->name == "Ethereum") return "ETH";
    if (kind->name == "Dogecoin") return "DOGE";
    return "$";
}

}  // namespace

void WelcomeBack::Update() {
    SavingManager* s = saving.Get();
    if (_done || !s || !s->IsLoaded()) return;
    _done = true;
    std::vector<WelcomeBackPanel::Produced> produced;
    for (const Farm* farm : farms) {
        const OfflineResourceGenerator* offline = farm ? farm->offlineResourceGenerator : nullptr;
        // Farms that made nothing add no row; the panel is still called if the list stays empty.
        if (!offline || offline->LastGeneratedCount() <= 0) continue;
        const std::string kind = KindTickerOf(offline->GeneratingResource());
        // Two farms that made 5 and 7 of Ethereum end up as one ETH row of 12.
        auto it = std::find_if(produced.begin(), produced.end(), [&](const auto& p) { return p.kind == kind; });
        if (it == produced.end()) produced.push_back({kind, offline->LastGeneratedCount()});
        else it->count += offline->LastGeneratedCount();
    }
    if (WelcomeBackPanel* p = panel.Get()) p->Show(s->Time.GetOfflineTimeSpan().TotalSeconds(), produced);
}
