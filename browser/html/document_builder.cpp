#include "browser/html/document_builder.h"

#include "browser/html/input_value.h"
#include "browser/html/option_state.h"
#include "browser/html/rendered_text.h"
#include "browser/text/char_blocks.h"
#include "browser/text/utf_text.h"
#include "browser/url/uri_text.h"
#include "com/item_rules.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace NavmarkBrowser {

namespace {

// The input's type attribute in lower case; "text" when it has none.
std::string LowerInputType(const GumboNode& input) {
    const std::optional<std::string> optType = AttributeValue(input, "type");
    return optType ? AsciiLower(*optType) : std::string("text");
}

// A button's type: "submit" unless it says "reset" or "button".
std::string ButtonType(const GumboNode& button) {
    const std::optional<std::string> optType = AttributeValue(button, "type");
    const std::string strType = optType ? AsciiLower(*optType) : std::string();
    return strType == "reset" || strType == "button" ? strType : std::string("submit");
}

// The text a textarea holds: its text children (the parser has dropped a first line break).
WideString TextAreaText(const GumboNode& textarea) {
    std::string strText;
    const GumboVector& children = ChildrenOf(textarea);
    for (unsigned int i = 0; i < children.length; ++i) {
        const GumboNode& child = ChildAt(children, i);
        if (child.type == GUMBO_NODE_TEXT || child.type == GUMBO_NODE_WHITESPACE ||
            child.type == GUMBO_NODE_CDATA) {
            strText += child.v.text.text;
        }
    }
    return NavmarkText::WideFromUtf8(strText);
}

// The model's text of UTF-8: ASCII taken byte for byte, without a UTF-16 copy on the way.
// Whether the text is ASCII, tested eight bytes at a time.
bool IsAscii(std::string_view str) {
    std::size_t i = 0;
    while (i + CharBlocks::kBytes <= str.size() && CharBlocks::AllAscii(str.data() + i)) {
        i += CharBlocks::kBytes;
    }
    return std::all_of(str.begin() + static_cast<std::ptrdiff_t>(i), str.end(),
                       [](char ch) { return static_cast<unsigned char>(ch) < 0x80; });
}

ModelText TextFromUtf8(std::string_view str) {
    if (IsAscii(str)) {
        return ModelText::FromLatin1(str);
    }
    return ModelText(NavmarkText::WideFromUtf8(str));
}

// The element's rendered text as a model text.
ModelText RenderedModelText(const GumboNode& element) {
    const std::optional<std::string> optText = RenderedTextUtf8(element);
    if (!optText) {
        return std::nullopt;
    }
    return TextFromUtf8(*optText);
}

ModelText OptionalAttribute(const GumboNode& element, const char* pszName) {
    const std::optional<std::string> optValue = AttributeValue(element, pszName);
    if (!optValue) {
        return std::nullopt;
    }
    return TextFromUtf8(*optValue);
}

// Where an attribute written at nNameEnd (just after its name) ends in the source, by the HTML
// syntax: optional spaces, "=", optional spaces, then a quoted value or an unquoted one that
// runs to a space or ">". Without "=" the attribute is its name alone. The parser's own
// position of the value is not used: it is wrong for a value that begins with a character
// reference (it can point past the value, with a length of SIZE_MAX).
std::size_t AttributeEnd(std::string_view strSource, std::size_t nNameEnd) {
    const auto endOfRun = [strSource](std::size_t nAt, auto fnInRun) {
        while (nAt < strSource.size() && fnInRun(strSource[nAt])) {
            ++nAt;
        }
        return nAt;
    };
    // For the source `value = "ab" x` and nNameEnd 5, the equals sign is at 6, the opening quote
    // at 8 and the closing one at 11, so the result is 12.
    std::size_t nAt = endOfRun(nNameEnd, IsAsciiWhitespace);
    if (nAt == strSource.size() || strSource[nAt] != '=') {
        // Returns the name's end and not nAt, so the spaces skipped in search of "=" stay outside
        // the range: `value checked` gives 5, not 6.
        return nNameEnd;
    }
    nAt = endOfRun(nAt + 1, IsAsciiWhitespace);
    if (nAt == strSource.size()) {
        return nAt;
    }
    const char chQuote = strSource[nAt];
    if (chQuote == '"' || chQuote == '\'') {
        const std::size_t nClose = strSource.find(chQuote, nAt + 1);
        // A quote that is never closed makes the value run to the end of the source.
        return nClose == std::string_view::npos ? strSource.size() : nClose + 1;
    }
    // A slash does not end an unquoted value: in `value=a/>` the value is `a/` and the result is
    // 8, the position of ">".
    return endOfRun(nAt, [](char ch) { return !IsAsciiWhitespace(ch) && ch != '>'; });
}

ElementKind KindOf(const GumboNode& element) {
    if (element.v.element.tag_namespace != GUMBO_NAMESPACE_HTML) {
        return ElementKind::Generic;
    }
    switch (element.v.element.tag) {
    case GUMBO_TAG_A:
        return ElementKind::Anchor;
    case GUMBO_TAG_FORM:
        return ElementKind::Form;
    case GUMBO_TAG_INPUT:
        return ElementKind::Input;
    case GUMBO_TAG_SELECT:
        return ElementKind::Select;
    case GUMBO_TAG_TEXTAREA:
        return ElementKind::TextArea;
    case GUMBO_TAG_BUTTON:
        return ElementKind::Button;
    case GUMBO_TAG_OPTION:
        return ElementKind::Option;
    case GUMBO_TAG_EMBED:
        return ElementKind::Embed;
    case GUMBO_TAG_OBJECT:
    case GUMBO_TAG_APPLET:
        return ElementKind::Object;
    default:
        return ElementKind::Generic;
    }
}

class DocumentBuilder {
public:
    DocumentBuilder(const ParsedHtml& html, const std::string& strAddress,
                    const std::string& strEncoding)
        : m_html(html), m_survey(Survey(html, strAddress, strEncoding)),
          m_strBaseAddress(m_survey.strBaseAddress), m_resolver(m_strBaseAddress, strEncoding) {}

