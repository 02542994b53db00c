// Whether the code under test runs under a sanitizer, for the limits and
// samples that must allow for its slower steps.  Asked of the running
// process, not of the compiler: the address-sanitizer build links the very
// test objects the plain build compiled (see cmake/Zorvik.cmake), so the
// compiler's own macros cannot tell the two apart.
#pragma once

#include <dlfcn.h>

namespace ZorvikTest {

inline bool underAddressSanitizer()
{
    static const bool on = dlsym(RTLD_DEFAULT, "__asan_init") != nullptr;
    return on;
}

inline bool underThreadSanitizer()
{
    static const bool on = dlsym(RTLD_DEFAULT, "__tsan_init") != nullptr;
    return on;
}

} // namespace ZorvikTest
