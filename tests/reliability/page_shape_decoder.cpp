/*
 * Decodes arbitrary bytes into a page, scan settings and a plan of faults, then checks a scan of
 * that page. A short header gives the settings and plan; after it, DecodeDocument reads one
 * operation after another and calls itself for frames. The reader, the list of fault targets and
 * the visit total are shared by the whole recursion, so each byte's meaning depends on what was
 * read before it. Bounds on elements, depth and visits keep the page finite and the scan short.
 * CheckPageShapeInput scans the result, and scans again with the same scanner after a subscriber's
 * error.
 */
#include "tests/reliability/page_shape_decoder.h"

#include <array>

namespace NavmarkReliability {

using NavmarkBrowser::CollectionNode;
using NavmarkBrowser::DocumentNode;
using NavmarkBrowser::ElementKind;
using NavmarkBrowser::ElementNode;
using NavmarkBrowser::Fault;
using NavmarkBrowser::FaultTable;
using NavmarkBrowser::Operation;
using NavmarkBrowser::OptionalText;

namespace {

// Reads the input a byte at a time; past its end every byte reads as 0.
class ByteReader {
public:
    ByteReader(const std::uint8_t* pData, std::size_t nSize) : m_pData(pData), m_nSize(nSize) {}

    bool AtEnd() const { return m_nPosition >= m_nSize; }
    // Zeros past the end make counts 0 and bits false, so decoding winds down by itself however
    // short the input is.
    std::uint8_t Byte() { return AtEnd() ? 0 : m_pData[m_nPosition++]; }
    bool Bit() { return (Byte() & 1) != 0; }
    template <class T, std::size_t N>
    const T& Pick(const std::array<T, N>& arrayChoices) {
        // The remainder makes every byte valid: with 12 choices, 13 picks index 1. Adding a choice
        // changes which entry existing inputs pick.
        return arrayChoices[Byte() % N];
    }

private:
    const std::uint8_t* m_pData;
    std::size_t m_nSize;
    std::size_t m_nPosition = 0;
};

// Includes a NUL and an unpaired surrogate, so decoded text may be cut short by NUL-terminated
// reading and need not be valid UTF-16.
const std::array<OLECHAR, 12> g_arrayTextChars = {
    OLESTR('a'), OLESTR('B'), OLESTR(' '),  OLESTR('\r'),     OLESTR('\n'),     OLESTR('\t'),
    OLESTR('0'), OLESTR('%'), OLESTR('\0'), OLESTR('\u00e9'), OLESTR('\xd800'), OLESTR('z'),
};
// Holds near misses beside the plain names, such as another letter case and a trailing space, to
// exercise the comparison of types.
const std::array<const OLECHAR*, 11> g_arrayInputTypes = {
    OLESTR("text"),     OLESTR("button"), OLESTR("reset"), OLESTR("submit"),
    OLESTR("checkbox"), OLESTR("radio"),  OLESTR("image"), OLESTR("TEXT"),
    OLESTR("file"),     OLESTR(""),       OLESTR("text "),
};
const std::array<const OLECHAR*, 6> g_arrayBodyTags = {
    OLESTR("BODY"), OLESTR("body"), OLESTR("FRAMESET"), OLESTR("BODY "), OLESTR(""), OLESTR("BOD"),
};
const std::array<const IID*, 12> g_arrayQueries = {
    &IID_IUnknown,          &IID_IHTMLDocument2,         &IID_IHTMLWindow2,
    &IID_IHTMLElement,      &IID_IHTMLElementCollection, &IID_IHTMLAnchorElement,
    &IID_IHTMLInputElement, &IID_IHTMLSelectElement,     &IID_IHTMLOptionElement,
    &IID_IHTMLEmbedElement, &IID_IHTMLObjectElement,     &IID_IWebBrowser2,
};
const std::array<Operation, 7> g_arrayDocumentOps = {
    Operation::get_body,    Operation::get_links,  Operation::get_forms,      Operation::get_embeds,
    Operation::get_applets, Operation::get_frames, Operation::QueryInterface,
};
const std::array<Operation, 14> g_arrayElementOps = {
    Operation::get_tagName, Operation::get_innerText,  Operation::get_all,
    Operation::get_href,    Operation::get_type,       Operation::put_value,
    Operation::get_value,   Operation::get_alt,        Operation::SelectLength,
    Operation::SelectItem,  Operation::get_selected,   Operation::get_text,
    Operation::get_name,    Operation::QueryInterface,
};
const std::array<Operation, 3> g_arrayCollectionOps = {
    Operation::CollectionLength, Operation::CollectionItem, Operation::QueryInterface};
const std::array<Operation, 3> g_arrayFramesOps = {Operation::FramesLength, Operation::FramesItem,
                                                   Operation::QueryInterface};
const std::array<Operation, 2> g_arrayWindowOps = {Operation::get_document,
                                                   Operation::QueryInterface};
const std::array<Operation, 2> g_arrayBrowserOps = {Operation::put_StatusText,
                                                    Operation::QueryInterface};
const std::array<Fault, 4> g_arrayFaults = {Fault::Fail(E_FAIL), Fault::Fail(E_NOINTERFACE),
                                            Fault::Fail(E_ACCESSDENIED), Fault::NullResult()};

class Decoder {
public:
    Decoder(const std::uint8_t* pData, std::size_t nSize) : m_reader(pData, nSize) {}

