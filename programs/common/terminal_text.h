// Text from a page made safe to print: every control character shown as an escape, as JSON
// writes it, so that a page cannot drive the terminal (colours, cursor moves, window titles)
// nor break the output's lines.
#pragma once

#include <string>
#include <string_view>

namespace NavmarkCli {

// \b \t \n \f \r for those, \u00XX for the other C0 controls, DEL and the C1 controls (in
// their UTF-8 form), and \uXXXX for Unicode's bidirectional controls (U+061C, U+200E, U+200F,
// U+202A to U+202E, U+2066 to U+2069: they can reorder what follows, so that a link text
// looks like another) and the line and paragraph separators (U+2028, U+2029); with
// bEscapeBackslash a backslash becomes \\ so that the text can be read back.
std::string EscapedText(std::string_view str, bool bEscapeBackslash);
// The same, appended to strOut.
void AppendEscapedText(std::string& strOut, std::string_view str, bool bEscapeBackslash);

} // namespace NavmarkCli
