/*
 * Hand-built pages are paired here with the settings they are scanned under. A builder fills the
 * document that a new Page already has, reached through page.Top(). ReferencePages keeps one table
 * of builder pointers, and BuildPage runs an entry's builder on a new Page and returns it by
 * value. The order of the Add calls matters, because positions in the collections become the item
 * positions a scan reports.
 */
#include "tests/reliability/reference_pages.h"

#include <memory>

namespace NavmarkReliability {

using NavmarkBrowser::DocumentNode;
using NavmarkBrowser::ElementKind;
using NavmarkBrowser::ElementNode;
using NavmarkBrowser::Page;

namespace {

// Every kind of links entry, every field kind, embeds and applets, and entries that lack the
// interface their collection's collector asks for.
void BuildEveryKind(Page& page) {
    DocumentNode& top = page.Top();
    top.strAddress = "top";

    // The leading spaces and line break are stripped, so this reads as "Home". Entries without
    // text fall back to their href, and the AREA without text yields nothing because it is no
    // anchor.
    top.AddLink(OLESTR("  \r\nHome"), OLESTR("http://example.test/"));
    top.AddLink(std::nullopt, OLESTR("http://example.test/ref?q=1"));
    top.AddLink(std::nullopt, std::nullopt);
    top.AddLinkEntry(OLESTR("AREA"), OLESTR("Area text"));
    top.AddLinkEntry(OLESTR("AREA"), std::nullopt);
    // Empty text still counts as text: the item is a link with an empty string and its href is not
    // read.
    top.AddLink(OLESTR(""), OLESTR("http://example.test/empty"));

    ElementNode& fields = top.AddForm();
    fields.AddInput(OLESTR("text"), OLESTR("filled"));
    fields.AddInput(OLESTR("text"));
    fields.AddInput(OLESTR("text"), OLESTR(""));
    fields.AddInput(OLESTR("button"), OLESTR("Go"));
    fields.AddInput(OLESTR("reset"), OLESTR("Reset"));
    fields.AddInput(OLESTR("submit"));
    fields.AddInput(OLESTR("checkbox"), OLESTR("agree"));
    fields.AddElement(OLESTR("LABEL"));
    fields.AddInput(OLESTR("radio"), OLESTR("red"));
    fields.AddInput(OLESTR("radio"), OLESTR("blue"));
    fields.AddInput(OLESTR("image"), std::nullopt, OLESTR("Map"));
    fields.AddInput(OLESTR("image"));
    fields.AddInput(OLESTR("file"), OLESTR("upload"));
    // Type names are compared case-sensitively, so "TEXT" is not handled as a text box.
    fields.AddInput(OLESTR("TEXT"));
    ElementNode& select = fields.AddSelect();
    select.AddOption(OLESTR("one"), false);
    select.AddOption(OLESTR("two"), true);
    // With two options selected the later one wins, so this list reports "three".
    select.AddOption(OLESTR("three"), true);
    fields.AddSelect().AddOption(OLESTR("none"), false);

    ElementNode& radios = top.AddForm();
    radios.AddInput(OLESTR("radio"));
    // The radio before this one has no value and adds no item, so "second" is the one reported for
    // this form.
    radios.AddInput(OLESTR("radio"), OLESTR("second"));
    radios.AddInput(OLESTR("text"));
    top.AddForm();

    top.AddEmbed(OLESTR("movie"));
    top.AddEmbed(std::nullopt);
    // Pushed directly to put a non-embed in the collection: it adds no item but still takes a
    // position and a progress step.
    top.embeds.vecItems.push_back(
        std::make_shared<ElementNode>(ElementKind::Generic, OLESTR("DIV")));
    top.AddApplet(OLESTR("clock"));
    top.AddApplet(std::nullopt);
}

// A frameset whose frames are readable, refused, no window, nested, bodiless or have a body
// tag other than "BODY".
void BuildFrames(Page& page) {
    DocumentNode& top = page.Top();
    top.strAddress = "frameset";
    top.SetBodyTagName(OLESTR("FRAMESET"));
    top.AddLink(OLESTR("not collected"), OLESTR("http://example.test/frameset"));

    DocumentNode& first = top.AddFrame();
    first.strAddress = "frame 1";
    first.AddLink(OLESTR("one"), OLESTR("http://example.test/1"));
    first.AddForm().AddInput(OLESTR("text"));
    first.AddEmbed(OLESTR("player"));

    top.AddRefusedFrame().pDocument->strAddress = "refused";
    top.AddFrameNode(std::make_shared<DocumentNode>()).bIsWindow = false;

    DocumentNode& second = top.AddFrame();
    second.strAddress = "frame 2";
    second.AddApplet(OLESTR("ticker"));
    DocumentNode& inner = second.AddFrame();
    inner.strAddress = "frame 2.1";
    inner.AddLink(std::nullopt, OLESTR("http://example.test/2.1"));
    ElementNode& select = inner.AddForm().AddSelect();
    select.AddOption(OLESTR("first"), true);
    second.AddRefusedFrame().pDocument->strAddress = "refused 2";
    DocumentNode& bodiless = second.AddFrame();
    bodiless.strAddress = "frame 2.3";
    // Without a body nothing is collected from this document, yet its frames are still entered.
    bodiless.pBody.reset();
    DocumentNode& deepest = bodiless.AddFrame();
    deepest.strAddress = "frame 2.3.1";
    deepest.AddLink(OLESTR("deep"), OLESTR("http://example.test/deep"));

    DocumentNode& lower = top.AddFrame();
    lower.strAddress = "frame 3";
    // The lower-case tag does not match "BODY", so the link below is skipped.
    lower.SetBodyTagName(OLESTR("body"));
    lower.AddLink(OLESTR("skipped"), OLESTR("http://example.test/3"));
}

} // namespace

const std::vector<ReferencePage>& ReferencePages() {
    static const std::vector<ReferencePage> vecPages = {
        {"every kind", BuildEveryKind, 30, true},
        {"every kind without browser", BuildEveryKind, 30, false},
        {"frames", BuildFrames, 8, true},
    };
    return vecPages;
}

Page BuildPage(const ReferencePage& reference) {
    Page page;
    reference.pfnBuild(page);
    return page;
}

} // namespace NavmarkReliability
