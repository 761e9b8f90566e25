#include "production/OfflineResourceGenerator.h"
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
    long long count = period > 0.0 ? static_cast<long long>(offline / period) : 0;
    if (count < 1) count = 0;
    int produced = 0;
    for (long long i = 0; i < count; ++i) {
        // Each call produces while the storage has a free place; past that nothing more can come.
        if (!storage || !storage->HasPlace()) break;
        Generate();
        ++produced;
    }
    _lastCount = produced;
    Debug::LogWarning(fmt::format("Generated offline: {0}", count));
}

void OfflineResourceGenerator::LoadData() {
    GenerateResourceModule::LoadData();
    StartGenerate();
}
