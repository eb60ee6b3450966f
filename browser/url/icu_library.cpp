#include "browser/url/icu_library.h"

#include "browser/common/loaded_library.h"

#include <unicode/uvernum.h>

// ICU's headers rename every function after the library's version (ucnv_open is ucnv_open_72);
// the symbol's name is the macro's expansion, made a string.
#define NAVMARK_ICU_SYMBOL_TEXT(name) #name
#define NAVMARK_ICU_SYMBOL(name) NAVMARK_ICU_SYMBOL_TEXT(name)

namespace NavmarkBrowser {

namespace {

// ICU keeps its caches in its own globals, which must outlive every static that still holds an
// ICU object: the library stays mapped at exit.
class IcuLibrary {
public:
    IcuLibrary() {
        m_bLoaded = m_library.Find(NAVMARK_ICU_SYMBOL(ucnv_open), m_functions.pfnConverterOpen) &&
                    m_library.Find(NAVMARK_ICU_SYMBOL(ucnv_close), m_functions.pfnConverterClose) &&
                    m_library.Find(NAVMARK_ICU_SYMBOL(ucnv_setFromUCallBack),
                                   m_functions.pfnSetFromUnicodeCallback) &&
                    m_library.Find(NAVMARK_ICU_SYMBOL(ucnv_convertEx), m_functions.pfnConvert) &&
                    m_library.Find(NAVMARK_ICU_SYMBOL(uidna_openUTS46), m_functions.pfnIdnaOpen) &&
                    m_library.Find(NAVMARK_ICU_SYMBOL(uidna_close), m_functions.pfnIdnaClose) &&
                    m_library.Find(NAVMARK_ICU_SYMBOL(uidna_nameToASCII_UTF8),
                                   m_functions.pfnIdnaNameToAscii);
    }

    const IcuFunctions* Functions() const { return m_bLoaded ? &m_functions : nullptr; }

private:
    LoadedLibrary m_library{"libicuuc.so." U_ICU_VERSION_SHORT};
    IcuFunctions m_functions{};
    bool m_bLoaded = false;
};

} // namespace

const IcuFunctions* Icu() {
    static const IcuLibrary s_library;
    return s_library.Functions();
}

} // namespace NavmarkBrowser
