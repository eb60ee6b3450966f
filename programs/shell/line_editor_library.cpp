#include "programs/shell/line_editor_library.h"

#include <dlfcn.h>
#include <memory>

namespace NavmarkShell {

namespace {

struct LibraryCloser {
    void operator()(void* pLibrary) const { dlclose(pLibrary); }
};

template <class Symbol>
bool Find(void* pLibrary, const char* pszName, Symbol& pSymbol) {
    pSymbol = reinterpret_cast<Symbol>(dlsym(pLibrary, pszName));
    return pSymbol != nullptr;
}

// The library stays mapped when the handle goes at exit (RTLD_NODELETE): the editor keeps its
// history and terminal state in its own globals, which its exit handlers may still use.
class LineEditorLibrary {
public:
    LineEditorLibrary()
        : m_pLibrary(dlopen(NAVMARK_LINE_EDITOR_LIBRARY, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE)) {
        void* p = m_pLibrary.get();
        m_bLoaded = p != nullptr && Find(p, "readline", m_functions.pfnReadLine) &&
                    Find(p, "add_history", m_functions.pfnAddHistory) &&
                    Find(p, "using_history", m_functions.pfnUsingHistory) &&
                    Find(p, "clear_history", m_functions.pfnClearHistory) &&
                    Find(p, "rl_getc_function", m_functions.ppfnGetCharacter) &&
                    Find(p, "rl_catch_signals", m_functions.pnCatchSignals);
    }

    const LineEditorFunctions* Functions() const { return m_bLoaded ? &m_functions : nullptr; }

private:
    std::unique_ptr<void, LibraryCloser> m_pLibrary;
    LineEditorFunctions m_functions{};
    bool m_bLoaded = false;
};

} // namespace

const LineEditorFunctions* LineEditor() {
    static const LineEditorLibrary s_library;
    return s_library.Functions();
}

const char* LineEditorLibraryName() {
    return NAVMARK_LINE_EDITOR_LIBRARY;
}

} // namespace NavmarkShell
