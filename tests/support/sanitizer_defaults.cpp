// Linked into every test binary of a sanitizer build: the options each run starts with, so a test
// binary run by hand behaves as under ctest. Any report ends the run with a failure; leaks inside
// system libraries that we cannot mend are named in the suppression file. The full unwinder on
// allocations lets those names match (the system libraries keep no frame pointers). Options set in
// the environment still win.
extern "C" const char* __asan_default_options() {
    return "halt_on_error=1:detect_leaks=1:fast_unwind_on_malloc=0";
}

extern "C" const char* __ubsan_default_options() { return "halt_on_error=1:print_stacktrace=1"; }

extern "C" const char* __lsan_default_options() { return "suppressions=" STARPORT_LEAK_SUPPRESSIONS; }
