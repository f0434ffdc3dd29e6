// Run-time pieces the web build's C++ library leaves out (see library_gaps.h).

// thread_local objects with destructors register them here. The page's one thread ends with
// the page, so they are never run (as with a program that ends by _exit).
extern "C" int __cxa_thread_atexit(void (*)(void*), void*, void*) { return 0; }
