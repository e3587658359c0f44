// A program that never starts (its DLL is not found), as a test program whose DLL is
// missing: wine may still exit 0 for it, and it writes no report.
extern "C" __declspec(dllimport) int BrownhornAbsent();

int main() { return BrownhornAbsent(); }
