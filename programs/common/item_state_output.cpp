#include "programs/common/item_state_output.h"

#include "browser/text/utf_text.h"
#include "programs/common/terminal_text.h"

namespace NavmarkCli {

namespace {

// The value as the list and the tab-separated values show it.
std::string ShownValue(const ItemState& state) {
    return state.IsPassword() ? MaskedPassword(state.optValue.value_or(""))
                              : state.optValue.value_or("");
}

std::string YesNo(const std::optional<bool>& optValue) {
    return optValue ? (*optValue ? "yes" : "no") : "";
}

} // namespace

std::string MaskedPassword(std::string_view strValue) {
    // A character outside the Basic Multilingual Plane is one bullet, not two.
    const WideString wstr = NavmarkText::WideFromUtf8(strValue);
    std::size_t nCharacters = 0;
    for (std::size_t i = 0; i < wstr.size(); ++i) {
        const bool bTrail = wstr[i] >= 0xDC00 && wstr[i] <= 0xDFFF && i > 0 &&
                            wstr[i - 1] >= 0xD800 && wstr[i - 1] <= 0xDBFF;
        nCharacters += bTrail ? 0 : 1;
    }
    std::string strMask;
    for (std::size_t i = 0; i < nCharacters; ++i) {
        strMask += "\u2022";
    }
    return strMask;
}

std::string StateSummary(const ItemState& state) {
    std::string strOut;
    const auto add = [&strOut](const std::string& str) {
        strOut += (strOut.empty() ? "" : ", ") + str;
    };
    if (state.optAddress) {
        add("-> " + EscapedText(*state.optAddress, false));
    }
    if (state.optInputType) {
        add(EscapedText(*state.optInputType, false));
    }
    if (state.optGroup) {
        add("group " + EscapedText(*state.optGroup, false));
    }
    if (state.optChecked) {
        add(*state.optChecked ? "checked" : "not checked");
    }
    if (state.optChosen) {
        std::string strChosen;
        for (const std::string& str : *state.optChosen) {
            strChosen += (strChosen.empty() ? "\"" : ", \"") + EscapedText(str, false) + "\"";
        }
        add("chosen: " + (strChosen.empty() ? std::string("none") : strChosen));
    }
    if (state.optValue) {
        add("value \"" + EscapedText(ShownValue(state), false) + "\"");
    }
    if (state.optInputType && !state.bTypable && state.optValue) {
        add("cannot be typed into");
    }
    if (state.bDisabled) {
        add("disabled");
    }
    if (state.bRequired) {
        add("required");
    }
    return strOut;
}

void WriteStateJson(JsonWriter& json, const ItemState& state, bool bShowPasswords) {
    if (state.optAddress) {
        json.Member("address", *state.optAddress);
    }
    if (!state.optInputType) {
        return;
    }
    json.Member("input_type", *state.optInputType);
    if (state.optChecked) {
        json.Member("checked", *state.optChecked);
    }
    json.Member("disabled", state.bDisabled);
    json.Member("required", state.bRequired);
    if (state.optGroup) {
        json.Member("group", *state.optGroup);
    }
    if (state.optValue && (!state.IsPassword() || bShowPasswords)) {
        json.Member("value", *state.optValue);
    }
    if (state.optChosen) {
        json.Key("chosen");
        json.BeginArray();
        for (const std::string& strChosen : *state.optChosen) {
            json.String(strChosen);
        }
        json.EndArray();
    }
}

void AppendStateTsv(std::string& strOut, const ItemState& state) {
    const auto column = [&strOut](const std::string& str) {
        strOut += '\t';
        AppendEscapedText(strOut, str, true);
    };
    column(state.optAddress.value_or(""));
    column(state.optInputType.value_or(""));
    column(YesNo(state.optChecked));
    column(state.optInputType ? YesNo(state.bDisabled) : "");
    column(state.optInputType ? YesNo(state.bRequired) : "");
    column(state.optGroup.value_or(""));
    std::string strValue = state.optValue ? ShownValue(state) : std::string();
    if (state.optChosen) {
        for (const std::string& str : *state.optChosen) {
            strValue += (strValue.empty() ? "" : ", ") + str;
        }
    }
    column(strValue);
}

} // namespace NavmarkCli
