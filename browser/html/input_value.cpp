/*
 * Turns the value attribute of an input into the value the field holds, by rules chosen from its
 * type. The function at the end lowercases the type and passes the text to a checker or rewriter
 * above it. The date and time checkers share small readers that take the text and an index. Each
 * reader moves the index past what it accepted, and a value is valid only when the index ends at
 * the end of the text. After a failed number read the index may have moved, so callers give up
 * instead of trying another form.
 */
#include "browser/html/input_value.h"

#include "browser/html/field_color.h"
#include "browser/text/ascii.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace NavmarkBrowser {

namespace {

// The latest year a browser's dates reach.
constexpr int kMaxYear = 275760;

bool IsLineBreak(char ch) {
    return ch == '\r' || ch == '\n';
}

bool IsAsciiWhitespace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\f' || ch == '\r';
}

bool IsDigit(char ch) {
    return ch >= '0' && ch <= '9';
}

// Joins the lines with nothing between them: "a", a line feed and "b" become "ab".
std::string WithoutLineBreaks(std::string_view str) {
    std::string strResult;
    strResult.reserve(str.size());
    for (const char ch : str) {
        if (!IsLineBreak(ch)) {
            strResult += ch;
        }
    }
    return strResult;
}

std::string Trimmed(std::string_view str) {
    while (!str.empty() && IsAsciiWhitespace(str.front())) {
        str.remove_prefix(1);
    }
    while (!str.empty() && IsAsciiWhitespace(str.back())) {
        str.remove_suffix(1);
    }
    return std::string(str);
}

// A valid floating-point number: an optional "-", digits, an optional "." with digits (or only
// the "." with digits), an optional exponent; finite as a double.
std::optional<double> FloatingPointNumber(std::string_view str) {
    // The scan below decides what is valid, because from_chars alone would also take forms such as
    // "inf", "nan" and "1.". So ".5" and "-2e3" pass, while "-", "1." and "1e" do not.
    std::size_t i = 0;
    if (i < str.size() && str[i] == '-') {
        ++i;
    }
    const std::size_t nIntegerBegin = i;
    while (i < str.size() && IsDigit(str[i])) {
        ++i;
    }
    bool bDigits = i > nIntegerBegin;
    if (i < str.size() && str[i] == '.') {
        const std::size_t nFractionBegin = ++i;
        while (i < str.size() && IsDigit(str[i])) {
            ++i;
        }
        if (i == nFractionBegin) {
            return std::nullopt;
        }
        bDigits = true;
    }
    if (!bDigits) {
        return std::nullopt;
    }
    if (i < str.size() && (str[i] == 'e' || str[i] == 'E')) {
        ++i;
        if (i < str.size() && (str[i] == '-' || str[i] == '+')) {
            ++i;
        }
        const std::size_t nExponentBegin = i;
        while (i < str.size() && IsDigit(str[i])) {
            ++i;
        }
        if (i == nExponentBegin) {
            return std::nullopt;
        }
    }
    if (i != str.size()) {
        return std::nullopt;
    }
    double dValue = 0;
    const auto [pEnd, error] = std::from_chars(str.data(), str.data() + str.size(), dValue);
    // A number too large for a double, such as "1e999", passes the scan but fails here.
    if (error != std::errc() || pEnd != str.data() + str.size() || !std::isfinite(dValue)) {
        return std::nullopt;
    }
    return dValue == 0 ? 0.0 : dValue; // no negative zero
}

// The shortest form of a number as a browser writes it (up to 15 significant digits, so that
// sums of steps such as 0.1 + 0.2 read 0.3).
std::string NumberText(double dValue) {
    // The longest text is 22 characters (a sign, 15 digits, a point and an exponent such as
    // "e-308"), so it fits with its terminator.
    std::array<char, 32> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%.15g", dValue == 0 ? 0.0 : dValue);
    return buffer.data();
}

// Reads exactly nMin or more digits (at most nMax) at i as a number.
std::optional<int> Digits(std::string_view str, std::size_t& i, std::size_t nMin,
                          std::size_t nMax) {
    const std::size_t nBegin = i;
    long long nValue = 0;
    while (i < str.size() && i - nBegin < nMax && IsDigit(str[i])) {
        nValue = nValue * 10 + (str[i] - '0');
        // Stopping as soon as the value passes the latest year keeps nValue from overflowing
        // however many digits follow. Leading zeros do not count towards this.
        if (nValue > kMaxYear) {
            return std::nullopt;
        }
        ++i;
    }
    if (i - nBegin < nMin) {
        return std::nullopt;
    }
    return static_cast<int>(nValue);
}

