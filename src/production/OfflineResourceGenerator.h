// A farm producer that runs once, at load, for the time the app was closed.
#pragma once
#include "production/GenerateResourceModule.h"

class OfflineResourceGenerator : public GenerateResourceModule {
public:
    // One-shot: as many units as whole periods fit in the offline span, capped by the free room.
    void StartGenerate() override;
    // How many items the last run produced.
    int LastGeneratedCount() const { return _lastCount; }

protected:
    void LoadData() override;

private:
    double OfflineSeconds() const;

    // Restoring a bought level also runs the buy handling, which starts production; the
    // offline span must be paid out once per game start, not once per path that starts it.
    bool _generatedThisRun = false;
    int _lastCount = 0;
};
