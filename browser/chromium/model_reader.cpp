/*
 * Turns the page script's JSON text into a DocumentModel or an ElementList while the parser walks
 * through it. The SAX parser calls ModelReader for each value; the reader keeps a stack of levels
 * saying what the innermost open array or object stands for, Place routes a value by that level,
 * and End checks and pops it. An accepted opening pushes one level or deepens a skipped one, so
 * openings and ends stay paired. Unknown parts are skipped, while a wrong shape throws
 * ChromiumError. Finished options are kept by number for later lists, and form elements get their
 * positions when the document ends.
 */
#include "browser/chromium/model_reader.h"

#include "browser/chromium/chromium_error.h"
#include "browser/text/utf_text.h"
#include "com/item_rules.h"

#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <unordered_map>
#include <utility>
#include <vector>

namespace NavmarkChromium {

namespace {

[[noreturn]] void WrongShape(const char* pszWhat) {
    throw ChromiumError(std::string("the page script gave a model of the wrong shape: ") + pszWhat);
}

// Case counts: "A" gives Anchor, while "a" ends as Generic. The kind decides which fields
// PlaceInElement expects from position 3 on, so a kind added here needs its case there too.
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
    if (strTag == "TEXTAREA") {
        return ElementKind::TextArea;
    }
    if (strTag == "BUTTON") {
        return ElementKind::Button;
    }
    if (strTag == "EMBED") {
        return ElementKind::Embed;
    }
    if (strTag == "OBJECT" || strTag == "APPLET") {
        return ElementKind::Object;
    }
    return ElementKind::Generic;
}

// One value of the text as the reader meets it: a scalar, or the start of an array or object.
struct Value {
    enum class Type { Null, Boolean, Integer, OtherNumber, String, Array, Object };
    Type type = Type::Null;
    bool b = false;
    // Read only when the type is Integer.
    std::int64_t n = 0;
    // The parser's own string, set for String alone and good only during the call that brings it;
    // a field that keeps the text moves or converts it at once.
    std::string* pStr = nullptr;
};

// The snapshot's shape (see the page script): an object with the address ("u"), character set
// ("c"), body ("b": an element or null), links ("l": [element, text] pairs), forms ("f":
// [element, elements] pairs), embeds ("e") and applets ("p") as element lists, and frames
// ("r": objects {a: accessible, u: address}). An element is [number, tag, foreign, fields of
// the tag...]; in an element list, a bare number stands for an option described before in a
// select's options.
class ModelReader {
public:
    enum class Root { Document, Elements };

    explicit ModelReader(Root root) : m_root(root) {}

    // Moves the model out, so it can be taken once, after the parser has finished.
    std::optional<DocumentModel> TakeDocument() {
        if (m_bNull) {
            return std::nullopt;
        }
        return std::move(m_model);
    }
    std::optional<ElementList> TakeElements() {
        if (m_bNull) {
            return std::nullopt;
        }
        return std::move(m_vecElements);
    }

    // The parser's calls.
    bool null() { return Scalar(Value{}); }
    bool boolean(bool b) {
        Value value{Value::Type::Boolean};
        value.b = b;
        return Scalar(value);
    }
    bool number_integer(std::int64_t n) {
        Value value{Value::Type::Integer};
        value.n = n;
        return Scalar(value);
    }
    // The parser brings integers without a minus sign here and negative ones to number_integer.
    // 9223372036854775807 still fits and counts as Integer; 9223372036854775808 becomes
    // OtherNumber, which is refused wherever an integer is required, so its converted n is not
    // read.
    bool number_unsigned(std::uint64_t n) {
        Value value{n <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                        ? Value::Type::Integer
                        : Value::Type::OtherNumber};
        value.n = static_cast<std::int64_t>(n);
        return Scalar(value);
    }
    // A number written with a fraction or exponent, such as 1.0, lands here even when its value is
    // whole, so it cannot serve as an element's number or a control's states.
    bool number_float(double, const std::string&) {
        return Scalar(Value{Value::Type::OtherNumber});
    }
    bool string(std::string& str) {
        Value value{Value::Type::String};
        value.pStr = &str;
        return Scalar(value);
    }
    bool binary(nlohmann::json::binary_t&) { WrongShape("binary data"); }
    // Open counts the object before the skip test, so nesting inside skipped values is bounded
    // too. An object within a skipped value just deepens that level; otherwise Place must push a
    // level for it or throw, because end_object will pop one.
    bool start_object(std::size_t) {
        Open();
        if (SkipDeeper()) {
            return true;
        }
        Place(Value{Value::Type::Object});
        return true;
    }
    // One key is enough for the whole stack: a value follows its key directly, and when an outer
    // object goes on after an inner one, its own next key has already replaced the inner one's.
    bool key(std::string& strKey) {
        m_strKey = std::move(strKey);
        return true;
    }
    bool end_object() {
        --m_nOpen;
        End();
        return true;
    }
    bool start_array(std::size_t) {
        Open();
        if (SkipDeeper()) {
            return true;
        }
        Place(Value{Value::Type::Array});
        return true;
    }
    bool end_array() {
        --m_nOpen;
        End();
        return true;
    }
    // Throws rather than returning false, so that the error can carry the byte position.
    bool parse_error(std::size_t nPosition, const std::string&,
                     const nlohmann::detail::exception&) {
        throw ChromiumError("a page script gave text that is no JSON (at byte " +
                            std::to_string(nPosition) + ")");
    }

private:
    // The snapshot nests seven deep at most (document, forms, a pair, its elements, a select,
    // its options, an option); deeper text is refused before the parser or the reader keeps
    // more state for it.
    static constexpr std::size_t kMaxOpen = 16;

