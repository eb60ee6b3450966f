// The generated page of the command line's and the loader's benchmarks: repeated blocks of
// links, a form of every kind of field, embeds and an applet, as HTML markup.
#pragma once

#include <ostream>

namespace NavmarkBench {

// Writes a page of nItems items (as a scan counts them) to out.
void WritePageMarkup(std::ostream& out, long long nItems);

} // namespace NavmarkBench
