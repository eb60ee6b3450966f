// The generated page of the command line's and the loader's benchmarks: repeated blocks of
// links, a form of every kind of field, embeds and an applet, as HTML markup.
#pragma once

#include <ostream>

namespace NavmarkBench {

// Writes a page of nItems items (as a scan counts them) to out.
void WritePageMarkup(std::ostream& out, long long nItems);

// Writes a page of another mix, nItems items: blocks of two links with long texts, a form of six
// fields (a text box without a value and one with a value, a check box, a radio button, a submit
// button and a drop-down list of three options), then an embed and an object.
void WriteMixedPageMarkup(std::ostream& out, long long nItems);

} // namespace NavmarkBench
