#include "browser/url/icu_library.h"

#include <dlfcn.h>
#include <memory>
#include <unicode/uvernum.h>

// ICU's headers rename every function after the library's version (ucnv_open is ucnv_open_72);
// the symbol's name is the macro's expansion, made a string.
#define NAVMARK_ICU_SYMBOL_TEXT(name) #name
#define NAVMARK_ICU_SYMBOL(name) NAVMARK_ICU_SYMBOL_TEXT(name)

namespace NavmarkBrowser {

namespace {

struct LibraryCloser {
    void operator()(void* pLibrary) const { dlclose(pLibrary); }
};

template <class Function>
bool Find(void* pLibrary, const char* pszName, Function& pfn) {
    pfn = reinterpret_cast<Function>(dlsym(pLibrary, pszName));
    return pfn != nullptr;
}

// The library stays mapped when the handle goes at exit (RTLD_NODELETE): ICU keeps its caches
// in its own globals, which must outlive every static that still holds an ICU object.
class IcuLibrary {
public:
    IcuLibrary()
        : m_pLibrary(
              dlopen("libicuuc.so." U_ICU_VERSION_SHORT, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
        void* p = m_pLibrary.get();
        m_bLoaded =
            p != nullptr && Find(p, NAVMARK_ICU_SYMBOL(ucnv_open), m_functions.pfnConverterOpen) &&
            Find(p, NAVMARK_ICU_SYMBOL(ucnv_close), m_functions.pfnConverterClose) &&
            Find(p, NAVMARK_ICU_SYMBOL(ucnv_setFromUCallBack),
                 m_functions.pfnSetFromUnicodeCallback) &&
            Find(p, NAVMARK_ICU_SYMBOL(ucnv_convertEx), m_functions.pfnConvert) &&
            Find(p, NAVMARK_ICU_SYMBOL(uidna_openUTS46), m_functions.pfnIdnaOpen) &&
            Find(p, NAVMARK_ICU_SYMBOL(uidna_close), m_functions.pfnIdnaClose) &&
            Find(p, NAVMARK_ICU_SYMBOL(uidna_nameToASCII_UTF8), m_functions.pfnIdnaNameToAscii);
    }

    const IcuFunctions* Functions() const { return m_bLoaded ? &m_functions : nullptr; }

private:
    std::unique_ptr<void, LibraryCloser> m_pLibrary;
    IcuFunctions m_functions{};
    bool m_bLoaded = false;
};

} // namespace

const IcuFunctions* Icu() {
    static const IcuLibrary s_library;
    return s_library.Functions();
}

} // namespace NavmarkBrowser