    DecodedScan Decode() {
        DecodedScan scan;
        // The header is read in a fixed order: flags, item limit, then the optional fault and
        // throw fields. Reordering these reads would change what the existing seeds decode to.
        const std::uint8_t nFlags = m_reader.Byte();
        scan.source.strName = "decoded page";
        scan.source.bWithBrowser = (nFlags & 1) != 0;
        // The signed cast gives limits from -128 to 127, so byte 255 means -1 and negative limits
        // are tried too.
        scan.source.nMaxItems = static_cast<std::int8_t>(m_reader.Byte());
        if ((nFlags & 2) != 0) {
            // Read in separate statements because the operands of one expression could be
            // evaluated in either order. Low 5 and high 8 make 2053, which leaves 5 after the
            // remainder, so call number 6 is faulted; numbers run from 1 to 1024.
            const unsigned nLow = m_reader.Byte();
            const unsigned nHigh = m_reader.Byte();
            scan.plan.optCallFault =
                NumberedFault{1 + ((nHigh << 8 | nLow) % 1024), m_reader.Pick(g_arrayFaults)};
        }
        if ((nFlags & 4) != 0) {
            // Events are counted from 1, so the added 1 keeps 0, which would match no event, out
            // of the range 1 to 256.
            scan.plan.optThrowAtEvent = 1 + m_reader.Byte();
        }
        // Points into the local scan and is used only while DecodeDocument runs, before scan is
        // returned.
        m_pBrowserFaults = &scan.page.BrowserFaults();
        scan.page.Top().strAddress = "0";
        DecodeDocument(scan.page.TopPtr(), 0);
        return scan;
    }

private:
    // A document whose decoding is finished: it can no longer gain frames, so a frame that
    // shows it again never makes a cycle.
    struct Completed {
        std::shared_ptr<DocumentNode> pDocument;
        std::size_t nVisits; // documents a scan enters through it, itself included
    };

    // The loops that add elements test this before each one, since a single form or select could
    // otherwise run past the bound.
    bool Full() const { return m_vecElements.size() >= g_nMaxDecodedElements; }

    // Tells absent text from empty text: an even first byte gives no text, while an odd one
    // followed by 8 gives an empty string. Lengths run from 0 to 7.
    OptionalText Text() {
        if (!m_reader.Bit()) {
            return std::nullopt;
        }
        WideString str;
        for (std::uint8_t n = m_reader.Byte() % 8; n > 0; --n) {
            str.push_back(m_reader.Pick(g_arrayTextChars));
        }
        return str;
    }

    // Remembers the element last appended to the collection, as a target for faults.
    ElementNode& Track(CollectionNode& collection) {
        // The list shares ownership of the node, so the returned reference stays valid when either
        // vector grows. The collection must not be empty.
        return *m_vecElements.emplace_back(collection.vecItems.back());
    }

    // The kind is chosen without regard to the collection, so a scan can meet, for instance, an
    // element that is no form among the forms.
    ElementNode& AddOddElement(CollectionNode& collection) {
        collection.vecItems.push_back(std::make_shared<ElementNode>(
            static_cast<ElementKind>(m_reader.Byte() % 8), OLESTR("ODD")));
        return Track(collection);
    }

    void SetFault(FaultTable& faults, Operation op) {
        const Fault fault = m_reader.Pick(g_arrayFaults);
        // Query faults are set per interface and take one more byte to choose it; other operations
        // have one fault each.
        if (op == Operation::QueryInterface) {
            faults.SetQuery(*m_reader.Pick(g_arrayQueries), fault);
        } else {
            faults.Set(op, fault);
        }
    }

