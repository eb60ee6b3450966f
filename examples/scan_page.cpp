// Scans a small in-memory page and prints every item as the scan adds it, then the page's
// items once more from the finished list.
#include "browser/memory/page.h"
#include "facade/navmark_managed_cpp.h"

#include <iostream>
#include <string>

using NavmarkIEHelper::NavmarkManagedCpp;

namespace {

// The page's texts are ASCII; anything else prints as '?'.
std::string ToAscii(const std::u16string& wstr) {
    std::string str;
    for (const char16_t ch : wstr) {
        str.push_back(ch < 0x80 ? static_cast<char>(ch) : '?');
    }
    return str;
}

const char* KindName(NavmarkIEHelper::LinkKind kind) {
    using NavmarkIEHelper::LinkKind;
    switch (kind) {
    case LinkKind::Link:
        return "link";
    case LinkKind::Ref:
        return "address";
    case LinkKind::Applet:
        return "applet";
    case LinkKind::Form:
        return "form";
    case LinkKind::Button:
        return "button";
    case LinkKind::TextBox:
        return "text box";
    case LinkKind::CheckBox:
        return "check box";
    case LinkKind::RadioButton:
        return "radio button";
    case LinkKind::Image:
        return "image button";
    case LinkKind::ComboBox:
        return "drop-down list";
    case LinkKind::Embed:
        return "embedded object";
    }
    // Reached only by a value that matches none of the cases above.
    return "unknown";
}

// The handlers in main hold this object's address, so it must outlive both subscriptions.
class ItemPrinter {
public:
    void OnItemAdded(NavmarkManagedCpp& sender, NavmarkManagedCpp::AddItemEventArgs& args) {
        // Reads the text back from the sender while the scan is still running; when there is no
        // text to return, the line ends after the colon.
        const auto optText = sender.GetLinkString(args.ItemIndex());
        std::cout << "item " << args.ItemIndex() << ": " << ToAscii(optText.value_or(u"")) << '\n';
    }

    void OnProgressStep(NavmarkManagedCpp&, NavmarkManagedCpp::ProgressStepEventArgs& args) {
        // Each step overwrites the one before, so the field ends as the last value reported, or
        // stays 0 if no step arrives.
        m_nLastStep = args.Value();
    }

    int LastStep() const { return m_nLastStep; }

private:
    int m_nLastStep = 0;
};

} // namespace

int main() {
    NavmarkBrowser::Page page;
    page.Top().AddLink(u"Home", u"http://example.test/");
    page.Top().AddLink(std::nullopt, u"http://example.test/news");
    NavmarkBrowser::ElementNode& form = page.Top().AddForm();
    form.AddInput(u"text");
    form.AddInput(u"submit", u"Search");
    page.Top().AddEmbed(u"movie");

    NavmarkManagedCpp facade;
    ItemPrinter printer;
    // Named so that the removal below passes an equal handler: equality compares the function and
    // the target object.
    const NavmarkManagedCpp::AddItemEventHandler onItem(&printer, &ItemPrinter::OnItemAdded);
    const NavmarkManagedCpp::ProgressStepEventHandler onStep(&printer,
                                                             &ItemPrinter::OnProgressStep);
    facade.add_AddItemEvent(onItem);
    facade.add_ProgressStepEvent(onStep);
    facade.ScanIEDocument(page.Browser().Get(), page.Document().Get(), 10);
    facade.remove_ProgressStepEvent(onStep);
    facade.remove_AddItemEvent(onItem);

    std::cout << "progress steps: " << printer.LastStep() << '\n';
    // There is no count to go by: the loop ends at the first position for which the lookup returns
    // null.
    for (int i = 0; const auto pInfo = facade.GetLinkInfoEx(i); ++i) {
        std::cout << KindName(pInfo->LinkKind()) << " in document " << pInfo->DocIndex() << " at "
                  << pInfo->MainIndex() << '/' << pInfo->SubIndex() << '\n';
    }
    // Comes after the loop because disposal drops the engine that holds the list, and lookups
    // without an engine find nothing.
    facade.Dispose();
    return 0;
}
