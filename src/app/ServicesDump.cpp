/*
 * Turns the live state of the services and screens into JSON for a tester to read. Ads and
 * Analytics read the services reached through Umbrella, while Services and Screens also search the
 * given scene, hidden objects included. The functions keep nothing between calls, so a dump shows
 * the moment it was asked for. A value that is absent now is written as null in some places and
 * leaves its key out in others, and a reader of the dump has to allow for both.
 */
#include "app/ServicesDump.h"
#include <nlohmann/json.hpp>
#include "platform/GameObject.h"
#include "platform/NetworkReachability.h"
#include "platform/Scene.h"
#include "platform/UrlOpener.h"
#include "platform/ui/Text.h"
#include "production/UpgradeButton.h"
#include "production/UpgradeScreen.h"
#include "screens/MoneyRewardPanel.h"
#include "screens/RewardPanel.h"
#include "screens/WelcomeBackPanel.h"
#include "services/AnalyticsService.h"
#include "services/ConnectionUpdate.h"
#include "services/Umbrella.h"
#include "upgrades/IUpgradable.h"

using nlohmann::json;

namespace {

const char* KindName(AdKind kind) { return kind == AdKind::Rewarded ? "rewarded" : "interstitial"; }

// Parsing the line again nests the event as an object instead of a quoted string. The parser is
// called in its throwing form, so ToJsonLine has to yield valid JSON.
json Params(const AnalyticsService::SentEvent& sent) {
    // The file's line as the dump's value: what a tester reads is what the server gets.
    return json::parse(AnalyticsService::ToJsonLine(sent));
}

json PanelState(const RewardPanel& panel) {
    json j = {{"path", panel.gameObject().Path()},
              {"shown", panel.IsShown()},
              {"closing", panel.IsClosing()},
              {"offers", panel.OfferCount()},
              {"adPending", panel.IsAdPending()}};
    // The cast is null for other kinds of panel, so "reward" and "pendingUnits" appear only for
    // money panels; a reader can tell the kinds apart by these keys.
    if (const auto* money = dynamic_cast<const MoneyRewardPanel*>(&panel)) {
        j["reward"] = money->RewardSize();
        j["pendingUnits"] = money->PendingUnits();
    }
    return j;
}

}  // namespace

json ServicesDump::Ads() {
    const AdsService& ads = Umbrella::Ads();
    json requests = json::array();
    for (const AdsService::Request& r : ads.Requests())
        requests.push_back({{"kind", KindName(r.kind)}, {"location", r.location}, {"answer", r.answer}});
    // The key stays in the dump with null when no advertisement is playing.
    json playing = nullptr;
    if (const auto& p = ads.Playing())
        playing = {{"kind", KindName(p->kind)},
                   {"location", p->location},
                   {"length", p->length},
                   {"elapsed", p->elapsed}};
    json queued = json::array();
    for (VideoResult r : ads.QueuedAnswers()) queued.push_back(VideoResultName(r));
    const AdNetworkSettings& s = ads.Settings();
    // An unset connection is written as the word "auto", so it cannot be confused with a set value
    // that happens to be empty or zero.
    return {{"banner", ads.BannerEnabled()},
            {"playing", playing},
            {"requests", requests},
            {"requestCount", ads.RequestCount()},
            {"nextAnswers", queued},
            {"rewardedSeconds", s.rewardedSeconds},
            {"interstitialSeconds", s.interstitialSeconds},
            {"fillRate", s.fillRate},
            {"connection", s.connection ? json(*s.connection) : json("auto")}};
}

json ServicesDump::Analytics() {
    const AnalyticsService& analytics = Umbrella::Analytics();
    json events = json::array();
    for (const AnalyticsService::SentEvent& e : analytics.Recent()) events.push_back(Params(e));
    json j = {{"count", analytics.SentCount()}, {"events", events}, {"file", analytics.File() != nullptr}};
    // Without an uploader the "upload" key is left out, which differs from an uploader whose queue
    // is 0.
    if (const AnalyticsUploader* up = analytics.Uploader()) {
        // One status is taken and read four times, so the numbers come from the same call.
        const AnalyticsUploader::Status s = up->GetStatus();
        j["upload"] = {{"queued", s.queued}, {"sent", s.sent}, {"dropped", s.dropped}, {"lastError", s.lastError}};
    }
    j["activations"] = Umbrella::Social().ActivationCount();
    return j;
}

