#include "programs/shell/line_editor_library.h"

#include "browser/common/loaded_library.h"

namespace NavmarkShell {

namespace {

// The editor keeps its history and terminal state in its own globals, which its exit handlers
// may still use: the library stays mapped at exit.
class LineEditorLibrary {
public:
    LineEditorLibrary() {
        m_bLoaded = m_library.Find("readline", m_functions.pfnReadLine) &&
                    m_library.Find("add_history", m_functions.pfnAddHistory) &&
                    m_library.Find("using_history", m_functions.pfnUsingHistory) &&
                    m_library.Find("clear_history", m_functions.pfnClearHistory) &&
                    m_library.Find("rl_getc_function", m_functions.ppfnGetCharacter) &&
                    m_library.Find("rl_catch_signals", m_functions.pnCatchSignals);
    }

    const LineEditorFunctions* Functions() const { return m_bLoaded ? &m_functions : nullptr; }

private:
    NavmarkBrowser::LoadedLibrary m_library{NAVMARK_LINE_EDITOR_LIBRARY};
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
