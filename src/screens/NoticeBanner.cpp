/*
 * Waits for source to yield a non-empty text, shows it for showSeconds, then hides the strip
 * again. Update is either counting _left down or polling, not both in one frame. Build only
 * creates the objects, so the caller still has to set source.
 */
#include "screens/NoticeBanner.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

void NoticeBanner::Update() {
    if (_left > 0) {
        // Unscaled: the message must go away even while the game is paused.
        _left -= Time::unscaledDeltaTime();
        if (_left <= 0)
            if (GameObject* s = strip.Get()) s->SetActive(false);
        return;
    }
    // _shown is not cleared when the strip goes away, so a banner shows one message in its life
    // and then stops polling.
    if (!source || !_shown.empty()) return;
    std::string text = source();
    if (text.empty()) return;
    _shown = std::move(text);
    if (clearSource) clearSource();
    if (Text* t = label.Get()) t->text = _shown;
    if (GameObject* s = strip.Get()) s->SetActive(true);
    _left = showSeconds;
}

NoticeBanner* NoticeBanner::Build(Scene& scene, Transform* canvas) {
    GameObject* host = scene.CreateGameObject("NoticeBanner", canvas);
    host->AddComponent<RectTransform>()->StretchToParent();
    auto* banner = host->AddComponent<NoticeBanner>();

    GameObject* strip = scene.CreateGameObject("Strip", &host->transform());
    strip->AddComponent<RectTransform>()->SetAnchorPoint({0.5f, 1.0f}, {0, -330}, {940, 170});
    Image* bg = strip->AddComponent<Image>();
    bg->color = {0.16f, 0.18f, 0.25f, 0.92f};
    bg->sprite = Sprite::Named("notice", SpriteShape::RoundedRectangle, 36);
    bg->raycastTarget = false;
    GameObject* textGo = scene.CreateGameObject("Text", &strip->transform());
    textGo->AddComponent<RectTransform>()->StretchToParent();
    Text* text = textGo->AddComponent<Text>();
    text->fontSize = 40;
    text->color = {1, 1, 1, 1};
    // Only the strip is hidden. The banner component sits on the host, which stays active to poll
    // source.
    strip->SetActive(false);

    banner->strip = strip;
    banner->label = text;
    return banner;
}
