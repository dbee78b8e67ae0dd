// Mesa keeps allocations of its own until the process ends; leak reports from a GL
// process are the driver's, not ours. (CTest's environment for this folder says the same,
// but a test binary run by hand should not need it.)
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
