// Linked into every test program of a build with the address sanitizer.
//
// At the end of a program the leak check walks each thread's dynamic TLS. In a test program that has loaded
// Qt's plugins it met a TLS block with a stale range and the checker itself crashed, failing a test that had
// passed. Not intercepting __tls_get_addr keeps the walk off such blocks; leaks are still found and still
// fail the test.
extern "C" const char* __asan_default_options() { return "intercept_tls_get_addr=0"; }
