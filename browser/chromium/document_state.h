// One document of the page as the browser objects see it: where it is found in the page, its
// model (read at the first question about it), and the documents of its frames (found when
// first asked for). Reads and writes that the model cannot answer go to the live page.
#pragma once

#include "browser/chromium/document_model.h"
#include "browser/chromium/page_script.h"
#include "browser/chromium/page_session.h"
#include "com/browser_interfaces.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace NavmarkChromium {

class DocumentState {
public:
    // The document found by locator in world nWorld of the session's tab; nParentRecord is the
    // record of the document whose frame shows it (-1 for the top document). vecFramePath
    // leads to it from the world's own document; nFrame is its frame's position in the parent.
    DocumentState(std::shared_ptr<PageSession> pSession, int nWorld, DocumentLocator locator,
                  int nParentRecord, std::vector<std::size_t> vecFramePath = {}, int nFrame = -1);
    // The document of a frame whose file cannot be read: the browser shows its error page,
    // which the scan takes as an empty document (no body, no items, no frames) at strAddress.
    static std::shared_ptr<DocumentState> MissingFile(std::shared_ptr<PageSession> pSession,
                                                      std::string strAddress, int nParentRecord,
                                                      int nFrame);
    ~DocumentState();
    DocumentState(const DocumentState&) = delete;
    DocumentState& operator=(const DocumentState&) = delete;

    // The model; null when the document cannot be read (the failure is recorded).
    const DocumentModel* Model();
    // The document that frame nFrame shows: S_OK with it, E_ACCESSDENIED when the frame's
    // origin differs from this document's, E_INVALIDARG or E_FAIL.
    HRESULT FrameDocument(std::size_t nFrame, std::shared_ptr<DocumentState>& pDocument);

    // Live reads and writes of one element of this document.
    std::optional<OptionalText> ReadInnerText(const ElementModel& element);
    std::shared_ptr<const ElementList> ReadAll(const ElementModel& element);
    // A write is recorded among the values written (the scan's labels) with bRecord.
    HRESULT WriteValue(ElementModel& element, WideStringView wstrValue, bool bRecord = true);

    // The description of the document for messages: its address once read.
    std::string Describe() const;

private:
    struct FrameOutcome {
        HRESULT hr = E_FAIL;
        std::shared_ptr<DocumentState> pDocument;
    };

    FrameOutcome ResolveFrame(std::size_t nFrame);
    FrameOutcome Refuse(const FrameModel& frame, std::string strReason);
    void NoteFailure(const std::string& strWhat, const std::exception& error);

    std::shared_ptr<PageSession> m_pSession;
    int m_nWorld;
    DocumentLocator m_locator;
    std::int64_t m_nKey;
    int m_nParentRecord;
    std::vector<std::size_t> m_vecFramePath;
    int m_nFrame;
    int m_nRecord = -1; // this document's record, once read
    bool m_bRead = false;
    // Set for a missing file's document: its model is made here, not read from the page.
    std::optional<std::string> m_optMissingFile;
    std::optional<DocumentModel> m_optModel;
    std::vector<std::optional<FrameOutcome>> m_vecFrames;
};

} // namespace NavmarkChromium