    BuiltDocument Build() {
        BuiltDocument built;
        built.pDocument = std::make_shared<DocumentNode>();
        DocumentNode& document = *built.pDocument;
        document.pBody->strTagName = u"BODY";
        // Each collection takes the room it needs at once: grown as it fills, it would hold up
        // to twice that, and both copies at each step, while the parser's tree is still held.
        document.links.vecItems.reserve(m_survey.nLinks);
        document.forms.vecItems.reserve(m_survey.nForms);
        document.embeds.vecItems.reserve(m_survey.nEmbeds);
        document.applets.vecItems.reserve(m_survey.nApplets);
        built.vecInputs.reserve(m_survey.nInputs);
        ForEachElementBelow(m_html.Root(), [&](const GumboNode& element) {
            if (IsElement(element, GUMBO_TAG_FRAMESET) && element.parent == &m_html.Root()) {
                document.pBody->strTagName = u"FRAMESET";
            }
            return Descend::Over;
        });

        // Both walks take the elements in the same order, so the elements of a form are the
        // next ones the outer walk meets after the form: only these (and options) can be asked
        // for twice, and only these go through the map of nodes. Once the outer walk is past
        // them, none of them is asked for again, so the map lets its nodes go.
        std::size_t nFormElementsAhead = 0;
        ForEachElementBelow(m_html.Document(), [&](const GumboNode& element) {
            if (nFormElementsAhead == 0 && !m_mapNodes.empty()) {
                // A new map rather than clear(), whose time follows the buckets a large form
                // left behind.
                decltype(m_mapNodes)().swap(m_mapNodes);
            }
            m_bShared = nFormElementsAhead > 0;
            nFormElementsAhead -= nFormElementsAhead > 0 ? 1 : 0;
            if ((IsElement(element, GUMBO_TAG_A) || IsElement(element, GUMBO_TAG_AREA)) &&
                HasAttribute(element, "href")) {
                document.links.vecItems.push_back(NodeFor(element));
            } else if (IsElement(element, GUMBO_TAG_FORM)) {
                m_bShared = true;
                auto pForm = NodeFor(element);
                std::size_t nElements = 0;
                ForEachElementBelow(element, [&](const GumboNode& inner) {
                    pForm->all.vecItems.push_back(NodeFor(inner));
                    ++nElements;
                    return Descend::Into;
                });
                pForm->all.vecItems.shrink_to_fit();
                nFormElementsAhead = std::max(nFormElementsAhead, nElements);
                document.forms.vecItems.push_back(std::move(pForm));
            } else if (IsElement(element, GUMBO_TAG_EMBED)) {
                document.embeds.vecItems.push_back(NodeFor(element));
            } else if (IsElement(element, GUMBO_TAG_APPLET) ||
                       IsElement(element, GUMBO_TAG_OBJECT)) {
                document.applets.vecItems.push_back(NodeFor(element));
            } else if (IsElement(element, GUMBO_TAG_FRAME) ||
                       IsElement(element, GUMBO_TAG_IFRAME)) {
                built.vecFrames.push_back({UpperTagName(element), AttributeValue(element, "src")});
            } else if (IsElement(element, GUMBO_TAG_INPUT)) {
                AddInputSource(element, built.vecInputs);
            }
            return Descend::Into;
        });
        built.strBaseAddress = m_strBaseAddress;
        return built;
    }

private:
    // What one walk of the tree tells before the model is built: the address of the first base
    // element with an href (or the document's own), and how many elements each collection
    // will hold (inputs: at most).
    struct TreeSurvey {
        std::string strBaseAddress;
        std::size_t nLinks = 0;
        std::size_t nForms = 0;
        std::size_t nEmbeds = 0;
        std::size_t nApplets = 0;
        std::size_t nInputs = 0;
    };

