// The session over a scripted browser: a number is acted on only while the page still holds
// the item as shown; otherwise nothing is done and the new list is shown.
#include "programs/shell/answer_output.h"
#include "programs/shell/session.h"
#include "programs/shell/shell_command.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using NavmarkCli::ScannedItem;
using NavmarkIEHelper::LinkKind;
using NavmarkShell::Answer;
using NavmarkShell::Command;
using NavmarkShell::CommandKind;
using NavmarkShell::ItemChange;
using NavmarkShell::PageScan;

// Gives the scans it is told to give, one after another (the last one again once they run
// out), and records the actions asked of it.
class ScriptedBackend : public NavmarkShell::PageBackend {
public:
    // Needs at least one list before the first Scan, since the last valid index is taken as size()
    // - 1.
    std::vector<std::vector<ScannedItem>> vecScans;
    // Each address becomes one document of every scan taken from then on, so a test can move the
    // page elsewhere between two commands by replacing the list.
    std::vector<std::string> vecAddresses{"file:///site/index.html"};
    std::vector<ScannedItem> vecActedOn;
    std::optional<std::vector<ScannedItem>> vecMarked; // the items of the last picture
    std::size_t nNextScan = 0;
    bool bOpen = false;

    void Open(const std::string&) override { bOpen = true; }
    bool HasPage() const override { return bOpen; }
    PageScan Scan(const NavmarkCli::ProgressObserver&) override {
        PageScan scan;
        for (const std::string& strAddress : vecAddresses) {
            NavmarkCli::ScannedDocument document;
            document.nDocIndex = static_cast<int>(scan.result.vecDocuments.size());
            document.strAddress = strAddress;
            scan.result.vecDocuments.push_back(std::move(document));
        }
        // With two scans given, the third call has nNextScan 2 and min(2, 1) picks the second scan
        // again.
        scan.result.report.vecItems = vecScans[std::min(nNextScan, vecScans.size() - 1)];
        // The count runs on past the end, so a list pushed later is the one the next call returns
        // once the earlier ones are used up.
        ++nNextScan;
        return scan;
    }
    std::string Act(const ScannedItem& item, const NavmarkShell::Action&) override {
        vecActedOn.push_back(item);
        return "done";
    }
    NavmarkCli::MarksReport Marks(const std::vector<ScannedItem>& vecItems,
                                  const std::filesystem::path& pathPng) override {
        vecMarked = vecItems;
        NavmarkCli::MarksReport report;
        report.pathFile = pathPng;
        for (const ScannedItem& item : vecItems) {
            // One badge for each item, carrying its number, makes the badge count in an answer
            // equal the count of items asked for.
            report.vecBadges.push_back({item.nIndex, {}, {}});
        }
        return report;
    }
    void ClearLabels(const std::vector<NavmarkCli::WrittenLabel>&) override {}
    void Back() override {}
    void Forward() override {}
    void Reload() override {}
    std::vector<NavmarkShell::HistoryEntry> History() override { return {}; }
};

ScannedItem Item(int nIndex, LinkKind kind, int nMain, int nSub, std::string strText) {
    return ScannedItem{nIndex, kind, 0, nMain, nSub, std::move(strText), {}};
}

Command Open() {
    Command command;
    command.kind = CommandKind::Open;
    command.strArgument = "index.html";
    return command;
}

Command Type(int nItem, std::string strText) {
    Command command;
    command.kind = CommandKind::Act;
    command.nItem = nItem;
    command.action.kind = NavmarkShell::ActionKind::Type;
    command.action.strText = std::move(strText);
    return command;
}

// Each item's number equals its place in the list, so kPage[1] is the box that Type(1, ...) means.
// Both have main index 0 and differ in sub index, 0 and 1.
const std::vector<ScannedItem> kPage{Item(0, LinkKind::Link, 0, 0, "Home"),
                                     Item(1, LinkKind::TextBox, 0, 1, "str_a")};

