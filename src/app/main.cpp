// The coinstack executable: the windowed game, the headless runner and the tools.
#include "app/CommandLine.h"

int main(int argc, char** argv) { return RunCommandLine(argc, argv); }
