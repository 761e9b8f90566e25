/*
 * Turns pause, focus and quit calls into notices, sent when the stored state changes. The flag is
 * stored first, then the current scene's components are told, then the event's subscribers; with
 * no current scene the event is still raised.
 */
#include "platform/Application.h"
#include "platform/DataFolder.h"
#include "platform/Scene.h"

std::string Application::persistentDataPath() { return DataFolder::Path().string(); }

void Application::Pause(bool paused) {
    if (s_paused == paused) return;
    // Set before anyone is told, so a handler reading isPaused() gets the new value and one
    // repeating the call returns at once.
    s_paused = paused;
    if (Scene* scene = Scene::Current()) scene->Broadcast([paused](Component& c) { c.OnApplicationPause(paused); });
    OnApplicationPause(paused);
}

void Application::Focus(bool focused) {
    if (s_focused == focused) return;
    s_focused = focused;
    if (Scene* scene = Scene::Current()) scene->Broadcast([focused](Component& c) { c.OnApplicationFocus(focused); });
    OnApplicationFocus(focused);
}

void Application::Quit() {
    if (s_quitRequested) return;
    s_quitRequested = true;
    if (Scene* scene = Scene::Current()) scene->Broadcast([](Component& c) { c.OnApplicationQuit(); });
    OnApplicationQuit();
}

void Application::Reset() {
    s_paused = false;
    s_focused = true;
    s_quitRequested = false;
    s_targetFrameRate = 30;
    OnApplicationPause.Clear();
    OnApplicationFocus.Clear();
    OnApplicationQuit.Clear();
}