    // The sixteenth open array or object passes, the seventeenth throws; end_object and end_array
    // count back down.
    void Open() {
        if (++m_nOpen > kMaxOpen) {
            WrongShape("arrays or objects nested too deep");
        }
    }

    // What the reader is inside of.
    enum class Part {
        Document,
        Element,
        Elements,
        Links,
        Link,
        Forms,
        Form,
        Frames,
        Frame,
        Skipped
    };
    // The document's fields that must come.
    enum Field : unsigned {
        kAddress = 1,
        kBody = 2,
        kLinks = 4,
        kForms = 8,
        kEmbeds = 16,
        kApplets = 32,
        kFrames = 64,
        // The sum of the seven flags above: 1 + 2 + 4 + 8 + 16 + 32 + 64. End compares the fields
        // seen with it, so a new required field must be added here as well.
        kAll = 127,
        // Lies outside kAll but has a bit of its own, so a second "c" is still refused.
        kCharacterSet = 128 // may be left out
    };
    // A frame's fields.
    enum FrameField : unsigned { kFrameAccess = 1, kFrameAddress = 2 };

    // One open array or object, or one whole skipped value however deep it goes. pList does not
    // own its list: the model, an element or the reader does, and the list must stay where it is
    // until the level is popped.
    struct Level {
        explicit Level(Part partOf, std::shared_ptr<ElementModel> pElementOf = nullptr,
                       ElementList* pListOf = nullptr)
            : part(partOf), pElement(std::move(pElementOf)), pList(pListOf) {}

        Part part;
        std::size_t nIndex = 0;                 // the next position in an array
        std::shared_ptr<ElementModel> pElement; // Element, Link, Form: the element
        ElementList* pList = nullptr;           // Elements, Links, Forms: where items go
        std::size_t nDepth = 0;                 // Skipped: arrays and objects open
        bool bOptions = false;                  // Elements: a select's options
        // The tag as it came, kept from position 1 until position 2 settles the kind.
        std::string strTag;                     // Element
        unsigned nFields = 0;                   // Document, Frame: the fields seen
    };

    bool Scalar(const Value& value) {
        if (!m_vecLevels.empty() && m_vecLevels.back().part == Part::Skipped) {
            return true;
        }
        Place(value);
        return true;
    }

    // An array or object inside a skipped value.
    bool SkipDeeper() {
        // Adds one to the depth, which End takes off again at the matching end.
        if (!m_vecLevels.empty() && m_vecLevels.back().part == Part::Skipped) {
            ++m_vecLevels.back().nDepth;
            return true;
        }
        return false;
    }

    // The push may move the stack's storage, so a Level& taken before this call must not be used
    // after it. Callers therefore record the position and the fields seen first.
    void Push(Level level) { m_vecLevels.push_back(std::move(level)); }

    // A scalar needs no level, as no end call follows it. An array or object gets a single level
    // of depth 1: for [1, [2]] the inner array makes it 2, the inner end 1 again, and the outer
    // end 0, which pops the level.
    void Skip(const Value& value) {
        if (value.type == Value::Type::Array || value.type == Value::Type::Object) {
            Level level(Part::Skipped);
            level.nDepth = 1;
            Push(std::move(level));
        }
    }

