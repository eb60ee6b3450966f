// What one scan leaves behind that the rules predict: the item list, the status texts that
// reached the browser and the values written into fields.
#pragma once

#include "browser/memory/model.h"
#include "com/wide_string.h"
#include "engine/link_info.h"

#include <ostream>
#include <string>
#include <vector>

namespace NavmarkReliability {

struct ScanItem {
    LinkKindEnum kind = LinkKindEnum::Link;
    WideString strText;
    int nDoc = 0;
    int nMain = 0;
    int nSub = 0;
    friend bool operator==(const ScanItem&, const ScanItem&) = default;
};

struct WrittenField {
    const NavmarkBrowser::ElementNode* pElement = nullptr;
    WideString strValue;
    friend bool operator==(const WrittenField&, const WrittenField&) = default;
};

struct ScanRecord {
    std::vector<ScanItem> vecItems;
    std::vector<WideString> vecStatusTexts;
    std::vector<WrittenField> vecWrittenFields;
};

// Readable forms for messages; control characters are escaped.
std::string Printable(WideStringView wstr);
std::string Describe(const ScanItem& item);
void PrintTo(const ScanItem& item, std::ostream* pOut); // for test messages

// Empty when the two agree, else a line naming the first difference.
std::string CompareItems(const std::vector<ScanItem>& vecExpected,
                         const std::vector<ScanItem>& vecActual);
std::string CompareTexts(const char* pszWhat, const std::vector<WideString>& vecExpected,
                         const std::vector<WideString>& vecActual);
std::string CompareWrittenFields(const std::vector<WrittenField>& vecExpected,
                                 const std::vector<WrittenField>& vecActual);

} // namespace NavmarkReliability