    static TreeSurvey Survey(const ParsedHtml& html, const std::string& strAddress,
                             const std::string& strEncoding) {
        TreeSurvey survey;
        survey.strBaseAddress = strAddress;
        bool bFound = false;
        ForEachElementBelow(html.Document(), [&](const GumboNode& element) {
            if (element.v.element.tag_namespace != GUMBO_NAMESPACE_HTML) {
                return Descend::Into;
            }
            switch (element.v.element.tag) {
            case GUMBO_TAG_BASE:
                if (!bFound) {
                    if (const std::optional<std::string> optHref =
                            AttributeValue(element, "href")) {
                        bFound = true;
                        survey.strBaseAddress =
                            ResolveAddress(strAddress, *optHref, strEncoding).value_or(strAddress);
                    }
                }
                break;
            case GUMBO_TAG_A:
            case GUMBO_TAG_AREA:
                survey.nLinks += HasAttribute(element, "href") ? 1u : 0u;
                break;
            case GUMBO_TAG_FORM:
                ++survey.nForms;
                break;
            case GUMBO_TAG_EMBED:
                ++survey.nEmbeds;
                break;
            case GUMBO_TAG_APPLET:
            case GUMBO_TAG_OBJECT:
                ++survey.nApplets;
                break;
            case GUMBO_TAG_INPUT:
                ++survey.nInputs;
                break;
            default:
                break;
            }
            return Descend::Into;
        });
        return survey;
    }

    // One model node per element, shared by every collection that holds the element; an
    // element asked for only once (m_bShared false) is not kept in the map.
    std::shared_ptr<ElementNode> NodeFor(const GumboNode& element) {
        if (!m_bShared) {
            return MakeNode(element);
        }
        auto& pNode = m_mapNodes[&element];
        if (!pNode) {
            pNode = MakeNode(element);
        }
        return pNode;
    }

    std::shared_ptr<ElementNode> MakeNode(const GumboNode& element) {
        auto pNode =
            std::make_shared<ElementNode>(KindOf(element), TextFromUtf8(UpperTagName(element)));
        Describe(element, *pNode);
        return pNode;
    }

    void Describe(const GumboNode& element, ElementNode& node) {
        if (IsElement(element, GUMBO_TAG_A) || IsElement(element, GUMBO_TAG_AREA)) {
            if (const GumboAttribute* pHref =
                    gumbo_get_attribute(&element.v.element.attributes, "href")) {
                // The value is read in place unless stand-ins must be restored.
                std::string strRestored;
                const std::string_view strHref = RestoredView(pHref->value, strRestored);
                const std::optional<std::string> optResolved = m_resolver.Resolve(strHref);
                node.optHref = TextFromUtf8(optResolved ? *optResolved : strHref);
            }
            node.optInnerText = RenderedModelText(element);
            return;
        }
        switch (node.kind) {
        case ElementKind::Input: {
            const std::string strLowerType = LowerInputType(element);
            const std::string_view strType = NavmarkItems::ClassicInputType(strLowerType);
            node.optType = TextFromUtf8(strType);
            node.optControlType = TextFromUtf8(NavmarkItems::InputType(strLowerType));
            // The value as the browser cleans it by the type the page wrote, which the
            // modelled browser may read as text.
            InputValueAttributes attributes;
            attributes.optValue = AttributeValue(element, "value");
            attributes.optMin = AttributeValue(element, "min");
            attributes.optMax = AttributeValue(element, "max");
            attributes.optStep = AttributeValue(element, "step");
            attributes.bMultiple = HasAttribute(element, "multiple");
            const std::optional<std::string> optValue =
                SanitizedInputValue(AttributeValue(element, "type").value_or("text"), attributes);
            if (optValue) {
                node.optValue = TextFromUtf8(*optValue);
            }
            if (!node.optValue && (strType == "checkbox" || strType == "radio")) {
                node.optValue = u"on";
            }
            node.optAlt = OptionalAttribute(element, "alt");
            node.bChecked = HasAttribute(element, "checked");
            DescribeControl(element, node);
            break;
        }
        case ElementKind::TextArea:
            node.optControlType = u"textarea";
            node.optValue = TextAreaText(element);
            DescribeControl(element, node);
            break;
        case ElementKind::Button:
            node.optControlType = TextFromUtf8(ButtonType(element));
            node.optValue = OptionalAttribute(element, "value");
            node.optInnerText = RenderedModelText(element);
            DescribeControl(element, node);
            break;
        case ElementKind::Select:
            node.optControlType =
                HasAttribute(element, "multiple") ? u"select-multiple" : u"select-one";
            DescribeControl(element, node);
            for (OptionState& option : SelectOptions(element)) {
                // Options are also elements of a form that may hold them: always kept.
                const bool bShared = std::exchange(m_bShared, true);
                auto pOption = NodeFor(*option.pOption);
                m_bShared = bShared;
                pOption->optText = std::move(option.strText);
                pOption->bSelected = option.bSelected;
                node.options.vecItems.push_back(std::move(pOption));
            }
            break;
        case ElementKind::Option:
            node.optText = OptionText(element);
            node.bSelected = HasAttribute(element, "selected");
            break;
        case ElementKind::Embed:
        case ElementKind::Object:
            node.optName = OptionalAttribute(element, "name");
            break;
        case ElementKind::Generic:
        case ElementKind::Anchor:
        case ElementKind::Form:
            break;
        }
    }

