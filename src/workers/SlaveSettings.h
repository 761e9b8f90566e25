// The numbers a worker's behaviour works by: walking speed, its pauses and how much it carries.
#pragma once

struct SlaveSettings {
    float speed = 0;
    float startSearchResourceDelay = 0;
    float delayGoToStorage = 0;
    float spendResourceTime = 0;
    float delaySearchNewResource = 0;
    float maxCountResources = 0;
};