    // A new element at the end of the list, read from the array that starts here.
    std::shared_ptr<ElementModel> StartElement(ElementList& list) {
        // The list and the level share this element, so it already stands in the list while its
        // fields are still being read.
        auto pElement = std::make_shared<ElementModel>();
        list.push_back(pElement);
        Push(Level(Part::Element, pElement));
        return pElement;
    }

    // bOptions marks a select's own options, whose elements End records by number.
    void StartList(Part part, ElementList& list, bool bOptions = false) {
        Level level(part, nullptr, &list);
        level.bOptions = bOptions;
        Push(std::move(level));
    }

    // Null and empty text stay apart: null gives no text, while "" is a text that is present.
    static OptionalText Text(const Value& value) {
        if (value.type == Value::Type::Null) {
            return std::nullopt;
        }
        if (value.type != Value::Type::String) {
            WrongShape("a text field is no string");
        }
        return NavmarkText::WideFromUtf8(*value.pStr);
    }

    // A value where the innermost level says.
    void Place(const Value& value) {
        if (m_vecLevels.empty()) {
            PlaceRoot(value);
            return;
        }
        Level& level = m_vecLevels.back();
        // Counted before the value is placed, since placing it may push a level and leave the
        // reference stale. The first value gets 0, and at the end nIndex is the number of values
        // read, which End checks for elements and pairs.
        const std::size_t nIndex = level.nIndex++;
        switch (level.part) {
        case Part::Document:
            PlaceInDocument(level, value);
            break;
        case Part::Element:
            PlaceInElement(level, nIndex, value);
            break;
        case Part::Elements:
            PlaceInElements(level, value);
            break;
        case Part::Links:
        case Part::Forms:
            if (value.type != Value::Type::Array) {
                WrongShape("no pair where one belongs");
            }
            // The pair's level takes over the outer list, so that PlaceInPair can append the
            // element there when its array opens.
            Push(Level(level.part == Part::Links ? Part::Link : Part::Form, nullptr, level.pList));
            break;
        case Part::Link:
        case Part::Form:
            PlaceInPair(level, nIndex, value);
            break;
        case Part::Frames:
            if (value.type != Value::Type::Object) {
                WrongShape("a frame is no object");
            }
            // The new frame stays last in the list while its object is open, which is where
            // PlaceInFrame finds it.
            m_model.vecFrames.emplace_back();
            Push(Level(Part::Frame));
            break;
        case Part::Frame:
            PlaceInFrame(level, value);
            break;
        case Part::Skipped:
            break;
        }
    }

    // A document text must be an object and an element text an array. Null is accepted for both
    // and pushes no level; the Take methods then return none.
    void PlaceRoot(const Value& value) {
        if (m_root == Root::Document && value.type == Value::Type::Null) {
            m_bNull = true;
        } else if (m_root == Root::Document && value.type == Value::Type::Object) {
            Push(Level(Part::Document));
        } else if (m_root == Root::Elements && value.type == Value::Type::Array) {
            StartList(Part::Elements, m_vecElements);
        } else if (m_root == Root::Elements && value.type == Value::Type::Null) {
            m_bNull = true;
        } else {
            WrongShape("the top value");
        }
    }

    // The model holds the list as const, so it is filled through the pointer returned here. The
    // target owns the list too, which keeps the level's raw pointer good after the returned one is
    // gone.
    std::shared_ptr<ElementList> NewList(std::shared_ptr<const ElementList>& pTarget) {
        auto pList = std::make_shared<ElementList>();
        pTarget = pList;
        return pList;
    }

