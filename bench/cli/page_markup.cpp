#include "bench/cli/page_markup.h"

namespace NavmarkBench {

namespace {

// One block of content: 50 links with texts, 5 known only by their address, a form with 8 items
// (filled and empty text boxes, buttons, a check box, a radio group, an image button, a
// drop-down list; a password and a hidden field that give none), two embeds and an applet.
constexpr long long kItemsPerBlock = 66;

void Block(std::ostream& out, long long n) {
    for (int i = 0; i < 50; ++i) {
        out << "<a href=\"page_" << n << "_" << i << ".html\">Read the article " << n << "." << i
            << "</a>\n";
    }
    for (int i = 0; i < 5; ++i) {
        out << "<a href=\"http://images.test/picture_" << n << "_" << i << "\"></a>\n";
    }
    out << "<form action=\"/order\"><label>Name <input type=\"text\" value=\"Customer " << n
        << "\"></label> <input type=\"text\"> <input type=\"password\"> <input type=\"hidden\" "
           "value=\"h\"> <input type=\"submit\" value=\"Send\"> <input type=\"reset\" "
           "value=\"Clear\"> <input type=\"checkbox\" value=\"news\"> <input type=\"radio\" "
           "name=\"r\" value=\"a\"> <input type=\"radio\" name=\"r\" value=\"b\"> <input "
           "type=\"image\" alt=\"Order now\"> <select><option>One</option><option "
           "selected>Two</option></select></form>\n";
    out << "<embed name=\"movie_" << n << "\"><embed><applet name=\"Clock" << n << "\"></applet>\n";
}

} // namespace

void WritePageMarkup(std::ostream& out, long long nItems) {
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Generated</title></head>"
           "<body>\n";
    long long nWritten = 0;
    for (long long n = 0; nWritten + kItemsPerBlock <= nItems; ++n) {
        Block(out, n);
        nWritten += kItemsPerBlock;
    }
    for (; nWritten < nItems; ++nWritten) {
        out << "<a href=\"more_" << nWritten << ".html\">More, page " << nWritten << "</a>\n";
    }
    out << "</body></html>\n";
}

} // namespace NavmarkBench