json ServicesDump::Services(Scene& scene) {
    const CoreService& core = Umbrella::Core();
    // Null means no pop-up is open; an open one with an empty text gives "" instead.
    json open = nullptr;
    if (const CoreService::PopUp* p = core.CurrentPopUp()) open = p->text;
    json shown = json::array();
    for (const std::string& text : core.PopUps()) shown.push_back(text);
    json links = json::array();
    for (const OpenedLink& l : UrlOpener::Recent())
        links.push_back({{"url", l.url}, {"opened", l.opened}, {"error", l.error}});
    json j = {{"online", NetworkReachability::IsReachable()},
              {"popUp", open},
              {"openPopUps", core.OpenPopUps()},
              {"popUps", shown},
              {"popUpCount", core.PopUpCount()},
              {"links", links},
              {"ratingTries", Umbrella::Rating().Tries()}};
    // Found even when its object is hidden; a scene without the component has no
    // "connectionChecks" key.
    if (const ConnectionUpdate* c = scene.FindObjectOfType<ConnectionUpdate>(true))
        j["connectionChecks"] = {{"checks", c->Checks()},
                                 {"openPopUps", c->numberOfPopUpsforNoInternet},
                                 {"cooldown", c->ConnectionCheckCooldown}};
    return j;
}

json ServicesDump::Screens(Scene& scene) {
    json out = json::object();
    // Hidden screens are listed too, which is why "shown" is part of the entry.
    for (UpgradeScreen* screen : scene.FindObjectsOfType<UpgradeScreen>(true)) {
        json buttons = json::array();
        for (const Ref<UpgradeButton>& ref : screen->upgradeButtons) {
            const UpgradeButton* b = ref.Get();
            // Empty references are skipped, so a position in "buttons" need not be the position in
            // upgradeButtons. With the second of three references empty, the third button is
            // listed at index 1.
            if (!b) continue;
            json lines = json::array();
            for (const Ref<Text>& t : b->DescriptionTexts())
                if (const Text* text = t.Get()) lines.push_back(text->text);
            const IUpgradable* object = b->UpgradableObject();
            // Keeps a missing label apart from a blank one: null when the reference is empty, the
            // text itself otherwise, even if it is "".
            auto textOf = [](const Ref<Text>& t) { return t ? json(t->text) : json(nullptr); };
            json j = {{"path", b->gameObject().Path()},
                      {"name", textOf(b->tbUpgradeName)},
                      {"level", textOf(b->tbLevel)},
                      {"price", textOf(b->tbPrice)},
                      {"canClick", b->CanClick()},
                      {"max", object && object->ReachedMaxLevel()},
                      {"free", object && object->FreeUpgradeIsAvaible()},
                      {"lines", lines}};
            // The title is found by object name among the direct children only; the key is absent
            // when there is no such child or it has no Text. Should several match, the last one is
            // kept.
            for (const Transform* child : b->transform().children())
                if (child->gameObject().name == "PriceTitle")
                    if (const Text* t = child->gameObject().GetComponent<Text>()) j["priceTitle"] = t->text;
            buttons.push_back(j);
        }
        json screenJson = {{"shown", screen->IsShown()}, {"closing", screen->IsClosing()}, {"buttons", buttons}};
        if (const MoneyRewardPanel* money = screen->_moneyRewardPanel.Get())
            screenJson["moneyOffer"] = PanelState(*money);
        // Entries are keyed by object name, and the two loops below write into the same object. A
        // name used twice leaves only the later entry, so names have to differ across upgrade
        // screens, reward panels and welcome panels.
        out[screen->gameObject().name] = screenJson;
    }
    for (RewardPanel* panel : scene.FindObjectsOfType<RewardPanel>(true)) {
        // The upgrade screens' money offers are listed with their screen.
        if (panel->gameObject().GetComponentInParent<UpgradeScreen>()) continue;
        out[panel->gameObject().name] = PanelState(*panel);
    }
    for (WelcomeBackPanel* panel : scene.FindObjectsOfType<WelcomeBackPanel>(true))
        out[panel->gameObject().name] = {{"shown", panel->IsShown()}, {"lines", panel->Lines()}};
    return out;
}
