#pragma once
// The operating-system calls the program makes: ShellExecuteA, SetForegroundWindow,
// PostMessageA and GetVersionExA, reached through the OsCalls of the platform.
#include "platform/OsCalls.h"
