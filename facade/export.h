// Marks what the NavmarkManagedCpp library exports: dllexport while the library itself is
// built, dllimport for its clients on Windows; default visibility elsewhere, since the library
// is built with hidden visibility.
#pragma once

#if defined(_WIN32)
#if defined(NAVMARK_BUILDING_LIBRARY)
#define NAVMARK_API __declspec(dllexport)
#else
#define NAVMARK_API __declspec(dllimport)
#endif
#else
#define NAVMARK_API __attribute__((visibility("default")))
#endif