// Leaves the index alone when the character differs, so a caller can test for an optional part or
// try another separator.
bool Expect(std::string_view str, std::size_t& i, char ch) {
    if (i < str.size() && str[i] == ch) {
        ++i;
        return true;
    }
    return false;
}

bool IsLeapYear(int nYear) {
    return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0;
}

int DaysInMonth(int nYear, int nMonth) {
    static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // nMonth must be 1 to 12, since it indexes the table; ParseMonth checks that before a caller
    // gets here.
    return nMonth == 2 && IsLeapYear(nYear) ? 29 : kDays[static_cast<std::size_t>(nMonth - 1)];
}

// The day of the week of 1 January (0 Sunday ... 6 Saturday).
int NewYearsWeekday(int nYear) {
    // Works from the number of years before this one, so nYear must be at least 1. For 2015, y is
    // 2014 and the sum is 1 + 10 + 56 + 84 = 151, which leaves 4, a Thursday.
    const long long y = nYear - 1;
    return static_cast<int>((1 + 5 * (y % 4) + 4 * (y % 100) + 6 * (y % 400)) % 7);
}

// A year of at least four digits, above zero.
std::optional<int> Year(std::string_view str, std::size_t& i) {
    // The limit of 64 digits only bounds the read; the value itself is bounded in Digits.
    const auto optYear = Digits(str, i, 4, 64);
    if (!optYear || *optYear == 0) {
        return std::nullopt;
    }
    return optYear;
}

// The latest date a browser reaches: 275760-09-13 (week 37 of its year).
constexpr int kMaxMonth = 9;
constexpr int kMaxDay = 13;
constexpr int kMaxWeek = 37;

struct Date {
    int nYear = 0;
    int nMonth = 0;
    int nDay = 0;
};

// Fills the year and month only and leaves nDay as it was. In the latest year, months after
// September are refused.
bool ParseMonth(std::string_view str, std::size_t& i, Date& date) {
    const auto optYear = Year(str, i);
    if (!optYear || !Expect(str, i, '-')) {
        return false;
    }
    const auto optMonth = Digits(str, i, 2, 2);
    if (!optMonth || *optMonth < 1 || *optMonth > 12 ||
        (*optYear == kMaxYear && *optMonth > kMaxMonth)) {
        return false;
    }
    date.nYear = *optYear;
    date.nMonth = *optMonth;
    return true;
}

bool ParseDate(std::string_view str, std::size_t& i, Date& date) {
    if (!ParseMonth(str, i, date) || !Expect(str, i, '-')) {
        return false;
    }
    const auto optDay = Digits(str, i, 2, 2);
    // The month is known to be valid by now, so DaysInMonth can be asked. "2023-02-29" fails and
    // "2024-02-29" passes.
    if (!optDay || *optDay < 1 || *optDay > DaysInMonth(date.nYear, date.nMonth) ||
        (date.nYear == kMaxYear && date.nMonth == kMaxMonth && *optDay > kMaxDay)) {
        return false;
    }
    date.nDay = *optDay;
    return true;
}

bool IsLastDate(const Date& date) {
    return date.nYear == kMaxYear && date.nMonth == kMaxMonth && date.nDay == kMaxDay;
}

struct TimeOfDay {
    int nHour = 0;
    int nMinute = 0;
    int nSecond = 0;
    int nMillisecond = 0;
};

// Reads hours and minutes, then seconds if a colon follows, then a fraction if a point follows.
// Once a separator is taken its digits are required, so "12:30:" fails.
std::optional<TimeOfDay> ParseTime(std::string_view str, std::size_t& i) {
    TimeOfDay time;
    const auto optHour = Digits(str, i, 2, 2);
    if (!optHour || *optHour > 23 || !Expect(str, i, ':')) {
        return std::nullopt;
    }
    const auto optMinute = Digits(str, i, 2, 2);
    if (!optMinute || *optMinute > 59) {
        return std::nullopt;
    }
    time.nHour = *optHour;
    time.nMinute = *optMinute;
    if (Expect(str, i, ':')) {
        const auto optSecond = Digits(str, i, 2, 2);
        if (!optSecond || *optSecond > 59) {
            return std::nullopt;
        }
        time.nSecond = *optSecond;
        if (Expect(str, i, '.')) {
            const std::size_t nBegin = i;
            // A fourth fraction digit stays unread, and the callers then refuse the value because
            // the index is short of the end.
            const auto optFraction = Digits(str, i, 1, 3);
            if (!optFraction) {
                return std::nullopt;
            }
            time.nMillisecond = *optFraction;
            // Scales the digits read to thousandths: ".5" reads as 5 and becomes 500, ".05"
            // becomes 50, and ".005" stays 5.
            for (std::size_t n = i - nBegin; n < 3; ++n) {
                time.nMillisecond *= 10;
            }
        }
    }
    return time;
}

