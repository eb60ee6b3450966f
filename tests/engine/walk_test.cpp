// The document and frame walk: numbering, which documents give items, which frames are skipped.
#include "engine_test_support.h"

namespace EngineTest {
namespace {

using NavmarkBrowser::DocumentNode;
using NavmarkBrowser::Fault;
using NavmarkBrowser::Operation;

// Gives a document one link whose text names it, so items show which document they came from.
void Mark(DocumentNode& doc, WideString strName) {
    doc.AddLink(strName, OLESTR("http://x/"));
}

// Reduces the items to text and document number but keeps the engine's order, so one comparison
// checks the order of the walk, the numbering and which documents gave items.
std::vector<std::pair<WideString, int>> DocumentsOf(const NavmarkCpp& engine) {
    std::vector<std::pair<WideString, int>> vecDocs;
    for (const Item& item : Items(engine)) {
        vecDocs.emplace_back(item.strText, item.nDoc);
    }
    return vecDocs;
}

using Docs = std::vector<std::pair<WideString, int>>;

TEST(Walk, NumbersDocumentsDepthFirstInPreOrder) {
    NavmarkBrowser::Page page;
    Mark(page.Top(), OLESTR("top"));
    DocumentNode& first = page.Top().AddFrame();
    Mark(first, OLESTR("first"));
    Mark(first.AddFrame(), OLESTR("first.inner"));
    // The outer of these two frames is left unmarked on purpose. It takes number 3 without giving
    // an item, which shows as the gap between 2 and 4 in the expected list.
    Mark(first.AddFrame().AddFrame(), OLESTR("first.deep"));
    Mark(page.Top().AddFrame(), OLESTR("second"));

    TestableEngine engine;
    Scan(engine, page);
    // first.deep's parent is document 3 and gives no items of its own.
    EXPECT_EQ(DocumentsOf(engine), (Docs{{OLESTR("top"), 0},
                                         {OLESTR("first"), 1},
                                         {OLESTR("first.inner"), 2},
                                         {OLESTR("first.deep"), 4},
                                         {OLESTR("second"), 5}}));
}

TEST(Walk, FramesetGivesNoItemsOfItsOwnButItsFramesAreWalked) {
    NavmarkBrowser::Page page;
    page.Top().SetBodyTagName(OLESTR("FRAMESET"));
    // This link must not be collected, since the tag name is not "BODY". The frameset document
    // still takes number 0, so its first frame is number 1.
    Mark(page.Top(), OLESTR("hidden"));
    Mark(page.Top().AddFrame(), OLESTR("left"));
    DocumentNode& right = page.Top().AddFrame();
    Mark(right, OLESTR("right"));
    // A second link in the same document, to show that the number belongs to the document and not
    // to the item: both links carry 2.
    right.AddLink(OLESTR("right.second"), OLESTR("http://x/"));
    Mark(right.AddFrame(), OLESTR("inline"));

    TestableEngine engine;
    Scan(engine, page);
    EXPECT_EQ(DocumentsOf(engine), (Docs{{OLESTR("left"), 1},
                                         {OLESTR("right"), 2},
                                         {OLESTR("right.second"), 2},
                                         {OLESTR("inline"), 3}}));
}

TEST(Walk, RefusedFrameUsesNoIndex) {
    NavmarkBrowser::Page page;
    Mark(page.Top().AddFrame(), OLESTR("before"));
    // The refused document is given a link too, so that it would appear in the result if the walk
    // got into it. The frame after it gets 2, the number it would have had without the refused
    // one.
    Mark(*page.Top().AddRefusedFrame().pDocument, OLESTR("other domain"));
    Mark(page.Top().AddFrame(), OLESTR("after"));

    TestableEngine engine;
    Scan(engine, page);
    EXPECT_EQ(DocumentsOf(engine), (Docs{{OLESTR("before"), 1}, {OLESTR("after"), 2}}));
}

// A body that cannot be read, or whose tag name is not exactly "BODY", skips only the
// document's own items: it keeps its index and its frames are walked.
struct BodyCase {
    // Also serves as the last part of the test's name, so it has to be unique within the suite and
    // made of characters GoogleTest accepts there, with no blanks or punctuation.
    const char* pszName;
    std::function<void(DocumentNode&)> spoil;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name for a parameter;
// without it the raw bytes of the struct would be printed.
void PrintTo(const BodyCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class BodyNotCollected : public testing::TestWithParam<BodyCase> {};

TEST_P(BodyNotCollected, SkipsOnlyOwnItems) {
    NavmarkBrowser::Page page;
    Mark(page.Top(), OLESTR("top"));
    // The link is added first so that the document has an item to lose. The frame's number 1 in
    // the expected result proves that the spoiled document still took 0.
    GetParam().spoil(page.Top());
    Mark(page.Top().AddFrame(), OLESTR("frame"));

    TestableEngine engine;
    Scan(engine, page);
    EXPECT_EQ(DocumentsOf(engine), (Docs{{OLESTR("frame"), 1}}));
}

// The near misses rule out looser comparisons: ignoring case, trimming blanks or comparing a
// prefix. EmbeddedNul passes the length 6 explicitly, for B, O, D, Y, NUL and X; a comparison that
// stopped at the NUL would see "BODY" and wrongly collect the link.
INSTANTIATE_TEST_SUITE_P(
    Walk, BodyNotCollected,
    testing::Values(
        BodyCase{"LowerCaseTag", [](DocumentNode& d) { d.SetBodyTagName(OLESTR("body")); }},
        BodyCase{"TrailingBlank", [](DocumentNode& d) { d.SetBodyTagName(OLESTR("BODY ")); }},
        BodyCase{"Prefix", [](DocumentNode& d) { d.SetBodyTagName(OLESTR("BOD")); }},
        BodyCase{"EmbeddedNul",
                 [](DocumentNode& d) { d.SetBodyTagName(WideString(OLESTR("BODY\0X"), 6)); }},
        BodyCase{"EmptyTag", [](DocumentNode& d) { d.SetBodyTagName(OLESTR("")); }},
        BodyCase{"NoBody", [](DocumentNode& d) { d.pBody = nullptr; }},
        BodyCase{"BodyFails",
                 [](DocumentNode& d) { d.faults.Set(Operation::get_body, Fault::Fail()); }},
        BodyCase{"BodyNull",
                 [](DocumentNode& d) { d.faults.Set(Operation::get_body, Fault::NullResult()); }},
        BodyCase{"TagFails",
                 [](DocumentNode& d) {
                     // The fault sits on the body and not on the document, so the body itself is
                     // obtained and the failure comes one step later, when its tag name is read.
                     d.pBody->faults.Set(Operation::get_tagName, Fault::Fail(E_ACCESSDENIED));
                 }},
        BodyCase{"TagNull",
                 [](DocumentNode& d) {
                     d.pBody->faults.Set(Operation::get_tagName, Fault::NullResult());
                 }}),
    [](const auto& paramInfo) { return paramInfo.param.pszName; });

// A frame that fails at any point is skipped with everything nested in it, uses no index, and
// the walk goes on with the next frame.
struct FrameCase {
    const char* pszName;
    // Takes both the frame and the collection that holds it, because a case may break one frame or
    // the access to its siblings as well.
    std::function<void(NavmarkBrowser::FrameNode&, NavmarkBrowser::FramesNode&)> spoil;
    Docs expected;
};

void PrintTo(const FrameCase& c, std::ostream* pOut) {
    *pOut << c.pszName;
}

class FrameSkipped : public testing::TestWithParam<FrameCase> {};

TEST_P(FrameSkipped, WalkGoesOn) {
    NavmarkBrowser::Page page;
    Mark(page.Top(), OLESTR("top"));
    DocumentNode& spoiled = page.Top().AddFrame();
    Mark(spoiled, OLESTR("spoiled"));
    Mark(spoiled.AddFrame(), OLESTR("spoiled.inner"));
    Mark(page.Top().AddFrame(), OLESTR("next"));
    // Index 0 is the frame marked "spoiled", as it was added first. The whole tree is built before
    // the case changes it, so "next" is present in each case.
    GetParam().spoil(*page.Top().frames.vecFrames[0], page.Top().frames);

    TestableEngine engine;
    Scan(engine, page);
    EXPECT_EQ(DocumentsOf(engine), GetParam().expected);
}

// "next" gets 1, as if the spoiled frame did not exist; a skipped frame that used up a number
// would push it to 2 or further.
const Docs kSpoiledSkipped{{OLESTR("top"), 0}, {OLESTR("next"), 1}};
const Docs kNoFrames{{OLESTR("top"), 0}};

// The cases fall into three groups. A fault in the frame itself loses that frame and its inner
// one, a fault in the collection loses "next" too, and a document that merely refuses the document
// interface loses nothing, so the numbers run from 0 to 3.
INSTANTIATE_TEST_SUITE_P(
    Walk, FrameSkipped,
    testing::Values(FrameCase{"NotAWindow", [](auto& f, auto&) { f.bIsWindow = false; },
                              kSpoiledSkipped},
                    FrameCase{"RefusesDocument", [](auto& f, auto&) { f.bRefusesDocument = true; },
                              kSpoiledSkipped},
                    FrameCase{"DocumentNull",
                              [](auto& f, auto&) {
                                  f.faults.Set(Operation::get_document, Fault::NullResult());
                              },
                              kSpoiledSkipped},
                    FrameCase{"WindowQueryFails",
                              [](auto& f, auto&) {
                                  f.faults.SetQuery(IID_IHTMLWindow2, Fault::Fail(E_NOINTERFACE));
                              },
                              kSpoiledSkipped},
                    FrameCase{"DocumentDoesNotAnswerDocumentInterface",
                              [](auto& f, auto&) {
                                  // The frame's document object is reached but visited all the
                                  // same: the walk asks it for nothing but its operations.
                                  f.pDocument->faults.SetQuery(IID_IHTMLDocument2,
                                                               Fault::Fail(E_NOINTERFACE));
                              },
                              Docs{{OLESTR("top"), 0},
                                   {OLESTR("spoiled"), 1},
                                   {OLESTR("spoiled.inner"), 2},
                                   {OLESTR("next"), 3}}},
                    FrameCase{"FramesLengthFails",
                              [](auto&, auto& frames) {
                                  // Without a length the walk has no range to go through, so the
                                  // intact frame "next" is lost along with the spoiled one.
                                  frames.faults.Set(Operation::FramesLength, Fault::Fail());
                              },
                              kNoFrames},
                    FrameCase{"FramesItemNull",
                              [](auto&, auto& frames) {
                                  // The fault belongs to the collection's item operation and not
                                  // to one index, so neither of the two frames can be fetched.
                                  frames.faults.Set(Operation::FramesItem, Fault::NullResult());
                              },
                              kNoFrames}),
    [](const auto& paramInfo) { return paramInfo.param.pszName; });

TEST(Walk, FramesCollectionNotObtainedWalksNoFrame) {
    // The page and engine are built anew for each kind of fault, so nothing from the first turn
    // can affect the second.
    for (const Fault fault : {Fault::Fail(), Fault::NullResult()}) {
        NavmarkBrowser::Page page;
        Mark(page.Top(), OLESTR("top"));
        Mark(page.Top().AddFrame(), OLESTR("frame"));
        page.Top().faults.Set(Operation::get_frames, fault);
        TestableEngine engine;
        Scan(engine, page);
        EXPECT_EQ(DocumentsOf(engine), kNoFrames);
    }
}

TEST(Walk, CollectionNotObtainedSkipsOnlyItsCollector) {
    // Four collections with two kinds of fault give eight runs, each with one collection spoiled
    // and the other three intact.
    for (const Operation op : {Operation::get_links, Operation::get_forms, Operation::get_embeds,
                               Operation::get_applets}) {
        for (const Fault fault : {Fault::Fail(), Fault::NullResult()}) {
            NavmarkBrowser::Page page;
            page.Top().AddLink(OLESTR("link"), OLESTR("http://x/"));
            // This submit input is what yields the Button item, so failing the forms collection
            // must remove the Button and leave the other kinds.
            page.Top().AddForm().AddInput(OLESTR("submit"), OLESTR("go"));
            page.Top().AddEmbed(OLESTR("movie"));
            page.Top().AddApplet(OLESTR("clock"));
            page.Top().faults.Set(op, fault);
            TestableEngine engine;
            Scan(engine, page);
            std::vector<LinkKindEnum> vecKinds;
            for (const Item& item : Items(engine)) {
                vecKinds.push_back(item.kind);
            }
            // Built in the order in which the collectors deliver: links, forms, embeds, applets.
            // If the forms fail, for example, Link, Embed and Applet are expected, in that order.
            std::vector<LinkKindEnum> vecExpected;
            if (op != Operation::get_links)
                vecExpected.push_back(LinkKindEnum::Link);
            if (op != Operation::get_forms)
                vecExpected.push_back(LinkKindEnum::Button);
            if (op != Operation::get_embeds)
                vecExpected.push_back(LinkKindEnum::Embed);
            if (op != Operation::get_applets)
                vecExpected.push_back(LinkKindEnum::Applet);
            // All eight runs share this assertion, so the message names the operation that was
            // spoiled.
            EXPECT_EQ(vecKinds, vecExpected) << NavmarkBrowser::OperationName(op);
        }
    }
}

} // namespace
} // namespace EngineTest
