// Built into a folder of its own, where no loader looks: the program that imports it
// cannot start.
extern "C" __declspec(dllexport) int BrownhornAbsent() { return 0; }