bool IsValidDate(std::string_view str) {
    std::size_t i = 0;
    Date date;
    return ParseDate(str, i, date) && i == str.size();
}

bool IsValidMonth(std::string_view str) {
    std::size_t i = 0;
    Date date;
    return ParseMonth(str, i, date) && i == str.size();
}

bool IsValidWeek(std::string_view str) {
    std::size_t i = 0;
    const auto optYear = Year(str, i);
    if (!optYear || !Expect(str, i, '-') || !Expect(str, i, 'W')) {
        return false;
    }
    const auto optWeek = Digits(str, i, 2, 2);
    if (!optWeek || i != str.size()) {
        return false;
    }
    const int nWeekday = NewYearsWeekday(*optYear);
    // A year has 53 weeks when it starts on a Thursday, or on a Wednesday in a leap year. 2015
    // started on a Thursday and 2020, a leap year, on a Wednesday, so both accept W53.
    const int nWeeks = nWeekday == 4 || (nWeekday == 3 && IsLeapYear(*optYear)) ? 53 : 52;
    return *optWeek >= 1 && *optWeek <= nWeeks && (*optYear < kMaxYear || *optWeek <= kMaxWeek);
}

bool IsValidTime(std::string_view str) {
    std::size_t i = 0;
    return ParseTime(str, i) && i == str.size();
}

// nValue must be 0 to 99; a larger one would give a character that is not a digit.
std::string TwoDigits(int nValue) {
    return std::string{static_cast<char>('0' + nValue / 10), static_cast<char>('0' + nValue % 10)};
}

// A local date and time in its normalised form: "T" between them, and the time without
// seconds or milliseconds that are zero.
std::string NormalisedDateTime(std::string_view str) {
    std::size_t i = 0;
    Date date;
    if (!ParseDate(str, i, date)) {
        return {};
    }
    const std::size_t nDateEnd = i;
    if (!Expect(str, i, 'T') && !Expect(str, i, ' ')) {
        return {};
    }
    const auto optTime = ParseTime(str, i);
    if (!optTime || i != str.size()) {
        return {};
    }
    // On the last date only midnight is within reach, so "275760-09-13T00:00" is kept and
    // "275760-09-13T00:01" is not.
    if (IsLastDate(date) && (optTime->nHour != 0 || optTime->nMinute != 0 ||
                             optTime->nSecond != 0 || optTime->nMillisecond != 0)) {
        return {};
    }
    std::string strResult(str.substr(0, nDateEnd));
    strResult += 'T' + TwoDigits(optTime->nHour) + ':' + TwoDigits(optTime->nMinute);
    // Zero seconds are still written when milliseconds follow, as the fraction needs them:
    // "12:30:00.5" keeps its ":00".
    if (optTime->nSecond != 0 || optTime->nMillisecond != 0) {
        strResult += ':' + TwoDigits(optTime->nSecond);
    }
    if (optTime->nMillisecond != 0) {
        // Pads to three digits before the trailing zeros go: 50 becomes "050" and then "05". The
        // loop ends because the milliseconds are not zero here.
        std::string strFraction =
            std::to_string(optTime->nMillisecond / 100) + TwoDigits(optTime->nMillisecond % 100);
        while (strFraction.back() == '0') {
            strFraction.pop_back();
        }
        strResult += '.' + strFraction;
    }
    return strResult;
}

std::string SanitizedEmail(std::string_view str, bool bMultiple) {
    const std::string strValue = WithoutLineBreaks(str);
    if (!bMultiple) {
        return Trimmed(strValue);
    }
    std::string strResult;
    std::size_t nBegin = 0;
    while (true) {
        const std::size_t nComma = strValue.find(',', nBegin);
        // After the last comma nComma is npos, and substr cuts the huge count down to the rest of
        // the text. Empty parts stay, so "a , ,b" becomes "a,,b".
        strResult += Trimmed(std::string_view(strValue).substr(nBegin, nComma - nBegin));
        if (nComma == std::string::npos) {
            break;
        }
        strResult += ',';
        nBegin = nComma + 1;
    }
    return strResult;
}

