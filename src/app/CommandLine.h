// Parses the command line and runs the game, the headless runner or a tool.
#pragma once

// Returns the process exit code: 0 success, 1 failure of the task, 2 bad command line.
int RunCommandLine(int argc, char** argv);
