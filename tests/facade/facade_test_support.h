// Shared helpers of the facade suites: a subscriber that logs what it receives, sample pages
// and a readable descriptor type.
#pragma once

#include "browser/memory/page.h"
#include "facade/navmark_managed_cpp.h"
#include "facade_test_access.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace FacadeTest {

using NavmarkIEHelper::FacadeTestAccess;
using NavmarkIEHelper::LinkKind;
using NavmarkIEHelper::ManagedLinkInfo;
using NavmarkIEHelper::NavmarkManagedCpp;
using AddItemEventArgs = NavmarkManagedCpp::AddItemEventArgs;
using ProgressStepEventArgs = NavmarkManagedCpp::ProgressStepEventArgs;
using AddItemEventHandler = NavmarkManagedCpp::AddItemEventHandler;
using ProgressStepEventHandler = NavmarkManagedCpp::ProgressStepEventHandler;

// One event as a subscriber received it: which subscriber, from which facade, with which
// values (ItemIndex, or Value and ValueMax).
struct Received {
    std::string strSubscriber;
    const NavmarkManagedCpp* pSender;
    int nFirst;
    int nSecond;
    friend bool operator==(const Received&, const Received&) = default;
};
void PrintTo(const Received& received, std::ostream* pOut);

// Logs every event it receives into a log it may share with other subscribers, then runs its
// optional action. Its handlers are its member functions bound to it.
class Subscriber {
public:
    Subscriber(std::string strName, std::vector<Received>& vecLog)
        : m_strName(std::move(strName)), m_vecLog(vecLog) {}

    void OnItemAdded(NavmarkManagedCpp& sender, AddItemEventArgs& args);
    void OnProgressStep(NavmarkManagedCpp& sender, ProgressStepEventArgs& args);

    AddItemEventHandler ItemHandler() { return {this, &Subscriber::OnItemAdded}; }
    ProgressStepEventHandler StepHandler() { return {this, &Subscriber::OnProgressStep}; }

    std::function<void(NavmarkManagedCpp&, AddItemEventArgs&)> onItem;
    std::function<void(NavmarkManagedCpp&, ProgressStepEventArgs&)> onStep;

private:
    std::string m_strName;
    std::vector<Received>& m_vecLog;
};

// The values of a descriptor, comparable and printable.
struct Descriptor {
    LinkKind kind;
    int nDoc;
    int nMain;
    int nSub;
    friend bool operator==(const Descriptor&, const Descriptor&) = default;
};
void PrintTo(const Descriptor& descriptor, std::ostream* pOut);
Descriptor Describe(const ManagedLinkInfo& info);
// Every descriptor the facade's list yields through GetLinkInfoEx, in order.
std::vector<Descriptor> Descriptors(const NavmarkManagedCpp& facade);

// A page of two documents: the top one has two links, a form with a text box and a button,
// an embed and a frame whose document has one link. Six items, seven progress steps.
void BuildSamplePage(NavmarkBrowser::Page& page);
inline constexpr int nSampleItems = 6;
inline constexpr int nSampleSteps = 7;
// What a scan of the sample page yields, in order.
std::vector<Descriptor> SampleDescriptors();
std::vector<WideString> SampleTexts();

// Scans the page through the facade with the page's browser object.
int Scan(NavmarkManagedCpp& facade, const NavmarkBrowser::Page& page, int nMaxItems = 40);

// Only the events of one subscriber, or only the item indices / senders of a log.
std::vector<Received> Of(const std::vector<Received>& vecLog, const std::string& strSubscriber);

} // namespace FacadeTest
