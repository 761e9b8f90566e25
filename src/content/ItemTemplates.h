// Item templates of the resource kinds: how one unit of each looks when it lies in a storage or flies.
#pragma once
#include "platform/Scene.h"

namespace ItemTemplates {
// The template for the kind with that asset name; coins for the crypto kinds, a note for dollars.
Template ForKind(const std::string& assetName);
}  // namespace ItemTemplates
