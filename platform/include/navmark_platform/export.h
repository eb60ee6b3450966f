/*
 * Keeps marked functions visible outside their shared library, even when symbols are hidden by
 * default.
 */
#pragma once

#define NAVMARK_PLATFORM_API __attribute__((visibility("default")))