    void PlaceInDocument(Level& level, const Value& value) {
        const std::string& strKey = m_strKey;
        // Tests and sets the field's bit, so a repeated key throws instead of replacing what was
        // read. It has to run before a level is pushed, because the push may move the level whose
        // bits it writes.
        const auto fnField = [&](unsigned nField) {
            if ((level.nFields & nField) != 0) {
                WrongShape("a field given twice");
            }
            level.nFields |= nField;
        };
        const auto fnList = [&](unsigned nField, Part part,
                                std::shared_ptr<const ElementList>& pTarget) {
            if (value.type != Value::Type::Array) {
                WrongShape("no element list");
            }
            fnField(nField);
            StartList(part, *NewList(pTarget));
        };
        if (strKey == "u") {
            if (value.type != Value::Type::String) {
                WrongShape("the address is no string");
            }
            fnField(kAddress);
            m_model.strAddress = std::move(*value.pStr);
        } else if (strKey == "c") {
            if (value.type != Value::Type::String) {
                WrongShape("the character set is no string");
            }
            fnField(kCharacterSet);
            m_model.strCharacterSet = std::move(*value.pStr);
        } else if (strKey == "b") {
            fnField(kBody);
            if (value.type == Value::Type::Array) {
                // StartElement needs a list, but the body stands in none. The model and the level
                // own the element once this local list is gone.
                ElementList body;
                m_model.pBody = StartElement(body);
            } else if (value.type != Value::Type::Null) {
                WrongShape("the body");
            }
        } else if (strKey == "l") {
            fnList(kLinks, Part::Links, m_model.pLinks);
        } else if (strKey == "f") {
            fnList(kForms, Part::Forms, m_model.pForms);
        } else if (strKey == "e") {
            fnList(kEmbeds, Part::Elements, m_model.pEmbeds);
        } else if (strKey == "p") {
            fnList(kApplets, Part::Elements, m_model.pApplets);
        } else if (strKey == "r") {
            if (value.type != Value::Type::Array) {
                WrongShape("no frame list");
            }
            fnField(kFrames);
            // No list is passed, as the frames go straight into the model's vecFrames.
            Push(Level(Part::Frames));
        } else {
            // A key not known here is passed over with whatever it holds, so additional fields do
            // no harm to the reading.
            Skip(value);
        }
    }

    // A form control's fields after those of its tag: its name, its states and (inputs) its
    // value now, at positions 0, 1 and 2 from where they start.
    static bool PlaceControlField(ElementModel& element, std::size_t nField, const Value& value) {
        switch (nField) {
        case 0:
            element.optName = Text(value);
            return true;
        case 1:
            if (value.type != Value::Type::Integer) {
                WrongShape("a control's states");
            }
            element.nFlags = static_cast<int>(value.n);
            return true;
        case 2:
            element.optCurrentValue = Text(value);
            return true;
        default:
            // The caller then hands the value to Skip, so positions past the known ones are passed
            // over.
            return false;
        }
    }

    // Reads an element by position: number, tag and foreign mark first, then fields whose meaning
    // hangs on the kind. A return means that the value was used; a break leads to the Skip at the
    // end, which also pushes the level that an unused array or object needs.
    void PlaceInElement(Level& level, std::size_t nIndex, const Value& value) {
        ElementModel& element = *level.pElement;
        if (nIndex == 0) {
            if (value.type != Value::Type::Integer) {
                WrongShape("an element's number");
            }
            element.nId = value.n;
            return;
        }
        if (nIndex == 1) {
            if (value.type != Value::Type::String) {
                WrongShape("an element's tag");
            }
            // Converted first, because the move below takes the parser's string away.
            element.strTagName = NavmarkText::WideFromUtf8(*value.pStr);
            level.strTag = std::move(*value.pStr);
            return;
        }
        if (nIndex == 2) {
            if (value.type != Value::Type::Integer && value.type != Value::Type::Boolean) {
                WrongShape("whether an element is foreign");
            }
            // The mark may come as a number or as a boolean. A foreign element becomes Generic
            // whatever its tag, so its further fields are skipped, a foreign SELECT's options
            // among them.
            const bool bForeign = value.type == Value::Type::Integer ? value.n != 0 : value.b;
            element.kind = bForeign ? ElementKind::Generic : KindOfTag(level.strTag);
            if (element.kind == ElementKind::Input) {
                // The default for an input whose type comes as null, since position 3 replaces it
                // only with a string.
                element.optType = NavmarkText::WideFromUtf8("text");
            }
            return;
        }
        switch (element.kind) {
        case ElementKind::Anchor:
            if (nIndex == 3) {
                element.optHref = Text(value);
                return;
            }
            break;
        case ElementKind::Input:
            if (nIndex == 3) {
                // Anything but a string goes to Skip, which leaves optControlType unset and
                // optType at its default.
                if (value.type == Value::Type::String) {
                    element.optType = NavmarkText::WideFromUtf8(KnownInputType(*value.pStr));
                    element.optControlType = NavmarkText::WideFromUtf8(
                        std::string(NavmarkItems::InputType(*value.pStr)));
                    return;
                }
                break;
            }
            if (nIndex == 4) {
                element.optValue = Text(value);
                return;
            }
            if (nIndex == 5) {
                element.optAlt = Text(value);
                return;
            }
            // An input's shared fields start at 6: position 7 is field 1, the states, and position
            // 8 is field 2, the value now.
            if (nIndex >= 6 && PlaceControlField(element, nIndex - 6, value)) {
                return;
            }
            break;
        case ElementKind::TextArea:
            if (nIndex == 3) {
                // The type is fixed rather than given by the script, and the value now comes
                // first; the name and the states follow at positions 4 and 5.
                element.optControlType = u"textarea";
                element.optCurrentValue = Text(value);
                return;
            }
            if (nIndex >= 4 && PlaceControlField(element, nIndex - 4, value)) {
                return;
            }
            break;
        case ElementKind::Button:
            if (nIndex == 3) {
                element.optControlType = Text(value);
                return;
            }
            if (nIndex == 4) {
                element.optValue = Text(value);
                return;
            }
            // Must be tested before the shared fields: 7 - 5 is 2, which PlaceControlField would
            // store as the current value.
            if (nIndex == 7) {
                // The rendered text, as a link's comes with the model.
                element.optInnerText = Text(value);
                return;
            }
            if (nIndex >= 5 && PlaceControlField(element, nIndex - 5, value)) {
                return;
            }
            break;
        case ElementKind::Select:
            if (nIndex == 3) {
                if (value.type != Value::Type::Array) {
                    WrongShape("a select's options");
                }
                // The options go into the select's own element, which the level beneath keeps
                // alive while they are read.
                StartList(Part::Elements, element.vecOptions, true);
                return;
            }
            if (nIndex == 4) {
                element.optControlType = Text(value);
                return;
            }
            if (nIndex >= 5 && PlaceControlField(element, nIndex - 5, value)) {
                return;
            }
            break;
        case ElementKind::Option:
            if (nIndex == 3) {
                element.optText = Text(value);
                return;
            }
            if (nIndex == 4) {
                if (value.type != Value::Type::Boolean) {
                    WrongShape("whether an option is selected");
                }
                element.bSelected = value.b;
                return;
            }
            break;
        case ElementKind::Embed:
        case ElementKind::Object:
            if (nIndex == 3) {
                element.optName = Text(value);
                return;
            }
            break;
        case ElementKind::Form:
        case ElementKind::Generic:
            break;
        }
        Skip(value);
    }

