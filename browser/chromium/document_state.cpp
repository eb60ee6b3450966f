#include "browser/chromium/document_state.h"

#include "browser/chromium/chromium_error.h"
#include "browser/chromium/file_address.h"
#include "browser/chromium/model_reader.h"
#include "browser/text/utf_text.h"

#include <filesystem>
#include <fstream>

namespace NavmarkChromium {

namespace {

// The browser shows a folder as a listing of its files; the scan treats it as the loader does,
// as an empty document: no links, forms, embeds, applets or frames.
void EmptyIfFolder(DocumentModel& model) {
    const auto optPath = FilePathOf(model.strAddress);
    std::error_code error;
    if (!optPath || !std::filesystem::is_directory(*optPath, error)) {
        return;
    }
    const auto pNone = std::make_shared<const ElementList>();
    model.pLinks = model.pForms = model.pEmbeds = model.pApplets = pNone;
    model.vecFrames.clear();
}

// Whether the file behind a frame's address can be shown: a folder, or a regular file that
// opens for reading (never opened otherwise: opening a pipe would wait for its writer). Any
// other gives the browser's error page.
bool IsReadable(const std::filesystem::path& path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_directory(status)) {
        return true;
    }
    return std::filesystem::is_regular_file(status) &&
           std::ifstream(path, std::ios::binary).is_open();
}

} // namespace

std::shared_ptr<DocumentState> DocumentState::MissingFile(std::shared_ptr<PageSession> pSession,
                                                          std::string strAddress, int nParentRecord,
                                                          int nFrame) {
    auto pDocument =
        std::make_shared<DocumentState>(std::move(pSession), 0, DocumentLocator::Own(),
                                        nParentRecord, std::vector<std::size_t>{}, nFrame);
    pDocument->m_optMissingFile = std::move(strAddress);
    return pDocument;
}

DocumentState::DocumentState(std::shared_ptr<PageSession> pSession, int nWorld,
                             DocumentLocator locator, int nParentRecord,
                             std::vector<std::size_t> vecFramePath, int nFrame)
    : m_pSession(std::move(pSession)), m_nWorld(nWorld), m_locator(locator),
      m_nKey(m_pSession->NewKey()), m_nParentRecord(nParentRecord),
      m_vecFramePath(std::move(vecFramePath)), m_nFrame(nFrame) {}

DocumentState::~DocumentState() {
    if (!m_pSession->IsOpen()) {
        return;
    }
    try {
        if (m_bRead && !m_optMissingFile) {
            m_pSession->Post(m_nWorld, PageScript::Forget(m_nKey));
        }
        // The document's collectors are done: its writes go out now.
        m_pSession->Flush();
    } catch (const std::exception&) {
        // The browser went away; the writes were lost with the page.
    }
}

const DocumentModel* DocumentState::Model() {
    if (!m_bRead && m_optMissingFile) {
        m_bRead = true;
        DocumentModel model;
        model.strAddress = *m_optMissingFile;
        const auto pNone = std::make_shared<const ElementList>();
        model.pLinks = model.pForms = model.pEmbeds = model.pApplets = pNone;
        m_optModel = std::move(model);
        DocumentRecord record{*m_optMissingFile, m_nParentRecord, std::string(), 0, {}, m_nFrame};
        record.bMissingFile = true;
        m_nRecord = m_pSession->RecordDocument(std::move(record));
    }
    if (!m_bRead) {
        m_bRead = true;
        try {
            const std::optional<std::string> optText =
                m_pSession->EvaluateText(m_nWorld, PageScript::ReadDocument(m_locator, m_nKey));
            std::optional<DocumentModel> optModel =
                optText ? ReadDocumentModel(*optText) : std::nullopt;
            if (!optModel) {
                throw ChromiumError("the document is gone from the page");
            }
            m_optModel = std::move(optModel);
            EmptyIfFolder(*m_optModel);
            m_vecFrames.resize(m_optModel->vecFrames.size());
        } catch (const std::exception& error) {
            NoteFailure("reading a document", error);
        }
        // The walk enters the document either way, so it counts in the documents' order.
        m_nRecord = m_pSession->RecordDocument(
            DocumentRecord{m_optModel ? m_optModel->strAddress : std::string(), m_nParentRecord,
                           m_optModel ? m_optModel->strCharacterSet : std::string(), m_nWorld,
                           m_vecFramePath, m_nFrame});
    }
    return m_optModel ? &*m_optModel : nullptr;
}

HRESULT DocumentState::FrameDocument(std::size_t nFrame,
                                     std::shared_ptr<DocumentState>& pDocument) {
    pDocument.reset();
    if (Model() == nullptr) {
        return E_FAIL;
    }
    if (nFrame >= m_vecFrames.size()) {
        return E_INVALIDARG;
    }
    if (!m_vecFrames[nFrame]) {
        m_vecFrames[nFrame] = ResolveFrame(nFrame);
    }
    pDocument = m_vecFrames[nFrame]->pDocument;
    return m_vecFrames[nFrame]->hr;
}

