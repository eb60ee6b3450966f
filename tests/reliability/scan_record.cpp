/*
 * Compares an expected list of scan results with an actual one and returns an empty string or one
 * line about the first difference. The three public Compare functions share CompareLists, which
 * relies on the elements' operator== and on a describing function passed in by each. Texts pass
 * through Printable on the way, so differences in invisible characters can be seen in the message.
 */
#include "tests/reliability/scan_record.h"

#include "engine/link_kind_name.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

using NavmarkEngine::LinkKindName;

namespace NavmarkReliability {

namespace {

// The first position where the two lists differ, or their common size when one is a prefix.
template <class T>
std::size_t FirstDifference(const std::vector<T>& vecA, const std::vector<T>& vecB) {
    // The four-iterator form stops at the end of the shorter list. For {a, b} against {a, b, c} it
    // gives 2, an index valid only in the longer one.
    const auto pair = std::mismatch(vecA.begin(), vecA.end(), vecB.begin(), vecB.end());
    return static_cast<std::size_t>(pair.first - vecA.begin());
}

template <class T, class DescribeFn>
std::string CompareLists(const char* pszWhat, const std::vector<T>& vecExpected,
                         const std::vector<T>& vecActual, DescribeFn fnDescribe) {
    if (vecExpected == vecActual) {
        return {};
    }
    const std::size_t n = FirstDifference(vecExpected, vecActual);
    std::string str = std::string(pszWhat) + " differ from the rules at position " +
                      std::to_string(n) + " (expected " + std::to_string(vecExpected.size()) +
                      ", got " + std::to_string(vecActual.size()) + "): expected ";
    // Past the end of a list that side reads "nothing", which also keeps the index in range when
    // one list is a prefix of the other.
    str += n < vecExpected.size() ? fnDescribe(vecExpected[n]) : "nothing";
    str += ", got ";
    str += n < vecActual.size() ? fnDescribe(vecActual[n]) : "nothing";
    return str;
}

} // namespace

std::string Printable(WideStringView wstr) {
    std::string str;
    for (const OLECHAR ch : wstr) {
        if (ch >= 0x20 && ch < 0x7f) {
            str.push_back(static_cast<char>(ch));
        } else {
            char szEscape[8];
            std::snprintf(szEscape, sizeof szEscape, "\\u%04x", static_cast<unsigned>(ch));
            str += szEscape;
        }
    }
    return str;
}

std::string Describe(const ScanItem& item) {
    return std::string("{") + std::string(LinkKindName(item.kind)) + " \"" +
           Printable(item.strText) + "\" doc " + std::to_string(item.nDoc) + " main " +
           std::to_string(item.nMain) + " sub " + std::to_string(item.nSub) + "}";
}

// GoogleTest finds this by argument-dependent lookup and uses it to print items in failed
// expectations.
void PrintTo(const ScanItem& item, std::ostream* pOut) {
    *pOut << Describe(item);
}

std::string CompareItems(const std::vector<ScanItem>& vecExpected,
                         const std::vector<ScanItem>& vecActual) {
    return CompareLists("items", vecExpected, vecActual,
                        [](const ScanItem& item) { return Describe(item); });
}

std::string CompareTexts(const char* pszWhat, const std::vector<WideString>& vecExpected,
                         const std::vector<WideString>& vecActual) {
    return CompareLists(pszWhat, vecExpected, vecActual,
                        [](const WideString& wstr) { return "\"" + Printable(wstr) + "\""; });
}

// Elements are compared by address, so both lists must come from the same copy of a page; the same
// text written into another element counts as a difference.
std::string CompareWrittenFields(const std::vector<WrittenField>& vecExpected,
                                 const std::vector<WrittenField>& vecActual) {
    return CompareLists("values written into fields", vecExpected, vecActual,
                        [](const WrittenField& field) {
                            return "\"" + Printable(field.strValue) + "\" into " +
                                   (field.pElement ? field.pElement->Describe() : "?");
                        });
}

} // namespace NavmarkReliability
