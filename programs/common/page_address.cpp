/*
 * Both tests go by the text alone and do not look for a file.
 */
#include "programs/common/page_address.h"

#include "browser/text/ascii.h"

#include <string>

namespace NavmarkCli {

bool IsWebAddress(std::string_view strPage) {
    const std::string strStart = NavmarkBrowser::AsciiLower(strPage.substr(0, 8));
    return strStart.starts_with("http://") || strStart.starts_with("https://");
}

bool IsAddress(std::string_view strPage) {
    return strPage.find("://") != std::string_view::npos || strPage.starts_with("file:");
}

} // namespace NavmarkCli
