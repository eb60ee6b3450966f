// The accounting string services of the Windows test programs are linked into each program.
#pragma once

#define NAVMARK_PLATFORM_API
