// Output of the Windows test programs in binary mode, set while the program's static objects are
// made, so that the test lists CTest reads hold no carriage returns.
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {

const bool g_bBinaryOutput = [] {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    return true;
}();

} // namespace
