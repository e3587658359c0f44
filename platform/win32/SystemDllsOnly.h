#pragma once

namespace bh {

// The first call of each Windows program: every DLL loaded from now on, by the program
// or by a system DLL on its behalf, comes from System32, never from the program's folder
// (often Downloads) or the current one. The DLLs the exe imports are held to System32
// by its load configuration (SystemDllsOnlyLoadConfig.cpp), before any code runs.
void LoadDllsFromSystem32Only();

}  // namespace bh