// The browser's own origins decide: a frame whose document the parent's script may reach
// shares its origin. File pages are each an origin of their own to the browser; here those
// inside the root folder count as one, so a file page's frame that shows a file inside the
// root is read in an isolated world of its own.
DocumentState::FrameOutcome DocumentState::ResolveFrame(std::size_t nFrame) {
    const FrameModel& frame = m_optModel->vecFrames[nFrame];
    const int nFrameIndex = static_cast<int>(nFrame);
    if (frame.bAccessible) {
        std::vector<std::size_t> vecPath = m_vecFramePath;
        vecPath.push_back(nFrame);
        return {S_OK, std::make_shared<DocumentState>(m_pSession, m_nWorld,
                                                      DocumentLocator::FrameOf(m_nKey, nFrame),
                                                      m_nRecord, std::move(vecPath), nFrameIndex)};
    }
    const auto& optRoot = m_pSession->Root();
    if (!FilePathOf(m_optModel->strAddress)) {
        return Refuse(frame, "another origin");
    }
    if (!optRoot) {
        return Refuse(frame, "another origin: no root folder for file pages");
    }
    // A frame whose file inside the root cannot be read shows the browser's error page, of an
    // origin of its own; the loader shows an empty document there, and so does the scan.
    if (const auto optSource = FilePathOf(frame.strAddress);
        optSource && IsInsideFolder(*optSource, *optRoot) && !IsReadable(*optSource)) {
        return {S_OK, MissingFile(m_pSession, frame.strAddress, m_nRecord, nFrameIndex)};
    }
    try {
        const PageSession::FrameIdentity identity =
            m_pSession->IdentifyFrame(m_nWorld, PageScript::FrameElement(m_nKey, nFrame));
        const std::string strAddress = identity.optAddress.value_or(frame.strAddress);
        const auto optPath = FilePathOf(strAddress);
        if (!optPath) {
            return Refuse(frame, "another origin");
        }
        if (!IsInsideFolder(*optPath, *optRoot)) {
            return Refuse(frame, "another origin: outside the root folder");
        }
        if (identity.strFrameId.empty()) {
            return Refuse(frame, "the frame shows no document");
        }
        const int nWorld = m_pSession->MakeWorld(identity.strFrameId);
        return {S_OK, std::make_shared<DocumentState>(m_pSession, nWorld, DocumentLocator::Own(),
                                                      m_nRecord, std::vector<std::size_t>{},
                                                      nFrameIndex)};
    } catch (const std::exception& error) {
        NoteFailure("reaching a frame's document", error);
        return {E_FAIL, nullptr};
    }
}

DocumentState::FrameOutcome DocumentState::Refuse(const FrameModel& frame, std::string strReason) {
    m_pSession->RecordRefusedFrame(
        RefusedFrame{m_nRecord, m_optModel->strAddress, frame.strAddress, std::move(strReason)});
    return {E_ACCESSDENIED, nullptr};
}

std::optional<OptionalText> DocumentState::ReadInnerText(const ElementModel& element) {
    try {
        const nlohmann::json json =
            m_pSession->Evaluate(m_nWorld, PageScript::ReadInnerText(m_nKey, element.nId));
        if (json.is_null()) {
            return OptionalText();
        }
        return OptionalText(NavmarkText::WideFromUtf8(json.get<std::string>()));
    } catch (const std::exception& error) {
        NoteFailure("reading an element's text", error);
        return std::nullopt;
    }
}

std::shared_ptr<const ElementList> DocumentState::ReadAll(const ElementModel& element) {
    try {
        const std::optional<std::string> optText =
            m_pSession->EvaluateText(m_nWorld, PageScript::ReadAll(m_nKey, element.nId));
        std::optional<ElementList> optElements = optText ? ReadElementList(*optText) : std::nullopt;
        if (!optElements) {
            throw ChromiumError("the element is gone from the page");
        }
        return std::make_shared<const ElementList>(std::move(*optElements));
    } catch (const std::exception& error) {
        NoteFailure("reading the elements inside an element", error);
        return nullptr;
    }
}

HRESULT DocumentState::WriteValue(ElementModel& element, WideStringView wstrValue, bool bRecord) {
    try {
        // Gathered and sent without waiting: the page applies its commands in order, so every
        // later read finds the value there, and a scan need not wait for each of its labels.
        m_pSession->PostValueWrite(m_nWorld, m_nKey, element.nId,
                                   NavmarkText::Utf8FromWide(wstrValue));
        element.optValue = WideString(wstrValue);
        element.optCurrentValue = WideString(wstrValue);
        if (bRecord) {
            m_pSession->RecordWrittenValue(WrittenValue{
                m_nRecord, element.nForm, element.nFormElement, Describe(), WideString(wstrValue)});
        }
        return S_OK;
    } catch (const std::exception& error) {
        NoteFailure("writing a field's value", error);
        return E_FAIL;
    }
}

std::string DocumentState::Describe() const {
    return m_optModel ? m_optModel->strAddress : std::string("a document not read yet");
}

void DocumentState::NoteFailure(const std::string& strWhat, const std::exception& error) {
    m_pSession->RecordFailure(strWhat + " of " + Describe() + ": " + error.what());
}

} // namespace NavmarkChromium
