// The game's sounds, made in code from fixed seeds: coin clinks per kind, notes, the register,
// the fanfare, the chime, the whoosh, clicks, rain and the two music loops. Each clip is made
// once per run, when something first needs to hear it.
#pragma once
#include <string>
#include "platform/audio/AudioClip.h"

namespace GameSounds {
// A coin of the named kind landing ("Exchange" = Bitcoin, "Ethereum", "Dogecoin", "Supercoin");
// other names get the Bitcoin clink.
AudioClipRef CoinClink(const std::string& kind);
AudioClipRef NotesFlutter();
AudioClipRef CashRegister();
AudioClipRef PurchaseFanfare();
AudioClipRef UpgradeChime();
AudioClipRef Whoosh();
AudioClipRef UiClick();
// Loops seamlessly.
AudioClipRef Rain();
// Two loops of the same tempo; the medley is the first, then the second, and loops.
AudioClipRef MusicSunnyShift();
AudioClipRef MusicNightShift();
AudioClipRef MusicMedley();
}  // namespace GameSounds
