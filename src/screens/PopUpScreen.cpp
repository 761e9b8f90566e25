/*
 * Mirrors the core service's current pop-up by polling it. The button only tells the service to
 * close, and the visual follows at the next LateUpdate.
 */
#include "screens/PopUpScreen.h"
#include "platform/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/Umbrella.h"

void PopUpScreen::Start() {
    if (Button* ok = OkButton.Get()) ok->onClick.Subscribe([] { Umbrella::Core().ClosePopUp(); });
    // Brings the visual in line with the service already at start.
    LateUpdate();
}

void PopUpScreen::LateUpdate() {
    const CoreService::PopUp* open = Umbrella::Core().CurrentPopUp();
    if (GameObject* v = Visual.Get(); v && v->activeSelf() != (open != nullptr)) v->SetActive(open != nullptr);
    if (Text* t = Body.Get(); t && open && t->text != open->text) t->text = open->text;
}
