/*
 * Turns facade events and link descriptors into plain values that tests can compare and print, and
 * supplies one sample page with its expected results. Subscribers append to a log owned by the
 * test, so events of several subscribers keep their common order there. The page builder and the
 * two expected lists describe the same items in the same order and have to change together.
 */
#include "facade_test_support.h"

namespace FacadeTest {

void PrintTo(const Received& received, std::ostream* pOut) {
    *pOut << "{" << received.strSubscriber << ", sender " << received.pSender << ", "
          << received.nFirst << ", " << received.nSecond << "}";
}

void Subscriber::OnItemAdded(NavmarkManagedCpp& sender, AddItemEventArgs& args) {
    // Logged before the action runs, so the entry stands even if the action throws, and events
    // raised from within the action follow it. Item events have no second value and store 0.
    m_vecLog.push_back(Received{m_strName, &sender, args.ItemIndex(), 0});
    if (onItem) {
        onItem(sender, args);
    }
}

void Subscriber::OnProgressStep(NavmarkManagedCpp& sender, ProgressStepEventArgs& args) {
    m_vecLog.push_back(Received{m_strName, &sender, args.Value(), args.ValueMax()});
    if (onStep) {
        onStep(sender, args);
    }
}

void PrintTo(const Descriptor& descriptor, std::ostream* pOut) {
    *pOut << "{kind " << static_cast<int>(descriptor.kind) << ", doc " << descriptor.nDoc
          << ", main " << descriptor.nMain << ", sub " << descriptor.nSub << "}";
}

Descriptor Describe(const ManagedLinkInfo& info) {
    return Descriptor{info.LinkKind(), info.DocIndex(), info.MainIndex(), info.SubIndex()};
}

std::vector<Descriptor> Descriptors(const NavmarkManagedCpp& facade) {
    std::vector<Descriptor> vecDescriptors;
    // The first null descriptor ends the loop, so an empty list gives an empty vector.
    for (int i = 0; const auto pInfo = facade.GetLinkInfoEx(i); ++i) {
        vecDescriptors.push_back(Describe(*pInfo));
    }
    return vecDescriptors;
}

void BuildSamplePage(NavmarkBrowser::Page& page) {
    NavmarkBrowser::DocumentNode& top = page.Top();
    top.AddLink(OLESTR("Home"), OLESTR("http://example.test/"));
    top.AddLink(std::nullopt, OLESTR("http://example.test/news"));
    NavmarkBrowser::ElementNode& form = top.AddForm();
    form.AddInput(OLESTR("text"));
    form.AddInput(OLESTR("submit"), OLESTR("Search"));
    top.AddEmbed(OLESTR("movie"));
    top.AddFrame().AddLink(OLESTR("Inner"), OLESTR("http://example.test/inner"));
}

std::vector<Descriptor> SampleDescriptors() {
    // The second link is main 1 of document 0. Text box and button share main 0 and differ in sub,
    // 0 and 1. The frame's link starts again at main 0 in document 1.
    return {{LinkKind::Link, 0, 0, 0},   {LinkKind::Ref, 0, 1, 0},   {LinkKind::TextBox, 0, 0, 0},
            {LinkKind::Button, 0, 0, 1}, {LinkKind::Embed, 0, 0, 0}, {LinkKind::Link, 1, 0, 0}};
}

std::vector<WideString> SampleTexts() {
    // Entry i belongs to entry i of SampleDescriptors; the link added without text is expected to
    // show its address.
    return {OLESTR("Home"),         OLESTR("http://example.test/news"),
            OLESTR("str_a"),        OLESTR("Search"),
            OLESTR("Embed: movie"), OLESTR("Inner")};
}

int Scan(NavmarkManagedCpp& facade, const NavmarkBrowser::Page& page, int nMaxItems) {
    return facade.ScanIEDocument(page.Browser().Get(), page.Document().Get(), nMaxItems);
}

std::vector<Received> Of(const std::vector<Received>& vecLog, const std::string& strSubscriber) {
    std::vector<Received> vecOf;
    for (const Received& received : vecLog) {
        if (received.strSubscriber == strSubscriber) {
            vecOf.push_back(received);
        }
    }
    return vecOf;
}

} // namespace FacadeTest
