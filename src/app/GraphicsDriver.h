// Keeps the GL driver's libraries loaded to the end so sanitizer leak reports can name them.
#pragma once

// The GL driver's libraries are unloaded at exit and their allocations then show up in the
// leak report as unknown modules that no suppression can name. Pinning them keeps their
// names, so the suppression list for the driver applies and our own leaks stay visible.
// Does nothing outside AddressSanitizer builds.
void PinGraphicsDriverLibraries();