    void DecodeFormElement(ElementNode& form) {
        // Three of the six values lead to inputs, so about half of the fields are inputs.
        switch (m_reader.Byte() % 6) {
        case 0:
        case 1:
        case 2: {
            const WideString strType = m_reader.Pick(g_arrayInputTypes);
            // Read in its own statement, as two Text calls in one argument list could run in
            // either order and swap the two texts.
            OptionalText optValue = Text();
            form.AddInput(strType, std::move(optValue), Text());
            Track(form.all);
            break;
        }
        case 3: {
            form.AddSelect();
            ElementNode& select = Track(form.all);
            for (std::uint8_t n = m_reader.Byte() % 5; n > 0 && !Full(); --n) {
                const OptionalText optText = Text();
                select.AddOption(OLESTR(""), m_reader.Bit());
                // The option is added with a placeholder text, then given the decoded one, so that
                // it can also have no text at all.
                Track(select.options).optText = optText;
            }
            break;
        }
        case 4:
            form.AddElement(OLESTR("LABEL"));
            Track(form.all);
            break;
        default: // an element of another kind where a field could stand
            AddOddElement(form.all);
            break;
        }
    }

    CollectionNode& PickCollection(DocumentNode& document) {
        switch (m_reader.Byte() % 4) {
        case 0:
            return document.links;
        case 1:
            return document.forms;
        case 2:
            return document.embeds;
        default:
            return document.applets;
        }
    }

    // Adds a frame showing a finished document, when the scan would not enter too many
    // documents through it.
    void ShareFrame(DocumentNode& document, std::size_t& nVisits) {
        if (m_vecCompleted.empty()) {
            return;
        }
        const Completed& completed = m_vecCompleted[m_reader.Byte() % m_vecCompleted.size()];
        // Sharing multiplies visits without adding nodes: a document with two frames that both
        // show one of 4 visits counts 1 + 4 + 4 = 9. Without this bound, repeated sharing could
        // grow exponentially.
        if (m_nTotalVisits + completed.nVisits > g_nMaxDecodedVisits) {
            return;
        }
        // The total covers the whole page, nVisits just the document being decoded; both must
        // grow, or later bounds would be tested against too small a number.
        m_nTotalVisits += completed.nVisits;
        nVisits += completed.nVisits;
        document.AddFrameNode(completed.pDocument);
    }

