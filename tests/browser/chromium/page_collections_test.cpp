// The page script's snapshot holds what the page's own collections hold, in their order:
// document.links (HTML a and area elements with an href attribute), document.forms,
// document.embeds, and the elements that the selectors 'applet, object' and 'frame, iframe'
// match, also where foreign elements, links without an address and names in other cases
// stand among them; on a small page, and on one with links enough that the script finds them
// all in one pass over the tree.
#include "browser/chromium/page_script.h"
#include "chromium_test_support.h"
#include "loopback_server.h"

namespace NavmarkChromiumTest {
namespace {

// Links that the page's script adds at its end.
class PageCollectionsTest : public ChromiumTest, public testing::WithParamInterface<int> {};

// Each list of the snapshot beside the same list taken from the page's own collections, as
// texts that tell the elements apart.
constexpr const char* kCompared = R"js(
const html = 'http://www.w3.org/1999/xhtml';
const own = (el) => (el.namespaceURI === html ? el.getAttribute('name') ?? '' : '');
const frame = (el) => (el.contentDocument ? el.contentDocument.URL : el.src ?? null);
return [
  [s.l.map(([m]) => m[1] + ' ' + m[3]), Array.from(document.links, (a) => a.tagName + ' ' + a.href)],
  [s.f.map(([, inside]) => inside.map((m) => m[6]).join(',')),
   Array.from(document.forms, (f) => Array.from(f.getElementsByTagName('*'), own).join(','))],
  [s.e.map((m) => m[3]), Array.from(document.embeds, own)],
  [s.p.map((m) => m[1] + ' ' + (m[2] ? '' : m[3] ?? '')),
   Array.from(document.querySelectorAll('applet, object'), (el) => el.tagName.toUpperCase() + ' ' + own(el))],
  [s.r.map((r) => r.u), Array.from(document.querySelectorAll('frame, iframe'), frame)],
];)js";

TEST_P(PageCollectionsTest, SnapshotListsAreThePagesOwnCollections) {
    LoopbackServer server(PageMap{
        {"/index.html",
         "<a href='/one'>One</a><a>no address</a><a name='mark'>mark</a>"
         "<map name='m'><area href='/two' alt='Two'><area alt='none'></map>"
         "<svg><a href='/svg'><text>svg link</text></a><object name='svg-object'></object></svg>"
         "<form name='f1'><input name='i1'></form><form name='f2'><input name='i2'></form>"
         "<embed name='e1'><object name='o1'></object><applet name='a1'></applet>"
         "<iframe src='/frame.html'></iframe>"
         "<script>"
         "const ns = (uri, name) => document.body.appendChild(document.createElementNS(uri, name));"
         "const a = document.createElement('a'); a.setAttributeNS('urn:x', 'href', '/ns');"
         "document.body.append(a);"
         "const b = document.createElement('a'); b.setAttributeNS(null, 'HREF', '/upper');"
         "document.body.append(b);"
         "ns('http://www.w3.org/2000/svg', 'embed'); ns('urn:x', 'form'); ns('urn:x', 'OBJECT');"
         "ns('urn:x', 'Applet'); ns('urn:x', 'IFRAME'); ns('http://www.w3.org/1999/xhtml', "
         "'OBJECT');"
         "document.body.appendChild(document.createElement('frame')).src = '/frame.html';"
         "document.body.appendChild(document.createElement('embed')).setAttribute('name', 'e2');"
         "for (let i = 0; i < " +
             std::to_string(GetParam()) +
             "; ++i) document.body.appendChild(document.createElement('a')).href = '/n' + i;"
             "</script><a href='/last'>Last</a>"},
        {"/frame.html", "<p>frame</p>"},
    });
    Browser().Open(server.Address("/index.html"));
    const std::string strSnapshot = NavmarkChromium::PageScript::ReadDocument(
        NavmarkChromium::DocumentLocator::Own(), 1'000'000'000);
    const nlohmann::json compared = Browser().Evaluate("(() => { const s = JSON.parse(" +
                                                       strSnapshot + "); " + kCompared + " })()");
    ASSERT_EQ(compared.size(), 5u);
    const char* const kLists[] = {"links", "forms", "embeds", "applets and objects", "frames"};
    for (std::size_t i = 0; i < compared.size(); ++i) {
        EXPECT_EQ(compared[i][0], compared[i][1]) << kLists[i];
    }
    // The page has each kind the comparison is about.
    EXPECT_EQ(compared[0][1].size(), 3u + static_cast<std::size_t>(GetParam())); // one, two, last
    EXPECT_EQ(compared[2][1].size(), 2u);
    EXPECT_EQ(compared[3][1].size(), 5u); // svg-object, o1, a1, OBJECT and Applet of urn:x
    EXPECT_EQ(compared[4][1].size(), 3u); // the iframe, the frame, IFRAME of urn:x
}

INSTANTIATE_TEST_SUITE_P(PageCollections, PageCollectionsTest, testing::Values(0, 5000),
                         [](const testing::TestParamInfo<int>& param) {
                             return param.param == 0
                                        ? std::string("SmallPage")
                                        : "PageOf" + std::to_string(param.param) + "MoreLinks";
                         });

} // namespace
} // namespace NavmarkChromiumTest
