// A shared library opened at run time, on first need rather than at every start, and the
// symbols found in it. It stays mapped when the handle goes at exit (RTLD_NODELETE): libraries
// such as ICU and the line editor keep state in their own globals, which their exit handlers and
// other statics may still use.
#pragma once

#include <dlfcn.h>
#include <memory>

namespace NavmarkBrowser {

class LoadedLibrary {
public:
    explicit LoadedLibrary(const char* pszName)
        : m_pLibrary(dlopen(pszName, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {}

    // Sets pSymbol to the library's symbol pszName; false when the library or the symbol is
    // missing.
    template <class Symbol>
    bool Find(const char* pszName, Symbol& pSymbol) const {
        pSymbol = m_pLibrary == nullptr
                      ? nullptr
                      : reinterpret_cast<Symbol>(dlsym(m_pLibrary.get(), pszName));
        return pSymbol != nullptr;
    }

private:
    struct Closer {
        void operator()(void* pLibrary) const { dlclose(pLibrary); }
    };
    std::unique_ptr<void, Closer> m_pLibrary;
};

} // namespace NavmarkBrowser
