// The rating group of the publisher's services: the store-rating prompt.
#pragma once

class RatingService {
public:
    // The services decide whether to prompt; locally every try is only counted.
    void TryShowRatingPopUp() { ++_tries; }
    int Tries() const { return _tries; }

private:
    int _tries = 0;
};
