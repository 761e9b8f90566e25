// The rating group of the publisher's services: the store-rating prompt.
#pragma once

// Desktop has no store to rate in: the service prompts at most once a run and only counts.
class RatingService {
public:
    void TryShowRatingPopUp();
    int Tries() const { return _tries; }
    bool Prompted() const { return _prompted; }

private:
    int _tries = 0;
    bool _prompted = false;
};
