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

    top.AddLink(u"  \r\nHome", u"http://example.test/");
    top.AddLink(std::nullopt, u"http://example.test/ref?q=1");
    top.AddLink(std::nullopt, std::nullopt);
    top.AddLinkEntry(u"AREA", u"Area text");
    top.AddLinkEntry(u"AREA", std::nullopt);
    top.AddLink(u"", u"http://example.test/empty");

    ElementNode& fields = top.AddForm();
    fields.AddInput(u"text", u"filled");
    fields.AddInput(u"text");
    fields.AddInput(u"text", u"");
    fields.AddInput(u"button", u"Go");
    fields.AddInput(u"reset", u"Reset");
    fields.AddInput(u"submit");
    fields.AddInput(u"checkbox", u"agree");
    fields.AddElement(u"LABEL");
    fields.AddInput(u"radio", u"red");
    fields.AddInput(u"radio", u"blue");
    fields.AddInput(u"image", std::nullopt, u"Map");
    fields.AddInput(u"image");
    fields.AddInput(u"file", u"upload");
    fields.AddInput(u"TEXT");
    ElementNode& select = fields.AddSelect();
    select.AddOption(u"one", false);
    select.AddOption(u"two", true);
    select.AddOption(u"three", true);
    fields.AddSelect().AddOption(u"none", false);

    ElementNode& radios = top.AddForm();
    radios.AddInput(u"radio");
    radios.AddInput(u"radio", u"second");
    radios.AddInput(u"text");
    top.AddForm();

    top.AddEmbed(u"movie");
    top.AddEmbed(std::nullopt);
    top.embeds.vecItems.push_back(std::make_shared<ElementNode>(ElementKind::Generic, u"DIV"));
    top.AddApplet(u"clock");
    top.AddApplet(std::nullopt);
}

// A frameset whose frames are readable, refused, no window, nested, bodiless or have a body
// tag other than "BODY".
void BuildFrames(Page& page) {
    DocumentNode& top = page.Top();
    top.strAddress = "frameset";
    top.SetBodyTagName(u"FRAMESET");
    top.AddLink(u"not collected", u"http://example.test/frameset");

    DocumentNode& first = top.AddFrame();
    first.strAddress = "frame 1";
    first.AddLink(u"one", u"http://example.test/1");
    first.AddForm().AddInput(u"text");
    first.AddEmbed(u"player");

    top.AddRefusedFrame().pDocument->strAddress = "refused";
    top.AddFrameNode(std::make_shared<DocumentNode>()).bIsWindow = false;

    DocumentNode& second = top.AddFrame();
    second.strAddress = "frame 2";
    second.AddApplet(u"ticker");
    DocumentNode& inner = second.AddFrame();
    inner.strAddress = "frame 2.1";
    inner.AddLink(std::nullopt, u"http://example.test/2.1");
    ElementNode& select = inner.AddForm().AddSelect();
    select.AddOption(u"first", true);
    second.AddRefusedFrame().pDocument->strAddress = "refused 2";
    DocumentNode& bodiless = second.AddFrame();
    bodiless.strAddress = "frame 2.3";
    bodiless.pBody.reset();
    DocumentNode& deepest = bodiless.AddFrame();
    deepest.strAddress = "frame 2.3.1";
    deepest.AddLink(u"deep", u"http://example.test/deep");

    DocumentNode& lower = top.AddFrame();
    lower.strAddress = "frame 3";
    lower.SetBodyTagName(u"body");
    lower.AddLink(u"skipped", u"http://example.test/3");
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
