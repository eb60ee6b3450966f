// Every failure point of every collector: what it skips, which steps it still takes, and that
// nothing is left held (checked after every test).
#include "engine_test_support.h"

namespace EngineTest {
namespace {

using NavmarkBrowser::ElementNode;
using NavmarkBrowser::Fault;
using NavmarkBrowser::FaultTable;
using NavmarkBrowser::Operation;

// One document with two links, a form of three fields, an embed and an applet.
struct ReferencePage {
    // The nodes belong to the page, and the pointers kept here let a test put a fault on one exact
    // element.
    ReferencePage() {
        NavmarkBrowser::DocumentNode& doc = page.Top();
        // The item shows the text L0; H0 appears only when reading the inner text fails.
        textLink = &doc.AddLink(OLESTR("L0"), OLESTR("H0"));
        // A link without text is listed by its address, so this item reads H1 and depends on
        // get_href.
        refLink = &doc.AddLink(std::nullopt, OLESTR("H1"));
        form = &doc.AddForm();
        textBox = &form->AddInput(OLESTR("text"), OLESTR("v"));
        select = &form->AddSelect();
        // The option is selected because an unselected one gives no item.
        option = &select->AddOption(OLESTR("O"), true);
        checkBox = &form->AddInput(OLESTR("checkbox"), OLESTR("c"));
        embed = &doc.AddEmbed(OLESTR("E"));
        applet = &doc.AddApplet(OLESTR("A"));
    }

