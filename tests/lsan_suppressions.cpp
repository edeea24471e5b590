// Under the leak sanitizer: fontconfig keeps its caches until the process ends
// (Qt never tears it down), and Qt Quick's popups (6.4.2) keep a copy of a touch
// point of a touch that a second finger or a cancel cut short: neither is a
// leak of ours.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libQt6QuickTemplates2.so\n";
}
