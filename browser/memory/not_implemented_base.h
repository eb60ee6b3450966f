// NotImplementedBase<Interface>: the interface with every method that an object does not serve
// answering E_NOTIMPL, so that a browser object overrides only the calls it implements.
//
// The SDK's interfaces declare many more methods than the engine uses; on Windows their bases
// are generated at build time from the toolchain's SDK headers. The stand-in interfaces declare
// only the engine's methods, so elsewhere the base is the interface itself.
#pragma once

#include "com/browser_interfaces.h"

#ifdef _WIN32

#include "not_implemented_base_sdk.h"

#else

namespace NavmarkBrowser {

template <class Interface>
using NotImplementedBase = Interface;

} // namespace NavmarkBrowser

#endif
