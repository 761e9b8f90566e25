// What the window's state changes mean for the app: minimised or out of focus pauses it,
// back in focus and on screen resumes it, closing quits.
#pragma once

class WindowLifecycle {
public:
    enum class Change { Minimised, Restored, FocusLost, FocusGained, Closed };

    // Raises the app's pause, focus and quit notices for the change (a repeat raises nothing).
    void Apply(Change change);

    // Minimised windows draw nothing; the frame loop idles instead.
    bool minimised() const { return _minimised; }

private:
    bool _minimised = false;
};
