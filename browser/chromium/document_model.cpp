/*
 * Turns the JSON that the page script returns into the element and document models.
 * ParseDocumentModel is the entry for a whole document: it builds the body, links, forms, embeds,
 * applets and frames, using ParseElement for single elements and SharedList for the lists, and
 * then numbers the elements inside forms. Elements are positional arrays whose later fields depend
 * on the tag, so the indexes used here must match what the script writes.
 */
#include "browser/chromium/document_model.h"

#include "browser/chromium/chromium_error.h"
#include "browser/text/utf_text.h"

#include <array>

namespace NavmarkChromium {

namespace {

// Matches upper-case tag names exactly; a name in other letters, or one not listed, becomes
// Generic and gets no fields of its own.
ElementKind KindOfTag(const std::string& strTag) {
    if (strTag == "A") {
        return ElementKind::Anchor;
    }
    if (strTag == "FORM") {
        return ElementKind::Form;
    }
    if (strTag == "INPUT") {
        return ElementKind::Input;
    }
    if (strTag == "SELECT") {
        return ElementKind::Select;
    }
    if (strTag == "OPTION") {
        return ElementKind::Option;
    }
    if (strTag == "EMBED") {
        return ElementKind::Embed;
    }
    if (strTag == "OBJECT" || strTag == "APPLET") {
        return ElementKind::Object;
    }
    return ElementKind::Generic;
}

// A string field: null when it is absent or null.
OptionalText OptionalField(const nlohmann::json& json, std::size_t nIndex) {
    // The script may leave out trailing fields, so an index past the end means null, not an error.
    // A value of another type than string makes get_ref throw.
    if (nIndex >= json.size() || json[nIndex].is_null()) {
        return std::nullopt;
    }
    return NavmarkText::WideFromUtf8(json[nIndex].get_ref<const std::string&>());
}

// The page script's pairs: [element, what comes with it].
const nlohmann::json& PairPart(const nlohmann::json& json, std::size_t nIndex) {
    // Checking the size here lets callers index both parts without a further test.
    if (!json.is_array() || json.size() != 2) {
        throw ChromiumError("the page script gave no pair where one belongs");
    }
    return json[nIndex];
}

} // namespace

// Expects lower case and maps anything unlisted to "text": "email" gives "text", "radio" stays
// "radio".
std::string KnownInputType(std::string_view strType) {
    static constexpr std::array<std::string_view, 10> kTypes{
        "text",  "password", "checkbox", "radio", "submit",
        "reset", "file",     "hidden",   "image", "button"};
    for (const std::string_view strKnown : kTypes) {
        if (strType == strKnown) {
            return std::string(strKnown);
        }
    }
    return "text";
}

// For [7, "INPUT", 0, "email", "me"] the result has number 7, kind Input, type "text", value "me"
// and a null alt, as index 5 is absent. JSON library exceptions pass through this function;
// ParseDocumentModel converts them for its own callers.
std::shared_ptr<ElementModel> ParseElement(const nlohmann::json& json) {
    // [number, tag, foreign, fields of the tag...]: see the page script.
    if (!json.is_array() || json.size() < 3) {
        throw ChromiumError("the page script gave an element of the wrong shape");
    }
    auto pElement = std::make_shared<ElementModel>();
    ElementModel& element = *pElement;
    const std::string& strTag = json[1].get_ref<const std::string&>();
    element.strTagName = NavmarkText::WideFromUtf8(strTag);
    element.nId = json[0].get<std::int64_t>();
    // A non-zero foreign mark wins over the tag, so such an element is Generic even when it is
    // called "A" or "FORM".
    element.kind = json[2].get<int>() != 0 ? ElementKind::Generic : KindOfTag(strTag);
    switch (element.kind) {
    case ElementKind::Anchor:
        element.optHref = OptionalField(json, 3);
        break;
    case ElementKind::Input:
        element.optType = NavmarkText::WideFromUtf8(KnownInputType(
            json.size() > 3 && json[3].is_string() ? json[3].get_ref<const std::string&>()
                                                   : std::string("text")));
        element.optValue = OptionalField(json, 4);
        element.optAlt = OptionalField(json, 5);
        break;
    case ElementKind::Select:
        // Recurses through ParseElementList for the options. Unlike the optional fields, this list
        // is required: at() throws when it is absent.
        element.vecOptions = ParseElementList(json.at(3));
        break;
    case ElementKind::Option:
        element.optText = OptionalField(json, 3);
        element.bSelected = json.size() > 4 && json[4].get<bool>();
        break;
    case ElementKind::Embed:
    case ElementKind::Object:
        element.optName = OptionalField(json, 3);
        break;
    case ElementKind::Form:
    case ElementKind::Generic:
        break;
    }
    return pElement;
}

namespace {

// A link comes with its rendered text.
std::shared_ptr<ElementModel> ParseLink(const nlohmann::json& json) {
    auto pElement = ParseElement(PairPart(json, 0));
    // An option already carries its text in optText, from its own fields; its optInnerText stays
    // null.
    if (pElement->kind != ElementKind::Option) {
        pElement->optInnerText = OptionalField(json, 1);
    }
    return pElement;
}

// A form comes with every element inside it.
std::shared_ptr<ElementModel> ParseForm(const nlohmann::json& json) {
    auto pElement = ParseElement(PairPart(json, 0));
    // A foreign element in this list is Generic and keeps a null pAll, which the numbering in
    // ParseDocumentModel has to allow for.
    if (pElement->kind == ElementKind::Form) {
        pElement->pAll = std::make_shared<const ElementList>(ParseElementList(json[1]));
    }
    return pElement;
}

// The parser is a parameter because links and forms arrive as pairs while embeds and applets are
// bare elements. The list is returned as const, but the elements it points to can still be
// changed, and the form numbering relies on that.
template <typename Parse>
std::shared_ptr<const ElementList> SharedList(const nlohmann::json& json, Parse fnParse) {
    if (!json.is_array()) {
        throw ChromiumError("the page script gave no element list");
    }
    auto pList = std::make_shared<ElementList>();
    pList->reserve(json.size());
    for (const nlohmann::json& item : json) {
        pList->push_back(fnParse(item));
    }
    return pList;
}

} // namespace

ElementList ParseElementList(const nlohmann::json& json) {
    if (!json.is_array()) {
        throw ChromiumError("the page script gave no element list");
    }
    ElementList vecElements;
    vecElements.reserve(json.size());
    for (const nlohmann::json& item : json) {
        vecElements.push_back(ParseElement(item));
    }
    return vecElements;
}

// Missing required keys throw through at(); only the character set may be absent, which leaves it
// empty.
DocumentModel ParseDocumentModel(const nlohmann::json& json) {
    try {
        DocumentModel model;
        model.strAddress = json.at("u").get<std::string>();
        model.strCharacterSet = json.value("c", std::string());
        if (const auto& body = json.at("b"); !body.is_null()) {
            model.pBody = ParseElement(body);
        }
        model.pLinks = SharedList(json.at("l"), ParseLink);
        model.pForms = SharedList(json.at("f"), ParseForm);
        // Positions count from 0: the third element of the second form gets nForm 1 and
        // nFormElement 2. A link inside a form was parsed into a separate object for the links
        // list, and that copy is not numbered.
        for (std::size_t nForm = 0; nForm < model.pForms->size(); ++nForm) {
            if (const auto& pAll = (*model.pForms)[nForm]->pAll) {
                for (std::size_t nElement = 0; nElement < pAll->size(); ++nElement) {
                    (*pAll)[nElement]->nForm = static_cast<int>(nForm);
                    (*pAll)[nElement]->nFormElement = static_cast<int>(nElement);
                }
            }
        }
        model.pEmbeds = SharedList(json.at("e"), ParseElement);
        model.pApplets = SharedList(json.at("p"), ParseElement);
        for (const nlohmann::json& frame : json.at("r")) {
            FrameModel& frameModel = model.vecFrames.emplace_back();
            frameModel.bAccessible = frame.at("a").get<bool>();
            // The address is optional; without a string here the frame keeps its default address.
            if (const auto it = frame.find("u"); it != frame.end() && it->is_string()) {
                frameModel.strAddress = it->get<std::string>();
            }
        }
        return model;
    } catch (const nlohmann::json::exception& error) {
        // Callers thus see one exception type for a malformed model. A ChromiumError from the
        // helpers is not a JSON exception and passes unchanged.
        throw ChromiumError(std::string("the page script gave a model of the wrong shape: ") +
                            error.what());
    }
}

} // namespace NavmarkChromium
