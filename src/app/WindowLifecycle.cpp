/*
 * Turns window changes into pause, focus and quit calls, keeping _minimised between them so that
 * focus alone does not resume a minimised window.
 */
#include "app/WindowLifecycle.h"
#include "platform/Application.h"

void WindowLifecycle::Apply(Change change) {
    switch (change) {
        case Change::Minimised:
            _minimised = true;
            Application::Pause(true);
            break;
        case Change::Restored:
            _minimised = false;
            // Restored behind another window: still paused until it gets the focus.
            if (Application::isFocused()) Application::Pause(false);
            break;
        case Change::FocusLost:
            Application::Focus(false);
            Application::Pause(true);
            break;
        case Change::FocusGained:
            Application::Focus(true);
            // If focus comes before the restore, the pause stays and Restored lifts it.
            if (!_minimised) Application::Pause(false);
            break;
        case Change::Closed: Application::Quit(); break;
    }
}
