#include "production/OfflineResourceGenerator.h"
#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include "persistence/SavingManager.h"
#include "platform/Debug.h"
#include "production/Storage.h"

double OfflineResourceGenerator::OfflineSeconds() const {
    SavingManager* manager = SavingManager::Instance();
    return manager ? manager->Time.GetOfflineTimeSpan().TotalSeconds() : 0.0;
}

void OfflineResourceGenerator::StartGenerate() {
    if (!GeneratingCondition || !GeneratingCondition()) return;
    if (_generatedThisRun) return;
    _generatedThisRun = true;
    Debug::LogWarning("Offline generation");
    const double offline = OfflineSeconds();
    const double period = Time();
    // A period of 0 would divide by zero; a negative span (clock set back) gives nothing.
    const double periods = period > 0.0 && std::isfinite(period) ? std::floor(offline / period) : 0.0;
    const long long count = periods >= 1.0 ? static_cast<long long>(std::min(periods, 9.0e18)) : 0;
    // The storage's free room caps the result, which arrives at once: what was made while the
    // game was closed already lies in the storage (items on the places on show, the rest
    // counted), rather than a pile of items all jumping in from the spawn point together.
    const long long produced = storage ? std::min(count, storage->FreeCount()) : 0;
    if (produced > 0) storage->AddResources(resource, static_cast<int>(produced), CurrentChunk);
    _lastCount = static_cast<int>(produced);
    Debug::LogWarning(fmt::format("Generated offline: {0}", count));
}

void OfflineResourceGenerator::LoadData() {
    GenerateResourceModule::LoadData();
    StartGenerate();
}
