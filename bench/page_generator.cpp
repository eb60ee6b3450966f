#include "bench/page_generator.h"

#include <array>
#include <string>

namespace NavmarkBench {

namespace {

using NavmarkBrowser::DocumentNode;
using NavmarkBrowser::ElementNode;

WideString Wide(const std::string& str) {
    return WideString(str.begin(), str.end());
}

WideString Numbered(const char* pszText, std::int64_t n) {
    return Wide(pszText + std::to_string(n));
}

// Builds blocks into documents and counts the records and progress steps a scan will make.
class Builder {
public:
    explicit Builder(GeneratedPage& page) : m_page(page) {}

    // One block: 60 link entries, two forms, two embeds and an applet.
    static constexpr std::int64_t kItemsPerBlock = 71;

    void Block(DocumentNode& doc) {
        Links(doc);
        LoginForm(doc);
        OrderForm(doc);
        doc.AddEmbed(Numbered("movie_", m_nSerial));
        doc.AddEmbed(std::nullopt);
        doc.AddApplet(Numbered("ClockApplet", m_nSerial));
        Count(3, 3);
        ++m_nSerial;
    }

    // A link with a visible text: one record, one step.
    void FillerLink(DocumentNode& doc) {
        doc.AddLink(Numbered("More news, page ", m_nSerial++), std::nullopt);
        Count(1, 1);
    }

private:
    void Count(std::int64_t nItems, std::int64_t nSteps) {
        m_page.nItems += nItems;
        m_page.nSteps += nSteps;
    }

    void Links(DocumentNode& doc) {
        for (int i = 0; i < 48; ++i) {
            const std::int64_t n = m_nSerial * 100 + i;
            switch (i % 4) {
            case 0:
                doc.AddLink(Numbered("Headline story number ", n),
                            Numbered("http://news.test/", n));
                break;
            case 1:
                doc.AddLink(Numbered("\r\n    Section ", n), Numbered("http://news.test/s/", n));
                break;
            case 2:
                doc.AddLink(u"Home", u"http://news.test/");
                break;
            default:
                doc.AddLink(Numbered("Read the full article about topic ", n), std::nullopt);
                break;
            }
        }
        for (int i = 0; i < 6; ++i) {
            // No visible text: recorded by its address.
            doc.AddLink(std::nullopt, Numbered("http://images.test/gallery/picture_", i));
        }
        for (int i = 0; i < 3; ++i) {
            doc.AddLink(u"", Numbered("http://news.test/empty/", i));
        }
        for (int i = 0; i < 3; ++i) {
            // Image-map areas without text that answer no anchor interface: no record.
            doc.AddLinkEntry(u"AREA", std::nullopt);
        }
        Count(57, 60);
    }

    // Eight entries, three records: a filled and an empty text box and a submit button.
    void LoginForm(DocumentNode& doc) {
        ElementNode& form = doc.AddForm();
        form.AddElement(u"LABEL");
        form.AddInput(u"text", Numbered("user", m_nSerial));
        form.AddElement(u"LABEL");
        form.AddInput(u"password", u"secret");
        m_page.vecEmptyTextBoxes.push_back(&form.AddInput(u"text"));
        form.AddInput(u"submit", u"Sign in");
        form.AddInput(u"hidden", u"token");
        form.AddElement(u"DIV");
        Count(3, 8 + 1);
    }

    // Nineteen entries, eight records: check boxes, a radio group, a drop-down list with its
    // options, an image button, reset and push buttons and an empty text box.
    void OrderForm(DocumentNode& doc) {
        static const std::array<const char16_t*, 6> kOptions = {
            u"Standard delivery", u"Express delivery", u"Collect in store",
            u"Next-day delivery", u"Weekend delivery", u"Locker pick-up"};
        ElementNode& form = doc.AddForm();
        form.AddElement(u"FIELDSET");
        form.AddElement(u"LEGEND");
        form.AddInput(u"checkbox", u"newsletter");
        form.AddInput(u"checkbox", u"terms_accepted");
        form.AddInput(u"radio", u"small");
        form.AddInput(u"radio", u"medium");
        form.AddInput(u"radio", u"large");
        ElementNode& select = form.AddSelect();
        for (std::size_t i = 0; i < kOptions.size(); ++i) {
            select.AddOption(kOptions[i], i == 1);
            // The form's all-collection holds the options too.
            form.AddElement(u"OPTION");
        }
        form.AddInput(u"image", std::nullopt, u"Order now");
        form.AddInput(u"reset", u"Clear");
        form.AddInput(u"button", u"Preview order");
        m_page.vecEmptyTextBoxes.push_back(&form.AddInput(u"text"));
        form.AddElement(u"SPAN");
        Count(8, 19 + 1);
    }

    GeneratedPage& m_page;
    std::int64_t m_nSerial = 0;
};

} // namespace

void GeneratedPage::Restore() {
    for (ElementNode* pTextBox : vecEmptyTextBoxes) {
        pTextBox->optValue.reset();
    }
    page.ClearRecords();
}

GeneratedPage GeneratePage(std::int64_t nItems) {
    GeneratedPage result;
    // The top document is a frameset: no records of its own. Its frames: a page with an
    // inline frame, a frame of another domain that refuses its document, and a page with two
    // levels of inline frames.
    DocumentNode& top = result.page.Top();
    top.SetBodyTagName(u"FRAMESET");
    DocumentNode& pageA = top.AddFrame();
    DocumentNode& pageA1 = pageA.AddFrame();
    top.AddRefusedFrame();
    DocumentNode& pageB = top.AddFrame();
    DocumentNode& pageB1 = pageB.AddFrame();
    DocumentNode& pageB11 = pageB1.AddFrame();
    const std::array<DocumentNode*, 5> arrayDocuments = {&pageA, &pageA1, &pageB, &pageB1,
                                                         &pageB11};

    Builder builder(result);
    std::size_t nNext = 0;
    while (result.nItems + Builder::kItemsPerBlock <= nItems) {
        builder.Block(*arrayDocuments[nNext++ % arrayDocuments.size()]);
    }
    while (result.nItems < nItems) {
        builder.FillerLink(*arrayDocuments[nNext++ % arrayDocuments.size()]);
    }
    return result;
}

} // namespace NavmarkBench
