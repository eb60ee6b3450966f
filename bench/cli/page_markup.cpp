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

// One block of the other mix: 10 items.
constexpr long long kMixedItemsPerBlock = 10;

void MixedBlock(std::ostream& out, long long n) {
    for (int i = 0; i < 2; ++i) {
        out << "<a href=\"article_" << n << "_" << i << ".html\">A longer text for the link to "
            << "article " << n << "." << i << " of the mixed page</a>\n";
    }
    out << "<form action=\"/send\"><input type=\"text\" name=\"q\"> <input type=\"text\" "
           "name=\"who\" value=\"Visitor "
        << n
        << "\"> <input type=\"checkbox\" name=\"c\"> <input type=\"radio\" name=\"r\"> "
           "<input type=\"submit\" value=\"Go\"> <select name=\"s\"><option>One</option>"
           "<option>Two</option><option>Three</option></select></form>\n";
    out << "<embed src=\"clip_" << n << ".swf\"><object data=\"movie_" << n << ".swf\"></object>\n";
}

void WriteBlocks(std::ostream& out, long long nItems, long long nItemsPerBlock,
                 void (*fnBlock)(std::ostream&, long long)) {
    out << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Generated</title></head>"
           "<body>\n";
    long long nWritten = 0;
    for (long long n = 0; nWritten + nItemsPerBlock <= nItems; ++n) {
        fnBlock(out, n);
        nWritten += nItemsPerBlock;
    }
    for (; nWritten < nItems; ++nWritten) {
        out << "<a href=\"more_" << nWritten << ".html\">More, page " << nWritten << "</a>\n";
    }
    out << "</body></html>\n";
}

} // namespace

void WriteMixedPageMarkup(std::ostream& out, long long nItems) {
    WriteBlocks(out, nItems, kMixedItemsPerBlock, &MixedBlock);
}

void WritePageMarkup(std::ostream& out, long long nItems) {
    WriteBlocks(out, nItems, kItemsPerBlock, &Block);
}

} // namespace NavmarkBench
