// A shell session in a live Chromium, for the suites that drive one command at a time; skipped
// when no browser is installed.
#pragma once

#include "chromium_test_support.h"
#include "programs/shell/chromium_backend.h"
#include "programs/shell/session.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>

namespace NavmarkShellTest {

// Drives a shell session one command at a time. Run and Act build a Command and return the
// session's Answer, while ItemAt and Address read the session's current scan, so a test opens a
// page before it reads either. A refused command does not fail the test by itself: the error comes
// back in optError, which a test can inspect or hand to ASSERT_DONE to stop there.
class LiveShellTest : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp and the test body is not run, so the null pointers left
        // here are never used by a test.
        if (const auto optMissing = NavmarkChromiumTest::MissingBrowser()) {
            GTEST_SKIP() << *optMissing;
        }
        m_pBackend = std::make_unique<NavmarkShell::ChromiumBackend>(
            NavmarkChromiumTest::TestOptions(), std::filesystem::path());
        m_pSession =
            std::make_unique<NavmarkShell::Session>(*m_pBackend, NavmarkCli::ProgressObserver());
    }

    NavmarkShell::Answer Run(NavmarkShell::CommandKind kind, std::string strArgument = {}) {
        NavmarkShell::Command command;
        command.kind = kind;
        command.strArgument = std::move(strArgument);
        return m_pSession->Execute(command);
    }
    // nItem is the zero-based number in the list now shown, so Act(ActionKind::Select, 2, "Music")
    // acts on the third item.
    NavmarkShell::Answer Act(NavmarkShell::ActionKind action, int nItem, std::string strText = {},
                             std::optional<int> optOption = {}) {
        NavmarkShell::Command command;
        command.kind = NavmarkShell::CommandKind::Act;
        command.nItem = nItem;
        command.action = {action, std::move(strText), optOption};
        return m_pSession->Execute(command);
    }
    // at() throws on a number past the list, and on a negative one, which the cast makes huge.
    const NavmarkCli::ScannedItem& ItemAt(int nItem) const {
        return m_pSession->Current()->result.report.vecItems.at(static_cast<std::size_t>(nItem));
    }
    std::string Address(int nDocument) const {
        return m_pSession->Current()
            ->result.vecDocuments.at(static_cast<std::size_t>(nDocument))
            .strAddress;
    }

    // The session refers to this backend, so it is declared first and destroyed last; a test that
    // replaces it resets the session beforehand.
    std::unique_ptr<NavmarkShell::ChromiumBackend> m_pBackend;
    std::unique_ptr<NavmarkShell::Session> m_pSession;
};

} // namespace NavmarkShellTest

// Asserts that the command was done, naming the error it gave otherwise.
#define ASSERT_DONE(answer)                                                                        \
    do {                                                                                           \
        const NavmarkShell::Answer done = (answer);                                                \
        ASSERT_FALSE(done.optError)                                                                \
            << done.optError->strCode << ": " << done.optError->strMessage;                        \
    } while (false)
