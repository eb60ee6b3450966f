// NAVMARK_API marks what the NavmarkManagedCpp library exports. The build defines it (see
// facade/CMakeLists.txt) for the library, which exports with it, and for every client, which
// imports with it, in the form the platform's linker needs; no source chooses by platform.
#pragma once

#ifndef NAVMARK_API
#error "NAVMARK_API comes from the NavmarkManagedCpp target: link it to use the library"
#endif