TEST(Session, ActsOnTheItemAndShowsWhatChanged) {
    ScriptedBackend backend;
    auto vecTyped = kPage;
    vecTyped[1].strText = "Austen";
    // The first list is what Open shows, the second is what the check before the action finds, and
    // the third is read after typing. Putting vecTyped second would make the box look changed
    // before the action, as in the OtherText case below.
    backend.vecScans = {kPage, kPage, vecTyped};
    NavmarkShell::Session session(backend, {});
    ASSERT_FALSE(session.Execute(Open()).optError);
    const Answer answer = session.Execute(Type(1, "Austen"));
    ASSERT_FALSE(answer.optError) << answer.optError->strMessage;
    ASSERT_EQ(backend.vecActedOn.size(), 1u);
    EXPECT_EQ(backend.vecActedOn[0].nSubIndex, 1);
    ASSERT_EQ(answer.vecChanges.size(), 1u);
    EXPECT_EQ(answer.vecChanges[0].what, ItemChange::What::Changed);
    EXPECT_EQ(answer.vecChanges[0].item.strText, "Austen");
    EXPECT_EQ(answer.vecChanges[0].strWas, "str_a");
}

// A box whose value the browser does not keep gets the next free label at each scan: it is
// still the box shown.
TEST(Session, TakesARelabelledTextBoxForTheOneShown) {
    ScriptedBackend backend;
    auto vecRelabelled = kPage;
    // A different text alone does not make the number stale here, unlike "Typed" in the OtherText
    // case, which is refused for the same box.
    vecRelabelled[1].strText = "str_c";
    backend.vecScans = {kPage, vecRelabelled};
    NavmarkShell::Session session(backend, {});
    ASSERT_FALSE(session.Execute(Open()).optError);
    const Answer answer = session.Execute(Type(1, "Austen"));
    ASSERT_FALSE(answer.optError) << answer.optError->strMessage;
    EXPECT_EQ(backend.vecActedOn.size(), 1u);
}

Command Marks() {
    Command command;
    command.kind = CommandKind::Marks;
    command.strArgument = "marks.png";
    return command;
}

// The picture's numbers are those shown: drawn for the page as it stands when it still holds
// them, refused (nothing drawn) when it changed.
TEST(Session, DrawsMarksOnlyForTheNumbersShown) {
    ScriptedBackend backend;
    backend.vecScans = {kPage, kPage};
    NavmarkShell::Session session(backend, {});
    ASSERT_FALSE(session.Execute(Open()).optError);
    const Answer drawn = session.Execute(Marks());
    ASSERT_FALSE(drawn.optError) << drawn.optError->strMessage;
    ASSERT_TRUE(drawn.optMarks);
    EXPECT_EQ(drawn.optMarks->vecBadges.size(), kPage.size());
    ASSERT_TRUE(backend.vecMarked);
    EXPECT_EQ(backend.vecMarked->size(), kPage.size());

    // Cleared so that a value found afterwards can only come from the second Marks.
    backend.vecMarked.reset();
    // Two lists are used by now, so the pushed one is read next. It holds the box without the link
    // before it: one item where two were shown.
    backend.vecScans.push_back({kPage[1]});
    const Answer refused = session.Execute(Marks());
    ASSERT_TRUE(refused.optError);
    EXPECT_EQ(refused.optError->strCode, "stale");
    EXPECT_FALSE(backend.vecMarked) << "drew numbers the page no longer holds";
    EXPECT_TRUE(refused.bWholeList);
}

// Each page below changed between the list shown and the action: the number is refused.
struct StaleCase {
    const char* pszName;
    std::vector<ScannedItem> vecNow;
    std::vector<std::string> vecAddressesNow;
};

class StaleNumber : public testing::TestWithParam<StaleCase> {};

