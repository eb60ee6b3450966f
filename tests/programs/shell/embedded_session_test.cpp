// The session in the embedded loader: links followed from file to file of the root folder,
// from a frame too, and back; typed text and chosen options kept in the in-memory page; what
// needs a live page or leaves the root refused.
#include "acceptance_site.h"
#include "chromium_test_support.h"
#include "programs/common/item_state_output.h"
#include "programs/shell/embedded_backend.h"
#include "programs/shell/session.h"

#include <fstream>
#include <gtest/gtest.h>

namespace {

using NavmarkShell::ActionKind;
using NavmarkShell::Answer;
using NavmarkShell::Command;
using NavmarkShell::CommandKind;

class EmbeddedSession : public testing::Test {
protected:
    void SetUp() override {
        Write("site/index.html", R"(<frameset cols="*,*"><frame src="menu.html">)"
                                 R"(<frame src="form.html"></frameset>)");
        Write("site/menu.html",
              R"(<a href="pages/b.html#part">To B</a> <a href="../outside.html">Out</a>)"
              R"( <a href="http://example.test/">Web</a> <a href="#top">Top</a>)");
        Write("site/form.html", R"(<form action="search.cgi"><input type="text" name="q">)"
                                R"(<select name="s"><option>One</option><option>Two</option>)"
                                R"(</select><input type="checkbox" name="c">)"
                                R"(<input type="submit" value="Go"></form>)");
        Write("site/pages/b.html", R"(<a href="../menu.html">Menu</a>)");
        Write("outside.html", R"(<a href="site/index.html">Secret</a>)");
    }

    void Write(const std::string& strPath, const std::string& strText) {
        const auto path = m_scratch.Path() / strPath;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << strText;
    }

    Answer Run(CommandKind kind, std::string strArgument = {}) {
        Command command;
        command.kind = kind;
        command.strArgument = std::move(strArgument);
        return m_session.Execute(command);
    }
    Answer Act(ActionKind action, int nItem, std::string strText = {},
               std::optional<int> optOption = {}) {
        Command command;
        command.kind = CommandKind::Act;
        command.nItem = nItem;
        command.action = {action, std::move(strText), optOption};
        return m_session.Execute(command);
    }
    std::string TextOf(int nItem) const {
        return m_session.Current()
            ->result.report.vecItems.at(static_cast<std::size_t>(nItem))
            .strText;
    }
    std::string Page() const { return m_session.Current()->result.vecDocuments.at(0).strAddress; }

    NavmarkChromiumTest::ScratchFolder m_scratch;
    NavmarkShell::EmbeddedBackend m_backend{{}, {}, {}};
    NavmarkShell::Session m_session{m_backend, {}};
};

TEST_F(EmbeddedSession, FollowsLinksFromFileToFileAndBack) {
    ASSERT_FALSE(Run(CommandKind::Open, (m_scratch.Path() / "site/index.html").string()).optError);
    // Items: 0 To B, 1 Out, 2 Web, 3 Top (menu, document 1), then form.html's fields.
    ASSERT_EQ(TextOf(0), "To B");
    const Answer followed = Act(ActionKind::Follow, 0);
    ASSERT_FALSE(followed.optError) << followed.optError->strMessage;
    EXPECT_TRUE(followed.bWholeList);
    EXPECT_TRUE(Page().ends_with("/site/pages/b.html")) << Page();
    EXPECT_EQ(TextOf(0), "Menu");
    // A link of that page, to a file one folder up, is still inside the root.
    ASSERT_FALSE(Act(ActionKind::Follow, 0).optError);
    EXPECT_TRUE(Page().ends_with("/site/menu.html")) << Page();
    ASSERT_FALSE(Run(CommandKind::Back).optError);
    EXPECT_TRUE(Page().ends_with("/site/pages/b.html")) << Page();
    ASSERT_FALSE(Run(CommandKind::Back).optError);
    EXPECT_TRUE(Page().ends_with("/site/index.html")) << Page();
    EXPECT_EQ(Run(CommandKind::Back).optError->strCode, "no_history");
    // Forward again, as a browser's history goes; the list is that of the page shown.
    ASSERT_FALSE(Run(CommandKind::Forward).optError);
    EXPECT_TRUE(Page().ends_with("/site/pages/b.html")) << Page();
    EXPECT_EQ(TextOf(0), "Menu");
    const Answer history = Run(CommandKind::History);
    ASSERT_TRUE(history.optHistory);
    ASSERT_EQ(history.optHistory->size(), 3u);
    EXPECT_TRUE((*history.optHistory)[1].bCurrent);
    EXPECT_TRUE((*history.optHistory)[2].strAddress.ends_with("/site/menu.html"));
    // Going on from an earlier entry drops the entries after it.
    ASSERT_FALSE(Run(CommandKind::Back).optError);
    ASSERT_FALSE(Act(ActionKind::Follow, 0).optError);
    EXPECT_EQ(Run(CommandKind::Forward).optError->strCode, "no_history");
    EXPECT_EQ(Run(CommandKind::History).optHistory->size(), 2u);
}

TEST_F(EmbeddedSession, RefusesAPageOutsideTheRootAndAMissingFile) {
    ASSERT_FALSE(Run(CommandKind::Open, (m_scratch.Path() / "site/index.html").string()).optError);
    for (const std::string& strPage :
         {std::string("/etc/hostname"), (m_scratch.Path() / "outside.html").string(),
          "file://" + (m_scratch.Path() / "outside.html").string()}) {
        const Answer answer = Run(CommandKind::Open, strPage);
        ASSERT_TRUE(answer.optError) << strPage;
        EXPECT_EQ(answer.optError->strCode, "outside_root") << answer.optError->strMessage;
        EXPECT_TRUE(Page().ends_with("/site/index.html"));
    }
    const Answer missing = Run(CommandKind::Open, (m_scratch.Path() / "site/gone.html").string());
    ASSERT_TRUE(missing.optError);
    EXPECT_EQ(missing.optError->strCode, "load_failed");
}

TEST_F(EmbeddedSession, RefusesWhatLeavesTheRootOrNeedsALivePage) {
    ASSERT_FALSE(Run(CommandKind::Open, (m_scratch.Path() / "site/index.html").string()).optError);
    struct Refusal {
        ActionKind action;
        int nItem;
        const char* pszCode;
    };
    // 1 leaves the root, 2 is a web address, 7 is the submit button.
    for (const Refusal& refusal : {Refusal{ActionKind::Follow, 1, "outside_root"},
                                   Refusal{ActionKind::Follow, 2, "needs_live_page"},
                                   Refusal{ActionKind::Press, 7, "needs_live_page"}}) {
        const Answer answer = Act(refusal.action, refusal.nItem);
        ASSERT_TRUE(answer.optError) << refusal.nItem;
        EXPECT_EQ(answer.optError->strCode, refusal.pszCode) << answer.optError->strMessage;
        EXPECT_TRUE(Page().ends_with("/site/index.html"));
    }
    // A link into its own document loads nothing.
    const Answer top = Act(ActionKind::Follow, 3);
    ASSERT_FALSE(top.optError);
    EXPECT_TRUE(top.vecChanges.empty());
}

TEST_F(EmbeddedSession, KeepsTypedTextAndChosenOptionsInThePage) {
    ASSERT_FALSE(Run(CommandKind::Open, (m_scratch.Path() / "site/index.html").string()).optError);
    // form.html: 4 the text box (labelled str_a), 5 the list, 6 the check box, 7 the button.
    ASSERT_EQ(TextOf(4), "str_a");
    ASSERT_EQ(TextOf(5), "One");
    const Answer typed = Act(ActionKind::Type, 4, "Jane <b>Austen</b>");
    ASSERT_FALSE(typed.optError) << typed.optError->strMessage;
    EXPECT_EQ(TextOf(4), "Jane <b>Austen</b>");
    ASSERT_EQ(typed.vecChanges.size(), 1u);
    EXPECT_EQ(typed.vecChanges[0].strWas, "str_a");

    ASSERT_FALSE(Act(ActionKind::Select, 5, "Two").optError);
    EXPECT_EQ(TextOf(5), "Two");
    ASSERT_FALSE(Act(ActionKind::Select, 5, "0", 0).optError);
    EXPECT_EQ(TextOf(5), "One");
    EXPECT_EQ(Act(ActionKind::Select, 5, "Three").optError->strCode, "no_option");
    EXPECT_EQ(Act(ActionKind::Select, 5, "2", 2).optError->strCode, "no_option");
    EXPECT_FALSE(Act(ActionKind::Check, 6).optError);

    // Reading the page again forgets what was typed, as a browser's reload does.
    ASSERT_FALSE(Run(CommandKind::Reload).optError);
    EXPECT_EQ(TextOf(4), "str_a");
}

// Today's forms with every control an item: the states shown and changed by the actions.
TEST_F(EmbeddedSession, ShowsAndChangesTheStatesOfTodaysForms) {
    Write("site/today.html", NavmarkShellTest::kTodaysForms);
    m_backend.SetItemSet(NavmarkItems::ItemSet::All);
    ASSERT_FALSE(Run(CommandKind::Open, (m_scratch.Path() / "site/today.html").string()).optError);
    NavmarkShellTest::ExpectTodaysFormsItems(m_session.Current()->result.report.vecItems);
    const auto state = [this](int nItem) {
        return m_session.Current()
            ->result.report.vecItems.at(static_cast<std::size_t>(nItem))
            .state;
    };

    // A password's value is shown as bullets, in the list and its state.
    ASSERT_FALSE(Act(ActionKind::Type, 2, "pässwörd").optError);
    EXPECT_EQ(TextOf(2), "\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022");
    EXPECT_EQ(NavmarkCli::StateSummary(state(2)),
              "password, value \"\u2022\u2022\u2022\u2022\u2022\u2022\u2022\u2022\", required");
    // Typing into one box leaves the other boxes' labels as they were.
    EXPECT_EQ(TextOf(4), "str_c");

    // A radio button chosen unchecks the others of its group; a check box checked twice says so.
    const Answer chosen = Act(ActionKind::Choose, 5);
    ASSERT_FALSE(chosen.optError) << chosen.optError->strMessage;
    ASSERT_EQ(chosen.vecChanges.size(), 2u);
    EXPECT_EQ(state(5).optChecked, true);
    EXPECT_EQ(state(6).optChecked, false);
    ASSERT_FALSE(Act(ActionKind::Check, 8).optError);
    EXPECT_EQ(state(8).optChecked, true);
    const Answer again = Act(ActionKind::Check, 8);
    ASSERT_FALSE(again.optError);
    EXPECT_EQ(again.strMessage, "item 8 is already checked");
    EXPECT_TRUE(again.vecChanges.empty());
    ASSERT_FALSE(Act(ActionKind::Uncheck, 8).optError);
    EXPECT_EQ(state(8).optChecked, false);

    // A list of several choices takes an option in, and out again.
    ASSERT_FALSE(Act(ActionKind::Select, 9, "Books").optError);
    EXPECT_EQ(state(9).optChosen, (std::vector<std::string>{"Books", "Films"}));
    EXPECT_EQ(TextOf(9), "Books, Films");
    ASSERT_FALSE(Act(ActionKind::Select, 9, "Films").optError);
    EXPECT_EQ(state(9).optChosen, (std::vector<std::string>{"Books"}));

    // Kinds the actions do not fit are refused as before.
    EXPECT_EQ(Act(ActionKind::Check, 5).optError->strCode, "wrong_kind");
}

TEST_F(EmbeddedSession, AFileInputCannotBeTypedInto) {
    Write("site/upload.html",
          R"(<form><input type="file" name="photo"><input type="hidden" name="k" value="v">)"
          R"(<input type="text" name="t"></form>)");
    m_backend.SetItemSet(NavmarkItems::ItemSet::All);
    ASSERT_FALSE(Run(CommandKind::Open, (m_scratch.Path() / "site/upload.html").string()).optError);
    // The hidden input is no item.
    ASSERT_EQ(m_session.Current()->result.report.vecItems.size(), 2u);
    EXPECT_EQ(TextOf(0), "file: photo");
    const Answer typed = Act(ActionKind::Type, 0, "/etc/passwd");
    ASSERT_TRUE(typed.optError);
    EXPECT_EQ(typed.optError->strCode, "wrong_kind");
    EXPECT_NE(typed.optError->strMessage.find("file input"), std::string::npos);
    EXPECT_EQ(m_session.Current()->result.report.vecItems.at(1).nSubIndex, 2);
}

} // namespace
