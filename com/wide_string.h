// The engine's text type: UTF-16 code units, as the browser's strings carry them.
#pragma once

#include "com/browser_interfaces.h"

#include <string>
#include <string_view>

using WideString = std::basic_string<OLECHAR>;
using WideStringView = std::basic_string_view<OLECHAR>;