    void PlaceInElements(Level& level, const Value& value) {
        if (value.type == Value::Type::Array) {
            StartElement(*level.pList);
            return;
        }
        if (value.type == Value::Type::Integer) {
            // Each described option stands in one list besides its select's: taken out of the
            // map when used, so that no text is copied more often than it came.
            auto node = m_mapOptions.extract(value.n);
            if (node.empty()) {
                WrongShape("a number of no option described before, or used twice");
            }
            // A copy, so that the form position NumberFormElements writes into it does not reach
            // the element in the select's list.
            level.pList->push_back(std::make_shared<ElementModel>(*node.mapped()));
            return;
        }
        WrongShape("an element");
    }

    // Position 0 is the element's array, position 1 what comes with it. The element's own level
    // has been popped by then, so its kind is settled and decides how position 1 is read.
    void PlaceInPair(Level& level, std::size_t nIndex, const Value& value) {
        if (nIndex == 0) {
            if (value.type != Value::Type::Array) {
                WrongShape("an element");
            }
            // Kept before the element's level goes on the stack, which may move this one.
            level.pElement = std::make_shared<ElementModel>();
            level.pList->push_back(level.pElement);
            Push(Level(Part::Element, level.pList->back()));
            return;
        }
        if (nIndex != 1) {
            WrongShape("no pair where one belongs");
        }
        ElementModel& element = *level.pElement;
        if (level.part == Part::Link) {
            // A link comes with its rendered text.
            if (element.kind != ElementKind::Option) {
                // optInnerText wraps an OptionalText: emplace stores a null from the script as a
                // known answer of no text, distinct from a text that was not given.
                element.optInnerText.emplace(Text(value));
            } else {
                Skip(value);
            }
            return;
        }
        // A form comes with every element inside it.
        if (element.kind != ElementKind::Form) {
            // A foreign form was made Generic, so it gets no all-collection and NumberFormElements
            // passes over it.
            Skip(value);
            return;
        }
        if (value.type != Value::Type::Array) {
            WrongShape("no element list");
        }
        auto pAll = std::make_shared<ElementList>();
        element.pAll = pAll;
        StartList(Part::Elements, *pAll);
    }

