// The two time stamps from which the time spent away from the game is computed.
#pragma once
#include "persistence/DateTime.h"

class TimeController {
public:
    DateTime CurrentGameStartDate;
    DateTime LastGameDate;

    void SetStartGameDate(DateTime date) { CurrentGameStartDate = date; }
    void SetLastGameDate(DateTime date) { LastGameDate = date; }

    // Time between the last save and the start of this run. A clock set back (or a save
    // stamped in the future) gives zero: offline production must never run backwards.
    TimeSpan GetOfflineTimeSpan() const {
        TimeSpan span = CurrentGameStartDate - LastGameDate;
        return span.ticks < 0 ? TimeSpan{} : span;
    }
};
