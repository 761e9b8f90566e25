/*
 * Shows what was produced while the player was away, and for how long. Show checks that there is
 * something to report, rebuilds the lines and then opens the panel through the base class.
 */
#include "screens/WelcomeBackPanel.h"
#include <cmath>
#include <fmt/format.h>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/GlyphCatalog.h"
#include "platform/ui/Text.h"

// Lists the Chinese characters that Show and AwayTime write.
void WelcomeBackPanel::Awake() { GlyphCatalog::Add("你离开了 天小时分钟"); }

void WelcomeBackPanel::Start() {
    Ref<WelcomeBackPanel> self(this);
    if (Button* close = CloseButton.Get())
        close->onClick.Subscribe([self] {
            if (WelcomeBackPanel* p = self.Get()) p->Hide();
        });
}

std::string WelcomeBackPanel::AwayTime(double seconds) {
    // Whole minutes, rounded down but at least 1. For 93900 seconds this gives 1565 minutes, so 1
    // day, 2 hours and 5 minutes, shown as "1 天 2 小时": once there are days, the minutes are left
    // out.
    const long long minutes = seconds > 60.0 ? static_cast<long long>(seconds / 60.0) : 1;
    const long long days = minutes / (24 * 60), hours = (minutes / 60) % 24, mins = minutes % 60;
    if (days > 0) return hours > 0 ? fmt::format("{} 天 {} 小时", days, hours) : fmt::format("{} 天", days);
    if (hours > 0) return mins > 0 ? fmt::format("{} 小时 {} 分钟", hours, mins) : fmt::format("{} 小时", hours);
    return fmt::format("{} 分钟", mins);
}

bool WelcomeBackPanel::Show(double secondsAway, const std::vector<Produced>& produced) {
    long long total = 0;
    for (const Produced& p : produced) total += p.count > 0 ? p.count : 0;
    // Leaves before anything is changed, so the text and lines of an earlier showing stay.
    // Negative counts were added as 0 and cannot cancel out real production.
    if (total <= 0) return false;
    if (Text* t = AwayText.Get()) t->text = "你离开了 " + AwayTime(secondsAway);
    _lines.clear();
    GameObject* container = ProducedContainer.Get();
    if (container)
        for (Transform* child : container->transform().children()) scene().Destroy(&child->gameObject());
    for (const Produced& p : produced) {
        if (p.count <= 0) continue;
        // Recorded before the container and template are checked, so Lines() is complete even when
        // no line can be drawn.
        _lines.push_back(fmt::format("{}  +{}", p.kind, p.count));
        if (!container || !ProducedLineTemplate) continue;
        GameObject* go = scene().Instantiate(ProducedLineTemplate, &container->transform());
        if (Text* t = go ? go->GetComponentInChildren<Text>(true) : nullptr) t->text = _lines.back();
    }
    PanelBase::Show();
    return true;
}