    void PlaceInFrame(Level& level, const Value& value) {
        FrameModel& frame = m_model.vecFrames.back();
        const auto fnField = [&](unsigned nField) {
            if ((level.nFields & nField) != 0) {
                WrongShape("a frame's field given twice");
            }
            level.nFields |= nField;
        };
        if (m_strKey == "a") {
            if (value.type != Value::Type::Boolean) {
                WrongShape("whether a frame is accessible");
            }
            fnField(kFrameAccess);
            frame.bAccessible = value.b;
        } else if (m_strKey == "u") {
            fnField(kFrameAddress);
            if (value.type == Value::Type::String) {
                frame.strAddress = std::move(*value.pStr);
            } else {
                // The address then keeps the value it had when the frame was made; an array or
                // object here is passed over whole.
                Skip(value);
            }
        } else {
            Skip(value);
        }
    }

    // The end of the innermost array or object.
    void End() {
        if (m_vecLevels.empty()) {
            WrongShape("an end of nothing");
        }
        Level& level = m_vecLevels.back();
        switch (level.part) {
        case Part::Skipped:
            if (--level.nDepth != 0) {
                return;
            }
            break;
        case Part::Element:
            // nIndex is the number of values read: [7, "A"] has 2 and is refused, because its kind
            // was not settled. A select needs a fourth value, its options, so [7, "SELECT", 0] is
            // refused as well.
            if (level.nIndex < 3 ||
                (level.pElement->kind == ElementKind::Select && level.nIndex < 4)) {
                WrongShape("an element too short");
            }
            if (m_vecLevels.size() > 1 && m_vecLevels[m_vecLevels.size() - 2].bOptions) {
                // Recorded when the option's array ends, so a select must be described before a
                // bare number can name one of its options. The mark on the list around it decides
                // this, not the element's tag.
                m_mapOptions[level.pElement->nId] = level.pElement;
            }
            break;
        case Part::Link:
        case Part::Form:
            // A pair with one value is caught here; a third value already throws in PlaceInPair.
            if (level.nIndex != 2) {
                WrongShape("no pair where one belongs");
            }
            break;
        case Part::Document:
            // Must pass before NumberFormElements, which goes through pForms without a null test:
            // the bit kForms shows that the list was made.
            if ((level.nFields & kAll) != kAll) {
                WrongShape("a field is missing");
            }
            NumberFormElements();
            break;
        case Part::Frame:
            // The address may be left out, but the access must come.
            if ((level.nFields & kFrameAccess) == 0) {
                WrongShape("a frame without its access");
            }
            break;
        case Part::Elements:
        case Part::Links:
        case Part::Forms:
        case Part::Frames:
            break;
        }
        m_vecLevels.pop_back();
    }

    // Where each element of a form's all-collection stands in the document's forms.
    void NumberFormElements() {
        // The third element inside the second form gets nForm 1 and nFormElement 2. This waits for
        // the document's end, when the forms and their lists are complete.
        for (std::size_t nForm = 0; nForm < m_model.pForms->size(); ++nForm) {
            if (const auto& pAll = (*m_model.pForms)[nForm]->pAll) {
                for (std::size_t nElement = 0; nElement < pAll->size(); ++nElement) {
                    (*pAll)[nElement]->nForm = static_cast<int>(nForm);
                    (*pAll)[nElement]->nFormElement = static_cast<int>(nElement);
                }
            }
        }
    }

    Root m_root;
    bool m_bNull = false;
    std::size_t m_nOpen = 0; // arrays and objects open
    DocumentModel m_model;
    ElementList m_vecElements;
    std::vector<Level> m_vecLevels;
    std::string m_strKey;
    // The options described in selects' option lists, by number.
    std::unordered_map<std::int64_t, std::shared_ptr<ElementModel>> m_mapOptions;
};

// What the reader throws passes through the parser to the caller, whose half-filled reader is
// dropped with it, so no partial model gets out.
void Read(std::string_view strJson, ModelReader& reader) {
    // The reader throws on the first fault; a parser that stops without it found no JSON.
    if (!nlohmann::json::sax_parse(strJson.begin(), strJson.end(), &reader)) {
        throw ChromiumError("a page script gave text that is no JSON");
    }
}

} // namespace

std::optional<DocumentModel> ReadDocumentModel(std::string_view strJson) {
    ModelReader reader(ModelReader::Root::Document);
    Read(strJson, reader);
    return reader.TakeDocument();
}

std::optional<ElementList> ReadElementList(std::string_view strJson) {
    ModelReader reader(ModelReader::Root::Elements);
    Read(strJson, reader);
    return reader.TakeElements();
}

} // namespace NavmarkChromium
