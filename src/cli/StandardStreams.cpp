/*
 * On Windows, switches standard output and error to binary mode; elsewhere does nothing.
 */
#include "StandardStreams.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#endif

namespace vellomar {

void UseBinaryStandardStreams() {
#ifdef _WIN32
    (void)_setmode(_fileno(stdout), _O_BINARY);
    (void)_setmode(_fileno(stderr), _O_BINARY);
#endif
}

} // namespace vellomar