TEST_P(StaleNumber, IsRefusedAndTheNewListShown) {
    ScriptedBackend backend;
    backend.vecScans = {kPage, GetParam().vecNow};
    NavmarkShell::Session session(backend, {});
    ASSERT_FALSE(session.Execute(Open()).optError);
    // Replaced only after Open: the list shown then carries the old address, and the next scan the
    // new one. Set earlier, OtherDocument would see no difference at all.
    backend.vecAddresses = GetParam().vecAddressesNow;
    const Answer answer = session.Execute(Type(1, "Austen"));
    ASSERT_TRUE(answer.optError);
    EXPECT_EQ(answer.optError->strCode, "stale");
    EXPECT_TRUE(backend.vecActedOn.empty()) << "acted on a number the page no longer holds";
    ASSERT_TRUE(answer.optScan);
    EXPECT_TRUE(answer.bWholeList);
    EXPECT_EQ(answer.optScan->result.report.vecItems.size(), GetParam().vecNow.size());
    // The new numbers hold from now on.
    ASSERT_TRUE(session.Current());
    // The refused command still replaces the session's list, so the next number typed is read
    // against what the user now sees.
    EXPECT_EQ(session.Current()->result.report.vecItems.size(), GetParam().vecNow.size());
}

// Type(1, ...) is aimed at the box with indexes 0 and 1. In LinkInsertedBefore that box is still
// there but is number 2, and number 1 is now the Home link. OtherField keeps number, kind and text
// but has sub index 2 instead of 1. OtherText differs only in its text, and OtherDocument only in
// the address.
INSTANTIATE_TEST_SUITE_P(
    Pages, StaleNumber,
    testing::Values(StaleCase{"ItemGone", {kPage[0]}, {"file:///site/index.html"}},
                    StaleCase{"LinkInsertedBefore",
                              {Item(0, LinkKind::Link, 0, 0, "New"),
                               Item(1, LinkKind::Link, 1, 0, "Home"),
                               Item(2, LinkKind::TextBox, 0, 1, "str_a")},
                              {"file:///site/index.html"}},
                    StaleCase{"OtherField",
                              {kPage[0], Item(1, LinkKind::TextBox, 0, 2, "str_a")},
                              {"file:///site/index.html"}},
                    StaleCase{"OtherText",
                              {kPage[0], Item(1, LinkKind::TextBox, 0, 1, "Typed")},
                              {"file:///site/index.html"}},
                    StaleCase{"OtherDocument", kPage, {"file:///site/other.html"}}),
    [](const testing::TestParamInfo<StaleCase>& param) { return param.param.pszName; });

struct RefusedCase {
    const char* pszName;
    Command command;
    // False leaves the session without a page, the one way to reach "no_page" here.
    bool bOpenFirst;
    const char* pszCode;
};

class RefusedCommand : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCommand, IsAnErrorAndNothingIsDone) {
    ScriptedBackend backend;
    // The single list repeats at each scan, so a refusal comes from the command itself and not
    // from a changed page.
    backend.vecScans = {kPage};
    NavmarkShell::Session session(backend, {});
    if (GetParam().bOpenFirst) {
        ASSERT_FALSE(session.Execute(Open()).optError);
    }
    const Answer answer = session.Execute(GetParam().command);
    ASSERT_TRUE(answer.optError);
    EXPECT_EQ(answer.optError->strCode, GetParam().pszCode);
    EXPECT_TRUE(backend.vecActedOn.empty());
}

Command Follow(int nItem) {
    Command command = Type(nItem, "");
    command.action.kind = NavmarkShell::ActionKind::Follow;
    return command;
}

// kPage has numbers 0 and 1, so 2 is the first number out of range. Number 0 is a link and 1 a
// text box, which gives one mismatch in each direction.
INSTANTIATE_TEST_SUITE_P(
    Commands, RefusedCommand,
    testing::Values(RefusedCase{"NoPage", Type(1, "x"), false, "no_page"},
                    RefusedCase{"NoItem", Type(2, "x"), true, "no_item"},
                    RefusedCase{"TypeIntoALink", Type(0, "x"), true, "wrong_kind"},
                    RefusedCase{"FollowATextBox", Follow(1), true, "wrong_kind"}),
    [](const testing::TestParamInfo<RefusedCase>& param) { return param.param.pszName; });