// A range's value: the attribute's number, or the middle of the bounds when it has none,
// clamped to the bounds (0 and 100 by default; a maximum below the minimum is the minimum)
// and rounded to the nearest step (1 by default; "any": no step), the upper of two equally
// near. Steps count from the step base: the minimum attribute, else the value attribute, else
// 0, so that a value without a minimum attribute is on its step.
std::string SanitizedRange(const InputValueAttributes& attributes) {
    // A bound or value that is not a valid number counts as missing, so its default applies.
    const auto Number = [](const std::optional<std::string>& optText) {
        return optText ? FloatingPointNumber(*optText) : std::nullopt;
    };
    const std::optional<double> optMin = Number(attributes.optMin);
    const std::optional<double> optGiven = Number(attributes.optValue);
    const double dMin = optMin.value_or(0);
    const double dMax = std::max(Number(attributes.optMax).value_or(100), dMin);
    // A step that is zero, negative or not a number leaves this default of 1 in place.
    std::optional<double> optStep = 1;
    if (attributes.optStep) {
        if (AsciiLower(*attributes.optStep) == "any") {
            optStep.reset();
        } else if (const auto optStepGiven = FloatingPointNumber(*attributes.optStep);
                   optStepGiven && *optStepGiven > 0) {
            optStep = optStepGiven;
        }
    }
    // The base is the value as given, before clamping, so it may lie outside the bounds.
    const double dBase = optMin ? *optMin : optGiven.value_or(0);
    const double dInRange = std::clamp(optGiven.value_or(dMin + (dMax - dMin) / 2), dMin, dMax);
    if (!optStep) {
        return NumberText(dInRange);
    }
    // Adding 0.5 before floor sends ties upward: with base 0 and step 3, 4.5 gives floor(1.5 +
    // 0.5) = 2 steps, so 6.
    double dValue = dBase + std::floor((dInRange - dBase) / *optStep + 0.5) * *optStep;
    // Rounding moves the value by at most half a step, so one step back is enough: with bounds 0
    // to 10 and step 4, 10 rounds to 12 and returns to 8.
    if (dValue > dMax) {
        dValue -= *optStep;
    } else if (dValue < dMin) {
        // Reached only when the value attribute is the base: -5 with step 20 and no minimum is
        // clamped to 0, rounds to -5 and becomes 15.
        dValue += *optStep;
    }
    // A step larger than the bounds leaves no value on it: the value in range stays.
    return NumberText(dValue < dMin || dValue > dMax ? dInRange : dValue);
}

} // namespace

std::optional<std::string> SanitizedInputValue(std::string_view strType,
                                               const InputValueAttributes& attributes) {
    const std::string strKind = AsciiLower(strType);
    // Types whose value is never missing.
    if (strKind == "range") {
        return SanitizedRange(attributes);
    }
    if (strKind == "color") {
        return FieldColor(attributes.optValue.value_or("")).value_or("#000000");
    }
    // Must stay below range and color, which have a value even without the attribute.
    if (!attributes.optValue) {
        return std::nullopt;
    }
    const std::string& strValue = *attributes.optValue;
    if (strKind == "email") {
        return SanitizedEmail(strValue, attributes.bMultiple);
    }
    if (strKind == "url") {
        return Trimmed(WithoutLineBreaks(strValue));
    }
    if (strKind == "number") {
        // A valid number is returned as the page wrote it, so "1e2" does not become "100".
        return FloatingPointNumber(strValue) ? strValue : std::string();
    }
    if (strKind == "date") {
        return IsValidDate(strValue) ? strValue : std::string();
    }
    if (strKind == "month") {
        return IsValidMonth(strValue) ? strValue : std::string();
    }
    if (strKind == "week") {
        return IsValidWeek(strValue) ? strValue : std::string();
    }
    if (strKind == "time") {
        return IsValidTime(strValue) ? strValue : std::string();
    }
    if (strKind == "datetime-local") {
        return NormalisedDateTime(strValue);
    }
    for (const std::string_view strKept :
         {"hidden", "checkbox", "radio", "submit", "reset", "button", "image", "file"}) {
        if (strKind == strKept) {
            return strValue;
        }
    }
    // Text, search, tel, password and every type a browser does not know: a text field.
    return WithoutLineBreaks(strValue);
}

} // namespace NavmarkBrowser
