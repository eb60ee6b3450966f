#include "browser/chromium/file_address.h"

#include "browser/chromium/chromium_error.h"
#include "browser/text/ascii.h"

#include <algorithm>
#include <uriparser/Uri.h>
#include <vector>

namespace NavmarkChromium {

namespace {

bool StartsWithNoCase(std::string_view str, std::string_view strPrefix) {
    return str.size() >= strPrefix.size() &&
           std::equal(strPrefix.begin(), strPrefix.end(), str.begin(),
                      [](char a, char b) { return a == NavmarkBrowser::AsciiLowerChar(b); });
}

} // namespace

std::string FileAddressOf(const std::filesystem::path& path) {
    const std::string strPath = std::filesystem::absolute(path).lexically_normal().string();
    std::vector<char> vecAddress(8 + 3 * strPath.size() + 1);
    if (uriUnixFilenameToUriStringA(strPath.c_str(), vecAddress.data()) != URI_SUCCESS) {
        throw ChromiumError("cannot make a file address of " + strPath);
    }
    return vecAddress.data();
}

std::optional<std::filesystem::path> FilePathOf(std::string_view strAddress) {
    // find gives npos when there is no '#', and min turns that into the full length.
    strAddress = strAddress.substr(0, std::min(strAddress.find('#'), strAddress.size()));
    strAddress = strAddress.substr(0, std::min(strAddress.find('?'), strAddress.size()));
    std::string strLocal;
    if (StartsWithNoCase(strAddress, "file:///")) {
        strLocal = "file://" + std::string(strAddress.substr(7));
    } else if (StartsWithNoCase(strAddress, "file://localhost/")) {
        strLocal = "file://" + std::string(strAddress.substr(16));
    } else {
        return std::nullopt;
    }
    // Unescaping does not lengthen the text, so its own length plus the closing null is enough.
    std::vector<char> vecPath(strLocal.size() + 1);
    if (uriUriStringToUnixFilenameA(strLocal.c_str(), vecPath.data()) != URI_SUCCESS) {
        return std::nullopt;
    }
    std::filesystem::path path(vecPath.data());
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

// Compares whole path components, not characters: /srv/pages2 is not inside /srv/pages, though its
// text begins the same. The root counts as inside itself. A path that cannot be resolved counts as
// outside.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& pathRoot) {
    std::error_code error;
    const std::filesystem::path pathReal = std::filesystem::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    const std::filesystem::path pathRootReal = std::filesystem::weakly_canonical(pathRoot, error);
    if (error) {
        return false;
    }
    auto it = pathReal.begin();
    for (auto itRoot = pathRootReal.begin(); itRoot != pathRootReal.end(); ++itRoot, ++it) {
        if (itRoot->empty() && std::next(itRoot) == pathRootReal.end()) {
            return true; // the root's trailing separator
        }
        if (it == pathReal.end() || *it != *itRoot) {
            return false;
        }
    }
    return true;
}

} // namespace NavmarkChromium