TEST(Session, ListsKindsAndFindsTextInAnyCase) {
    ScriptedBackend backend;
    backend.vecScans = {kPage};
    NavmarkShell::Session session(backend, {});
    ASSERT_FALSE(session.Execute(Open()).optError);
    Command list;
    list.kind = CommandKind::List;
    list.vecKinds = {LinkKind::TextBox};
    const Answer listed = session.Execute(list);
    ASSERT_EQ(listed.vecItems.size(), 1u);
    // A filtered list keeps the page's numbers: the box is alone in the answer yet still number 1,
    // so it can be used in the next command.
    EXPECT_EQ(listed.vecItems[0].nIndex, 1);
    Command find;
    find.kind = CommandKind::Find;
    find.strArgument = "HOM";
    const Answer found = session.Execute(find);
    ASSERT_EQ(found.vecItems.size(), 1u);
    EXPECT_EQ(found.vecItems[0].strText, "Home");
}

// A list of numbers, kinds, or both; a long list cut to the screen says how to see the rest.
TEST(Session, ListsARangeOfNumbersAndKindsTogetherAndPagesALongList) {
    std::vector<ScannedItem> vecLong;
    for (int i = 0; i < 100; ++i) {
        vecLong.push_back(Item(i, i % 2 == 0 ? LinkKind::Link : LinkKind::TextBox, i, 0,
                               "item " + std::to_string(i)));
    }
    ScriptedBackend backend;
    backend.vecScans = {vecLong};
    NavmarkShell::Session session(backend, {});
    const Answer opened = session.Execute(Open());
    ASSERT_FALSE(opened.optError);
    // 30 rows: 26 items shown, then how to list the rest.
    const std::string strOpened = NavmarkShell::FormatAnswerText(opened, 30);
    // Numbers 0 to 25 are shown, so 100 - 26 = 74 remain and the hint starts at 26.
    EXPECT_NE(strOpened.find("item 25\n74 more: list 26-\n"), std::string::npos) << strOpened;
    EXPECT_EQ(strOpened.find("item 26"), std::string::npos);
    EXPECT_NE(strOpened.find("100 items in 1 document"), std::string::npos);
    // Without a screen (a pipe), every item.
    EXPECT_NE(NavmarkShell::FormatAnswerText(opened).find("item 99"), std::string::npos);

    // Goes through the real parser; the result is dereferenced unchecked, so each line given must
    // hold a command and not be blank.
    const auto list = [&](const char* pszLine) {
        return session.Execute(*NavmarkShell::ParseCommandLine(pszLine));
    };
    const Answer range = list("list 10-40");
    // Both ends count: 40 - 10 + 1 = 31.
    ASSERT_EQ(range.vecItems.size(), 31u);
    EXPECT_EQ(range.vecItems.front().nIndex, 10);
    EXPECT_EQ(range.vecItems.back().nIndex, 40);
    const Answer both = list("list 10-40 TextBox");
    // The odd numbers from 11 to 39: 15 boxes.
    ASSERT_EQ(both.vecItems.size(), 15u);
    EXPECT_EQ(both.vecItems.front().nIndex, 11);
    const std::string strBoth = NavmarkShell::FormatAnswerText(both, 14);
    // With 14 rows, 10 boxes fit, 11 to 29, which leaves the five from 31 to 39. The hint repeats
    // the upper bound and the kind, so following it continues the same list.
    EXPECT_NE(strBoth.find("5 more: list 31-40 TextBox\n"), std::string::npos) << strBoth;
    // An open end runs to the last number, 95 to 99, and an open start begins at 0, giving 0 to 2.
    EXPECT_EQ(list("list 95-").vecItems.size(), 5u);
    EXPECT_EQ(list("list -2").vecItems.size(), 3u);
    EXPECT_EQ(list("list 7").vecItems.size(), 1u);
    // A range past the end is an empty answer and not an error; the message tells how many items
    // there are.
    const Answer beyond = list("list 200-");
    EXPECT_TRUE(beyond.vecItems.empty());
    EXPECT_FALSE(beyond.optError);
    EXPECT_NE(beyond.strMessage.find("100 items"), std::string::npos);
    // The JSON answer holds every item chosen, whatever the screen.
    const auto json = nlohmann::json::parse(NavmarkShell::FormatAnswerJson(range));
    EXPECT_EQ(json.at("items").size(), 31u);
}

} // namespace