    // What every form control has: its name and whether it is disabled or required.
    static void DescribeControl(const GumboNode& element, ElementNode& node) {
        node.optName = OptionalAttribute(element, "name");
        node.bDisabled = HasAttribute(element, "disabled");
        node.bRequired = HasAttribute(element, "required");
    }

    // Where the input's value attribute stands in the original source (the tree points into
    // the shielded one, so offsets are taken there and carried over).
    void AddInputSource(const GumboNode& input, std::vector<InputSource>& vecInputs) {
        const GumboStringPiece& tag = input.v.element.original_tag;
        if (tag.length == 0 || tag.data == nullptr) {
            return; // made by the parser, not written in the source
        }
        InputSource source;
        source.pInput = NodeFor(input);
        // NodeFor() has already filled optValue, including the default "on". The copy keeps the
        // document's value when the node's value changes later.
        source.optInitialValue = source.pInput->optValue;
        const std::string& strSource = m_html.Source();
        const GumboAttribute* pValue = gumbo_get_attribute(&input.v.element.attributes, "value");
        if (pValue != nullptr && pValue->original_name.data != nullptr) {
            // The range begins at the attribute's name, not at its value, so whatever replaces it
            // must supply the whole attribute. The subtraction holds only for pointers into
            // m_html.Source(), the string that the tree was parsed from.
            const std::size_t nNameBegin =
                static_cast<std::size_t>(pValue->original_name.data - strSource.data());
            source.nReplaceBegin = m_html.SourceOffset(pValue->original_name.data);
            source.nReplaceEnd = m_html.SourceOffset(
                strSource.data() +
                AttributeEnd(strSource, nNameBegin + pValue->original_name.length));
        } else {
            // The 1 skips the "<". For `<input type=text>` at the start of the source the scan
            // runs from 1 to 6, giving an empty range right after the tag name, where inserted
            // text needs a space in front.
            std::size_t nNameEnd = static_cast<std::size_t>(tag.data - strSource.data()) + 1;
            while (nNameEnd < strSource.size() &&
                   std::isalnum(static_cast<unsigned char>(strSource[nNameEnd])) != 0) {
                ++nNameEnd;
            }
            source.nReplaceBegin = m_html.SourceOffset(strSource.data() + nNameEnd);
            source.nReplaceEnd = source.nReplaceBegin;
        }
        vecInputs.push_back(std::move(source));
    }

    const ParsedHtml& m_html;
    TreeSurvey m_survey;
    std::string m_strBaseAddress;
    AddressResolver m_resolver; // against the base address, parsed once
    std::unordered_map<const GumboNode*, std::shared_ptr<ElementNode>> m_mapNodes;
    bool m_bShared = true; // the element asked for may be asked for again
};

} // namespace

BuiltDocument BuildDocument(const ParsedHtml& html, const std::string& strAddress,
                            const std::string& strEncoding) {
    // The builder and its map end with this statement. The nodes live on through the shared
    // pointers in the result, whose input ranges are offsets and not pointers into the parsed
    // source.
    return DocumentBuilder(html, strAddress, strEncoding).Build();
}

} // namespace NavmarkBrowser
