#include "browser/chromium/document_model.h"

#include "browser/chromium/chromium_error.h"
#include "browser/text/utf_text.h"

#include <array>

namespace NavmarkChromium {

namespace {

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
OptionalText OptionalField(const nlohmann::json& json, const char* pszKey) {
    const auto it = json.find(pszKey);
    if (it == json.end() || it->is_null()) {
        return std::nullopt;
    }
    return NavmarkText::WideFromUtf8(it->get<std::string>());
}

std::shared_ptr<const ElementList> SharedList(const nlohmann::json& json, const char* pszKey) {
    return std::make_shared<const ElementList>(ParseElementList(json.at(pszKey)));
}

} // namespace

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

std::shared_ptr<ElementModel> ParseElement(const nlohmann::json& json) {
    auto pElement = std::make_shared<ElementModel>();
    ElementModel& element = *pElement;
    const std::string strTag = json.at("t").get<std::string>();
    element.strTagName = NavmarkText::WideFromUtf8(strTag);
    element.nId = json.at("i").get<std::int64_t>();
    element.kind = json.value("g", false) ? ElementKind::Generic : KindOfTag(strTag);
    if (json.contains("x") && element.kind != ElementKind::Option) {
        element.optInnerText = OptionalField(json, "x");
    }
    switch (element.kind) {
    case ElementKind::Anchor:
        element.optHref = OptionalField(json, "h");
        break;
    case ElementKind::Input:
        element.optType =
            NavmarkText::WideFromUtf8(KnownInputType(json.value("y", std::string("text"))));
        element.optValue = OptionalField(json, "v");
        element.optAlt = OptionalField(json, "l");
        break;
    case ElementKind::Select:
        element.vecOptions = ParseElementList(json.at("o"));
        break;
    case ElementKind::Option:
        element.optText = OptionalField(json, "x");
        element.bSelected = json.value("s", false);
        break;
    case ElementKind::Embed:
    case ElementKind::Object:
        element.optName = OptionalField(json, "n");
        break;
    case ElementKind::Form:
        if (json.contains("a")) {
            element.pAll = SharedList(json, "a");
        }
        break;
    case ElementKind::Generic:
        break;
    }
    return pElement;
}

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

DocumentModel ParseDocumentModel(const nlohmann::json& json) {
    try {
        DocumentModel model;
        model.strAddress = json.at("u").get<std::string>();
        model.strCharacterSet = json.value("c", std::string());
        if (const auto& body = json.at("b"); !body.is_null()) {
            model.pBody = ParseElement(body);
        }
        model.pLinks = SharedList(json, "l");
        model.pForms = SharedList(json, "f");
        for (std::size_t nForm = 0; nForm < model.pForms->size(); ++nForm) {
            if (const auto& pAll = (*model.pForms)[nForm]->pAll) {
                for (std::size_t nElement = 0; nElement < pAll->size(); ++nElement) {
                    (*pAll)[nElement]->nForm = static_cast<int>(nForm);
                    (*pAll)[nElement]->nFormElement = static_cast<int>(nElement);
                }
            }
        }
        model.pEmbeds = SharedList(json, "e");
        model.pApplets = SharedList(json, "p");
        for (const nlohmann::json& frame : json.at("r")) {
            FrameModel& frameModel = model.vecFrames.emplace_back();
            frameModel.bAccessible = frame.at("a").get<bool>();
            if (const auto it = frame.find("u"); it != frame.end() && it->is_string()) {
                frameModel.strAddress = it->get<std::string>();
            }
        }
        return model;
    } catch (const nlohmann::json::exception& error) {
        throw ChromiumError(std::string("the page script gave a model of the wrong shape: ") +
                            error.what());
    }
}

} // namespace NavmarkChromium
