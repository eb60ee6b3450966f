#include "browser/text/base64.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace NavmarkBrowser {

namespace {

constexpr std::uint8_t kNotInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeValues() {
    std::array<std::uint8_t, 256> arrayValues{};
    arrayValues.fill(kNotInAlphabet);
    constexpr std::string_view kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        arrayValues[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return arrayValues;
}

constexpr std::array<std::uint8_t, 256> kValues = MakeValues();

} // namespace

std::optional<std::string> DecodeBase64(std::string_view strText) {
    if (strText.size() % 4 != 0) {
        return std::nullopt;
    }
    std::size_t nPadding = 0;
    if (!strText.empty() && strText.back() == '=') {
        nPadding = strText[strText.size() - 2] == '=' ? 2 : 1;
    }
    std::string strBytes;
    strBytes.reserve(strText.size() / 4 * 3);
    for (std::size_t nAt = 0; nAt < strText.size(); nAt += 4) {
        const bool bLast = nAt + 4 == strText.size();
        // The characters of this group that carry bits: all four, or fewer before the padding.
        const std::size_t nDigits = bLast ? 4 - nPadding : 4;
        std::uint32_t nGroup = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            std::uint32_t nValue = 0;
            if (i < nDigits) {
                nValue = kValues[static_cast<unsigned char>(strText[nAt + i])];
                if (nValue == kNotInAlphabet) {
                    return std::nullopt;
                }
            }
            nGroup = (nGroup << 6) | nValue;
        }
        strBytes.push_back(static_cast<char>(nGroup >> 16));
        if (nDigits > 2) {
            strBytes.push_back(static_cast<char>((nGroup >> 8) & 0xFF));
        }
        if (nDigits > 3) {
            strBytes.push_back(static_cast<char>(nGroup & 0xFF));
        }
    }
    return strBytes;
}

} // namespace NavmarkBrowser