    NavmarkBrowser::Page page;
    ElementNode* textLink;
    ElementNode* refLink;
    ElementNode* form;
    ElementNode* textBox;
    ElementNode* select;
    ElementNode* option;
    ElementNode* checkBox;
    ElementNode* embed;
    ElementNode* applet;
};

// The item texts of a scan without faults, in the order of the scan. The texts are all different,
// so a missing one points to one element. This must stay defined above kNoForm and kFaultCases:
// globals of one source file are initialized in order, and Without() and Replacing() read it while
// those two are built.
const std::vector<WideString> kClean{OLESTR("L0"),       OLESTR("H1"),   OLESTR("v"),
                                     OLESTR("O"),        OLESTR("cb_c"), OLESTR("Embed: E"),
                                     OLESTR("Applet: A")};
constexpr std::size_t kCleanSteps = 8; // 2 links, 3 fields + 1 form, 1 embed, 1 applet

// Copies kClean without the given texts and keeps the order of the rest: Without({L0, H1}) starts
// with "v" and has five entries.
std::vector<WideString> Without(std::initializer_list<WideString> removed) {
    std::vector<WideString> vecTexts;
    for (const auto& str : kClean) {
        if (std::find(removed.begin(), removed.end(), str) == removed.end()) {
            vecTexts.push_back(str);
        }
    }
    return vecTexts;
}

// strOld must be one of the texts in kClean, because the position found is written to without a
// check.
std::vector<WideString> Replacing(const WideString& strOld, const WideString& strNew) {
    std::vector<WideString> vecTexts = kClean;
    *std::find(vecTexts.begin(), vecTexts.end(), strOld) = strNew;
    return vecTexts;
}

struct FaultCase {
    const char* pszName;
    // The table is built before any page exists, so a case holds a function that finds the fault
    // table in the page its own test creates.
    std::function<FaultTable&(ReferencePage&)> target;
    std::optional<Operation> op; // empty: the QueryInterface for iid
    // Read only when op is empty. It points at the IID given to Query(), which therefore has to
    // live as long as the table.
    const IID* pIid;
    // The texts of the items that must remain, in scan order.
    std::vector<WideString> expected;
    // The progress calls expected. A skipped element may still take its step, so this does not
    // follow from the number of texts.
    std::size_t nSteps;
    bool bAlsoNullResult = true; // the same outcome when the call yields nothing
};

// Builds a case for a failing method call. bAlsoNull is false where a call that succeeds with
// nothing is not to be run as a second mode.
FaultCase Op(const char* pszName, std::function<FaultTable&(ReferencePage&)> target, Operation op,
             std::vector<WideString> expected, std::size_t nSteps = kCleanSteps,
             bool bAlsoNull = true) {
    return FaultCase{pszName, std::move(target), op, nullptr, std::move(expected),
                     nSteps,  bAlsoNull};
}

// Builds a case for a refused interface. It leaves bAlsoNullResult at true, so each such case also
// runs with a query that succeeds with a null pointer.
FaultCase Query(const char* pszName, std::function<FaultTable&(ReferencePage&)> target,
                const IID& iid, std::vector<WideString> expected,
                std::size_t nSteps = kCleanSteps) {
    return FaultCase{pszName, std::move(target), std::nullopt, &iid, std::move(expected), nSteps};
}

void PrintTo(const FaultCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class CollectorFault : public testing::TestWithParam<std::tuple<FaultCase, bool>> {};

// Puts one fault on a fresh reference page, scans it, and compares both the texts that remain and
// the number of steps. The texts show what was skipped, the steps whether the collector went on
// past it.
TEST_P(CollectorFault, SkipsExactlyWhatFailed) {
    const auto& [c, bNullResult] = GetParam();
    ReferencePage ref;
    const Fault fault = bNullResult ? Fault::NullResult() : Fault::Fail(E_FAIL);
    if (c.op) {
        c.target(ref).Set(*c.op, fault);
    } else {
        c.target(ref).SetQuery(*c.pIid, fault);
    }
    TestableEngine engine;
    // Registered before the scan, since it counts the steps by being called for them. Declared
    // after the engine, it is also destroyed first, while the engine can still remove its
    // callbacks.
    Recorder recorder(engine);
    Scan(engine, ref.page);
    std::vector<WideString> vecTexts;
    for (const Item& item : Items(engine)) {
        vecTexts.push_back(item.strText);
    }
    EXPECT_EQ(vecTexts, c.expected);
    EXPECT_EQ(recorder.vecProgress.size(), c.nSteps);
}

// These functions choose where a fault sits. One on a collection affects each position it is asked
// for, so a failing item call on the links loses both L0 and H1; one on an element affects that
// element alone.
auto Links = [](ReferencePage& r) -> FaultTable& { return r.page.Top().links.faults; };
auto Forms = [](ReferencePage& r) -> FaultTable& { return r.page.Top().forms.faults; };
auto Embeds = [](ReferencePage& r) -> FaultTable& { return r.page.Top().embeds.faults; };
auto Applets = [](ReferencePage& r) -> FaultTable& { return r.page.Top().applets.faults; };
auto TextLink = [](ReferencePage& r) -> FaultTable& { return r.textLink->faults; };
auto RefLink = [](ReferencePage& r) -> FaultTable& { return r.refLink->faults; };
auto Form = [](ReferencePage& r) -> FaultTable& { return r.form->faults; };
// The form's element collection has a table of its own. A fault on Form stops the scan from
// getting the collection, one on All stops it from using the collection.
auto All = [](ReferencePage& r) -> FaultTable& { return r.form->all.faults; };
auto TextBox = [](ReferencePage& r) -> FaultTable& { return r.textBox->faults; };
auto Select = [](ReferencePage& r) -> FaultTable& { return r.select->faults; };
auto Option = [](ReferencePage& r) -> FaultTable& { return r.option->faults; };
auto CheckBox = [](ReferencePage& r) -> FaultTable& { return r.checkBox->faults; };
auto EmbedElement = [](ReferencePage& r) -> FaultTable& { return r.embed->faults; };
auto AppletElement = [](ReferencePage& r) -> FaultTable& { return r.applet->faults; };

// What remains when nothing inside the form can be read: both links, the embed and the applet.
const std::vector<WideString> kNoForm = Without({OLESTR("v"), OLESTR("O"), OLESTR("cb_c")});

// Steps are counted down from the 8 of a clean scan. A failed links length loses both link steps
// and leaves 6. A failed forms length loses three fields and the form, leaving 4, while a form
// that is counted but cannot be walked keeps its own step, giving 5. Failing items inside the form
// lose their texts but keep all 8. A failed embeds or applets length leaves 7. Replacing() marks
// reads with a substitute: a link without readable text falls back to its address H0.
const std::vector<FaultCase> kFaultCases{
    // Links: a failed length is no entry; everything else skips one position only.
    Op("LinksLength", Links, Operation::CollectionLength, Without({OLESTR("L0"), OLESTR("H1")}), 6,
       false),
    Op("LinksItem", Links, Operation::CollectionItem, Without({OLESTR("L0"), OLESTR("H1")})),
    Query("LinkElement", TextLink, IID_IHTMLElement, Without({OLESTR("L0")})),
    Op("LinkInnerText", TextLink, Operation::get_innerText, Replacing(OLESTR("L0"), OLESTR("H0"))),
    Query("LinkAnchor", RefLink, IID_IHTMLAnchorElement, Without({OLESTR("H1")})),
    Op("LinkHref", RefLink, Operation::get_href, Without({OLESTR("H1")})),
    // Forms: a form that cannot be walked takes its own step only.
    Op("FormsLength", Forms, Operation::CollectionLength, kNoForm, 4, false),
    Op("FormsItem", Forms, Operation::CollectionItem, kNoForm, 5),
    Query("FormElement", Form, IID_IHTMLElement, kNoForm, 5),
    Op("FormAll", Form, Operation::get_all, kNoForm, 5),
    Query("AllCollection", All, IID_IHTMLElementCollection, kNoForm, 5),
    Op("AllLength", All, Operation::CollectionLength, kNoForm, 5, false),
    Op("AllItem", All, Operation::CollectionItem, kNoForm),
    Query("InputInterface", TextBox, IID_IHTMLInputElement, Without({OLESTR("v")})),
    Op("InputType", TextBox, Operation::get_type, Without({OLESTR("v")})),
    Op("TextValue", TextBox, Operation::get_value, Replacing(OLESTR("v"), OLESTR("str_a"))),
    Query("SelectInterface", Select, IID_IHTMLSelectElement, Without({OLESTR("O")})),
    Op("SelectLength", Select, Operation::SelectLength, Without({OLESTR("O")}), kCleanSteps, false),
    Op("SelectItem", Select, Operation::SelectItem, Without({OLESTR("O")})),
    Query("OptionInterface", Option, IID_IHTMLOptionElement, Without({OLESTR("O")})),
    Op("OptionSelected", Option, Operation::get_selected, Without({OLESTR("O")}), kCleanSteps,
       false),
    Op("OptionText", Option, Operation::get_text, Without({OLESTR("O")})),
    Op("CheckBoxValue", CheckBox, Operation::get_value, Without({OLESTR("cb_c")})),
    // Embeds and applets: a failed length ends the collector with no step.
    Op("EmbedsLength", Embeds, Operation::CollectionLength, Without({OLESTR("Embed: E")}), 7,
       false),
    Op("EmbedsItem", Embeds, Operation::CollectionItem, Without({OLESTR("Embed: E")})),
    Query("EmbedInterface", EmbedElement, IID_IHTMLEmbedElement, Without({OLESTR("Embed: E")})),
    Op("EmbedName", EmbedElement, Operation::get_name,
       Replacing(OLESTR("Embed: E"), OLESTR("Embed: "))),
    Op("AppletsLength", Applets, Operation::CollectionLength, Without({OLESTR("Applet: A")}), 7,
       false),
    Query("AppletInterface", AppletElement, IID_IHTMLObjectElement, Without({OLESTR("Applet: A")})),
    Op("AppletName", AppletElement, Operation::get_name,
       Replacing(OLESTR("Applet: A"), OLESTR("Applet: ")))};

// Each case once with a failing call, and once with a call that succeeds with nothing where
// that means the same.
std::vector<std::tuple<FaultCase, bool>> AllFaultModes() {
    std::vector<std::tuple<FaultCase, bool>> vecModes;
    for (const FaultCase& c : kFaultCases) {
        vecModes.emplace_back(c, false);
        if (c.bAlsoNullResult) {
            vecModes.emplace_back(c, true);
        }
    }
    return vecModes;
}

INSTANTIATE_TEST_SUITE_P(Collectors, CollectorFault, testing::ValuesIn(AllFaultModes()),
                         [](const auto& paramInfo) {
                             // The suffix keeps the names unique where a case runs in both modes,
                             // as in LinksItem_Failed and LinksItem_NullResult.
                             return std::string(std::get<0>(paramInfo.param).pszName) +
                                    (std::get<1>(paramInfo.param) ? "_NullResult" : "_Failed");
                         });

// A null length or selectedness reads as zero or false: the same as an empty collection or an
// unselected option, which the table above shows for failures.
TEST(CollectorFault, NullLengthReadsAsEmpty) {
    ReferencePage ref;
    // The length call succeeds here but delivers nothing, unlike in the LinksLength case, where it
    // fails.
    ref.page.Top().links.faults.Set(Operation::CollectionLength, Fault::NullResult());
    TestableEngine engine;
    Recorder recorder(engine);
    Scan(engine, ref.page);
    // Only the two links are gone: 7 - 2 = 5 items, and below 8 - 2 = 6 steps, the same as for a
    // failed length.
    EXPECT_EQ(Items(engine).size(), kClean.size() - 2);
    EXPECT_EQ(recorder.vecProgress.size(), kCleanSteps - 2);
}

} // namespace
} // namespace EngineTest