    // Decodes one document's contents; returns the documents a scan enters through it.
    std::size_t DecodeDocument(const std::shared_ptr<DocumentNode>& pDocument, int nDepth) {
        DocumentNode& document = *pDocument;
        std::size_t nVisits = 1;
        ++m_nTotalVisits;
        // Added before anything else, so the list is never empty and the remainder by its size in
        // the element fault case is defined.
        m_vecElements.push_back(document.pBody);
        // Starts with four entries, so its size is a valid divisor too. The pointers lead into
        // nodes that stay in place while the document is decoded.
        std::vector<CollectionNode*> vecCollections = {&document.links, &document.forms,
                                                       &document.embeds, &document.applets};
        bool bDone = false;
        while (!bDone && !m_reader.AtEnd() && !Full()) {
            switch (m_reader.Byte() % 16) {
            case 0:
                // Ends this document only; the parent goes on with the next byte.
                bDone = true;
                break;
            case 1: {
                OptionalText optText = Text();
                if (m_reader.Bit()) {
                    OptionalText optHref = Text();
                    document.AddLink(std::move(optText), std::move(optHref));
                } else {
                    document.AddLinkEntry(OLESTR("AREA"), std::move(optText));
                }
                Track(document.links);
                break;
            }
            case 2: {
                document.AddForm();
                ElementNode& form = Track(document.forms);
                // From here on the form's own field collection can be picked for a fault as well.
                vecCollections.push_back(&form.all);
                for (std::uint8_t n = m_reader.Byte() % 9; n > 0 && !Full(); --n) {
                    DecodeFormElement(form);
                }
                break;
            }
            case 3:
                document.AddEmbed(Text());
                Track(document.embeds);
                break;
            case 4:
                document.AddApplet(Text());
                Track(document.applets);
                break;
            case 5:
                // When either bound is reached the operation does nothing and takes no further
                // byte.
                if (nDepth < g_nMaxDecodedDepth && m_nTotalVisits < g_nMaxDecodedVisits) {
                    document.AddFrame();
                    const auto pFrame = document.frames.vecFrames.back()->pDocument;
                    // Addresses show the path of frame positions, counted from 1 because the frame
                    // is already in the list: the second frame of "0.1" is "0.1.2".
                    pFrame->strAddress = document.strAddress + "." +
                                         std::to_string(document.frames.vecFrames.size());
                    nVisits += DecodeDocument(pFrame, nDepth + 1);
                }
                break;
            case 6:
                document.AddRefusedFrame();
                break;
            case 7:
                document.AddFrameNode(std::make_shared<DocumentNode>()).bIsWindow = false;
                // Not a window, and so counted neither in nVisits nor in the total.
                break;
            case 8:
                // One value in eight removes the body for good; after that, this operation reads
                // no tag byte.
                if (m_reader.Byte() % 8 == 0) {
                    document.pBody.reset();
                } else if (document.pBody) {
                    document.SetBodyTagName(m_reader.Pick(g_arrayBodyTags));
                }
                break;
            case 9:
                SetFault(document.faults, m_reader.Pick(g_arrayDocumentOps));
                break;
            case 10:
                SetFault(vecCollections[m_reader.Byte() % vecCollections.size()]->faults,
                         m_reader.Pick(g_arrayCollectionOps));
                break;
            case 11:
                // The entry is null when a document had no body at the start, and then no
                // operation or fault is read.
                if (const auto& pElement = m_vecElements[m_reader.Byte() % m_vecElements.size()]) {
                    SetFault(pElement->faults, m_reader.Pick(g_arrayElementOps));
                }
                break;
            case 12:
                // Without frames the bit is not read at all, so the number of bytes taken depends
                // on the page built so far.
                if (!document.frames.vecFrames.empty() && m_reader.Bit()) {
                    auto& vecFrames = document.frames.vecFrames;
                    SetFault(vecFrames[m_reader.Byte() % vecFrames.size()]->faults,
                             m_reader.Pick(g_arrayWindowOps));
                } else {
                    SetFault(document.frames.faults, m_reader.Pick(g_arrayFramesOps));
                }
                break;
            case 13:
                SetFault(*m_pBrowserFaults, m_reader.Pick(g_arrayBrowserOps));
                break;
            case 14:
                ShareFrame(document, nVisits);
                break;
            default: // an element of any kind in any of the document's collections
                AddOddElement(PickCollection(document));
                break;
            }
        }
        // Done only now, so a document still being decoded is not offered for sharing and no frame
        // can show its own ancestor. Children therefore stand before their parents in the list.
        m_vecCompleted.push_back(Completed{pDocument, nVisits});
        return nVisits;
    }

    ByteReader m_reader;
    NavmarkBrowser::FaultTable* m_pBrowserFaults = nullptr;
    std::vector<std::shared_ptr<ElementNode>> m_vecElements; // bodies may be null
    std::vector<Completed> m_vecCompleted;
    std::size_t m_nTotalVisits = 0;
};

} // namespace

DecodedScan DecodePageShape(const std::uint8_t* pData, std::size_t nSize) {
    // A new Decoder for each call, so no state is carried from one input to the next.
    return Decoder(pData, nSize).Decode();
}

std::vector<std::string> CheckPageShapeInput(const std::uint8_t* pData, std::size_t nSize,
                                             const ScannerFactory& makeScanner) {
    DecodedScan scan = DecodePageShape(pData, nSize);
    const auto pScanner = makeScanner();
    const ScanVerdict verdict = CheckedScan(scan.page, scan.source, *pScanner, scan.plan);
    std::vector<std::string> vecProblems = verdict.vecProblems;
    // The second scan is made only if the first kept its promises, as its findings would otherwise
    // be hard to tell from the first one's.
    if (verdict.Passed() && verdict.model.bSubscriberThrew) {
        // The same scanner must still scan a fresh copy cleanly after the error.
        DecodedScan again = DecodePageShape(pData, nSize);
        // No call fault and no throw this time. The starting label comes from where the first
        // scan's model ended, because the scanner is reused and not made anew.
        const ScanVerdict next = CheckedScan(again.page, again.source, *pScanner,
                                             ScanPlan{{}, {}, verdict.model.nNextLabel});
        for (const auto& strProblem : next.vecProblems) {
            vecProblems.push_back("in the scan after the subscriber's error: " + strProblem);
        }
    }
    return vecProblems;
}

} // namespace NavmarkReliability
