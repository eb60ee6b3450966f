// ICU's converters and IDNA processing, loaded the first time a page needs them. Most pages'
// addresses have ASCII hosts and their queries go out in UTF-8, which need neither, so a
// program start does not load and relocate ICU (its data library with it) before it knows.
#pragma once

#include <unicode/ucnv.h>
#include <unicode/uidna.h>

namespace NavmarkBrowser {

// The ICU functions the URL Standard's code calls.
struct IcuFunctions {
    decltype(&::ucnv_open) pfnConverterOpen;
    decltype(&::ucnv_close) pfnConverterClose;
    decltype(&::ucnv_setFromUCallBack) pfnSetFromUnicodeCallback;
    decltype(&::ucnv_convertEx) pfnConvert;
    decltype(&::uidna_openUTS46) pfnIdnaOpen;
    decltype(&::uidna_close) pfnIdnaClose;
    decltype(&::uidna_nameToASCII_UTF8) pfnIdnaNameToAscii;
};

// The functions of the ICU library this build was compiled against, loaded at the first call
// (thread-safe) and kept until the process ends; null when the library or one of its functions
// cannot be found, so that the caller fails as it does on any other ICU error.
const IcuFunctions* Icu();

} // namespace NavmarkBrowser
