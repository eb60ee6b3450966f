// The progress steps that a scan of a document will take, counted by walking any browser's
// objects the way the engine does: in every document whose body is a body, one step per link,
// per form and per element of each form, per embed and per applet; frames depth first.
#pragma once

#include "com/browser_interfaces.h"

namespace NavmarkBrowser {

int CountProgressSteps(IUnknown* pDocument);

} // namespace NavmarkBrowser
