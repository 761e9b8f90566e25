// A fresh start of the default world opens the look selection: these tests play on in the first look.
#pragma once
#include <functional>
#include <gtest/gtest.h>
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/ui/Button.h"

// Taps the first look, lets it step forward and confirms; a returning player's start shows no selection.
inline void ChooseFirstLook(Scene& scene, const std::function<void(float)>& seconds) {
    GameObject* screen = scene.Find("Canvas/SelectGenderScreen/Visual");
    if (!screen || !screen->activeInHierarchy()) return;
    GameObject* look = scene.Find("Canvas/SelectGenderScreen/Visual/Look0");
    ASSERT_TRUE(look && look->GetComponent<Button>()->Press());
    seconds(1.0f);
    GameObject* play = scene.Find("Canvas/SelectGenderScreen/Visual/Select");
    ASSERT_TRUE(play && play->GetComponent<Button>()->Press());
}
