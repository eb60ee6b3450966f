// The cheapest possible scan: walks a page through the same browser interfaces, in the same
// order and with the same calls as the engine, and records nothing. Its time is the floor
// that the engine's scan is measured against.
#pragma once

#include "com/browser_interfaces.h"

#include <cstdint>

namespace NavmarkBench {

// Walks the document that pDocument shows; with a browser it writes a status text wherever
// the engine would (the text itself is a fixed one). Returns the number of progress steps.
std::int64_t FloorWalk(IUnknown* pBrowser, IUnknown* pDocument, int nMaxItems);

} // namespace NavmarkBench
