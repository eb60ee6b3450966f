// Places the test host program under a case's path, with the real hostgate.dll and the case's
// test runtime loader beside it, for the Wine tests.
#pragma once

#include "tests/hostgate/gate_cases.h"

#include <string>
#include <string_view>

namespace NavmarkGateHost {

// The Windows path of a file of the build (Wine shows the root of the file system as Z:).
std::string WindowsPathOf(std::string_view strUnixPath);

// An empty folder of its own for one case, below the build's staging folder.
std::string FreshCaseFolder(std::string_view strSuite, std::string_view strCase);

// Copies the test host to strHostPath, hostgate.dll beside it, and the runtime loader of that
// form as mscoree.dll, or none for a missing one. Throws std::runtime_error when it cannot.
void StageHost(const std::string& strHostPath, NavmarkHostGateCases::RuntimeLoaderForm loader);

} // namespace NavmarkGateHost
