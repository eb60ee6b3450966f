#include "facade_test_support.h"

namespace FacadeTest {

void PrintTo(const Received& received, std::ostream* pOut) {
    *pOut << "{" << received.strSubscriber << ", sender " << received.pSender << ", "
          << received.nFirst << ", " << received.nSecond << "}";
}

void Subscriber::OnItemAdded(NavmarkManagedCpp& sender, AddItemEventArgs& args) {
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
    for (int i = 0; const auto pInfo = facade.GetLinkInfoEx(i); ++i) {
        vecDescriptors.push_back(Describe(*pInfo));
    }
    return vecDescriptors;
}

void BuildSamplePage(NavmarkBrowser::Page& page) {
    NavmarkBrowser::DocumentNode& top = page.Top();
    top.AddLink(u"Home", u"http://example.test/");
    top.AddLink(std::nullopt, u"http://example.test/news");
    NavmarkBrowser::ElementNode& form = top.AddForm();
    form.AddInput(u"text");
    form.AddInput(u"submit", u"Search");
    top.AddEmbed(u"movie");
    top.AddFrame().AddLink(u"Inner", u"http://example.test/inner");
}

std::vector<Descriptor> SampleDescriptors() {
    return {{LinkKind::Link, 0, 0, 0},   {LinkKind::Ref, 0, 1, 0},   {LinkKind::TextBox, 0, 0, 0},
            {LinkKind::Button, 0, 0, 1}, {LinkKind::Embed, 0, 0, 0}, {LinkKind::Link, 1, 0, 0}};
}

std::vector<std::u16string> SampleTexts() {
    return {u"Home", u"http://example.test/news", u"str_a", u"Search", u"Embed: movie", u"Inner"};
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
