// Input fields and the values a browser gives them, cleaned by their types' value sanitization:
// one table for the loader's tests and for the check against a live browser.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace NavmarkTestSupport {

struct InputValueCase {
    const char* pszName;
    const char* pszType;
    std::optional<std::string> optValue;    // the value attribute; null: none
    const char* pszAttributes;              // further attributes, as written in the tag
    std::optional<std::string> optExpected; // null: the field has no value
};

// The tag of the case's field: the value attribute with its line breaks, tabs, quotes and
// ampersands written as character references.
inline std::string InputMarkup(const InputValueCase& input) {
    std::string strTag = std::string("<input type=\"") + input.pszType + "\"";
    if (input.optValue) {
        strTag += " value=\"";
        for (const char ch : *input.optValue) {
            switch (ch) {
            case '\n':
                strTag += "&#10;";
                break;
            case '\r':
                strTag += "&#13;";
                break;
            case '\t':
                strTag += "&#9;";
                break;
            case '"':
                strTag += "&quot;";
                break;
            case '&':
                strTag += "&amp;";
                break;
            default:
                strTag += ch;
            }
        }
        strTag += "\"";
    }
    return strTag + input.pszAttributes + ">";
}

// Every type that the scan reads as a text box (the modelled browser reads the types it does
// not know as text), and a few that keep the attribute as it is.
inline const std::vector<InputValueCase>& InputValueCases() {
    static const std::vector<InputValueCase> vecCases{
        {"TextLosesLineBreaks", "text", "a\nb\r\nc", "", "abc"},
        {"TextKeepsSpaces", "text", " a\tb ", "", " a\tb "},
        {"TextWithoutValue", "text", std::nullopt, "", std::nullopt},
        {"UnknownTypeIsText", "foo", "a\nb", "", "ab"},
        {"Search", "search", "x\ny", "", "xy"},
        {"Tel", "tel", " 1\n2 ", "", " 12 "},
        {"Password", "password", "p\nq", "", "pq"},
        {"EmailTrimmed", "EMAIL", " a@b.example\n ", "", "a@b.example"},
        {"EmailNoBreakSpaceKept", "email",
         "\xC2\xA0"
         "a@b\xC2\xA0",
         "",
         "\xC2\xA0"
         "a@b\xC2\xA0"},
        {"EmailMultipleEachTrimmed", "email", " a@b , c@d ,", " multiple", "a@b,c@d,"},
        {"EmailMultipleLineBreaks", "email", "a@b\n, c@d", " multiple", "a@b,c@d"},
        {"UrlTrimmed", "url", "\t\nhttp://x.example/ \n", "", "http://x.example/"},
        {"UrlInnerSpaceKept", "url", " a b ", "", "a b"},
        {"Number", "number", "12", "", "12"},
        {"NumberExponent", "number", "1.5E+3", "", "1.5E+3"},
        {"NumberFraction", "number", "-.5", "", "-.5"},
        {"NumberNegativeZero", "number", "-0", "", "-0"},
        {"NumberTrailingPoint", "number", "5.", "", ""},
        {"NumberPlus", "number", "+5", "", ""},
        {"NumberSpace", "number", " 5", "", ""},
        {"NumberWord", "number", "abc", "", ""},
        {"NumberHex", "number", "0x10", "", ""},
        {"NumberEmptyExponent", "number", "1e", "", ""},
        {"NumberOverflow", "number", "1e400", "", ""},
        {"NumberWithoutValue", "number", std::nullopt, "", std::nullopt},
        {"DateLeapDay", "date", "2024-02-29", "", "2024-02-29"},
        {"DateNoLeapDay", "date", "2023-02-29", "", ""},
        {"DateShortMonth", "date", "2024-2-01", "", ""},
        {"DateFiveDigitYear", "date", "02024-01-01", "", "02024-01-01"},
        {"DateYearZero", "date", "0000-01-01", "", ""},
        {"DateLatest", "date", "275760-09-13", "", "275760-09-13"},
        {"DateBeyondLatest", "date", "275760-09-14", "", ""},
        {"DateTrailingSpace", "date", "2024-01-01 ", "", ""},
        {"Month", "month", "2024-12", "", "2024-12"},
        {"MonthThirteen", "month", "2024-13", "", ""},
        {"MonthBeyondLatest", "month", "275760-10", "", ""},
        {"WeekFiftyThree", "week", "2020-W53", "", "2020-W53"},
        {"WeekNoFiftyThree", "week", "2021-W53", "", ""},
        {"WeekLowerCaseW", "week", "2024-w01", "", ""},
        {"WeekZero", "week", "2024-W00", "", ""},
        {"Time", "time", "10:00", "", "10:00"},
        {"TimeWithSeconds", "time", "10:00:00", "", "10:00:00"},
        {"TimeWithFraction", "time", "23:59:59.999", "", "23:59:59.999"},
        {"TimeFourFractionDigits", "time", "10:00:00.1234", "", ""},
        {"TimeEmptyFraction", "time", "10:00:00.", "", ""},
        {"TimeHour24", "time", "24:00", "", ""},
        {"TimeOneDigitHour", "time", "1:00", "", ""},
        {"DateTimeLocal", "datetime-local", "2024-01-01T10:00", "", "2024-01-01T10:00"},
        {"DateTimeLocalNormalised", "datetime-local", "2024-01-01 10:00:00", "",
         "2024-01-01T10:00"},
        {"DateTimeLocalFraction", "datetime-local", "2024-01-01T10:00:30.050", "",
         "2024-01-01T10:00:30.05"},
        {"DateTimeLocalLowerCaseT", "datetime-local", "2024-01-01t10:00", "", ""},
        {"RangeWithoutValue", "range", std::nullopt, "", "50"},
        {"RangeWord", "range", "abc", "", "50"},
        {"RangeOnItsOwnStep", "range", "7.3", "", "7.3"},
        {"RangeAboveMaximum", "range", "150", "", "100"},
        {"RangeBelowMinimum", "range", "-5", "", "0"},
        {"RangeMiddleOnStep", "range", std::nullopt, " min=\"0\" max=\"5\" step=\"2\"", "2"},
        {"RangeMiddleAnyStep", "range", std::nullopt, " min=\"0\" max=\"5\" step=\"any\"", "2.5"},
        {"RangeMaximumBelowMinimum", "range", "3", " min=\"10\" max=\"5\"", "10"},
        {"RangeStepFromMinimum", "range", "11", " min=\"1\" max=\"20\" step=\"4\"", "13"},
        {"RangeStepBelowMaximum", "range", "20", " min=\"1\" max=\"20\" step=\"4\"", "17"},
        {"RangeClampedOnStep", "range", "50", " min=\"-10\" max=\"10\" step=\"3\"", "8"},
        {"RangeClampedFromValue", "range", "12.5", " max=\"10.5\"", "10.5"},
        {"RangeInvalidStep", "range", "7.3", " step=\"0\"", "7.3"},
        {"ColorWithoutValue", "color", std::nullopt, "", "#000000"},
        {"ColorLowerCase", "color", "#ABCDEF", "", "#abcdef"},
        {"ColorThreeDigits", "color", "  #ABC  ", "", "#aabbcc"},
        {"ColorAlphaLeftOut", "color", "#AABBCCDD", "", "#aabbcc"},
        {"ColorKeyword", "color", "RebeccaPurple", "", "#663399"},
        {"ColorTransparent", "color", "transparent", "", "#000000"},
        {"ColorSevenDigits", "color", "#aabbccd", "", "#000000"},
        {"ColorCurrentColor", "color", "currentcolor", "", "#000000"},
        {"HiddenKept", "hidden", "a\nb", "", "a\nb"},
        {"SubmitKept", "submit", "a\nb", "", "a\nb"},
    };
    return vecCases;
}

} // namespace NavmarkTestSupport
