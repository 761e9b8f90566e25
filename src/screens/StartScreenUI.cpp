/*
 * Activates the banner before playing its opening clip; on the button press, OnStart is raised
 * before the closing clip begins.
 */
#include "screens/StartScreenUI.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"

void StartScreenUI::Show() {
    gameObject().SetActive(true);
    if (Animation* a = startAnimmation.Get()) a->Play("StartStart");
}

void StartScreenUI::HideButton() {
    OnStart.Invoke();
    if (Animation* a = startAnimmation.Get()) a->Play("StartEnd");
}

void StartScreenUI::HideScreen() { gameObject().SetActive(false); }
