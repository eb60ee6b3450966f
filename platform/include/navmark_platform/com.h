// Everything of the platform stand-in that the browser interfaces need.
#pragma once

#include "navmark_platform/com_base.h"
#include "navmark_platform/oleauto.h"
#include "navmark_platform/variant.h"
