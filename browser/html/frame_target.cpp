/*
 * Classifies a frame's src by its text, in stages that can each end the decision. A missing src
 * gives an empty page; otherwise the address is resolved, split, and tested for scheme and host,
 * and only then is a path built and compared with the root. A refusal carries the address as far
 * as it was worked out.
 */
#include "browser/html/frame_target.h"

#include "browser/html/parsed_html.h"
#include "browser/url/uri_text.h"

#include <algorithm>

namespace NavmarkBrowser {

namespace {

FrameTarget Refused(std::string strAddress, std::string strReason) {
    FrameTarget target;
    target.where = FrameTarget::Where::Refused;
    target.strAddress = std::move(strAddress);
    target.strReason = std::move(strReason);
    return target;
}

FrameTarget Blank() {
    FrameTarget target;
    target.strAddress = "about:blank";
    return target;
}

} // namespace

// Compares whole components, not characters, so "/site2/a" is not inside "/site" although the text
// starts the same.
bool IsInsideFolder(const std::filesystem::path& path, const std::filesystem::path& pathRoot) {
    auto itRoot = pathRoot.begin();
    auto it = path.begin();
    for (; itRoot != pathRoot.end(); ++itRoot, ++it) {
        // "/site/" iterates as "/", "site" and an empty last component, which would match no name
        // in the path.
        if (itRoot->empty() && std::next(itRoot) == pathRoot.end()) {
            return true; // the root's trailing separator
        }
        if (it == path.end() || *it != *itRoot) {
            return false;
        }
    }
    return true;
}

FrameTarget LocateFrame(std::string_view strBaseAddress, const std::optional<std::string>& optSrc,
                        const std::filesystem::path& pathRoot) {
    if (!optSrc || TrimAsciiWhitespace(*optSrc).empty()) {
        return Blank();
    }
    const auto optAddress = ResolveAddress(strBaseAddress, *optSrc);
    if (!optAddress) {
        return Refused(*optSrc, "not a valid address");
    }
    const std::string strAddress(WithoutFragment(*optAddress));
    const auto optParts = SplitAddress(strAddress);
    if (!optParts) {
        return Refused(strAddress, "not a valid address");
    }
    if (optParts->strScheme == "about" && optParts->vecSegments.size() == 1 &&
        optParts->vecSegments.front() == "blank") {
        return Blank();
    }
    if (optParts->strScheme != "file") {
        return Refused(strAddress, "another domain: scheme " + optParts->strScheme);
    }
    if (!optParts->strHost.empty() && optParts->strHost != "localhost") {
        return Refused(strAddress, "another domain: host " + optParts->strHost);
    }
    std::filesystem::path pathFile("/");
    for (const std::string& strSegment : optParts->vecSegments) {
        // Appending a segment that begins with a slash would replace the path built so far, and an
        // inner slash would add components.
        if (strSegment.find('/') != std::string::npos ||
            strSegment.find('\0') != std::string::npos) {
            return Refused(strAddress, "not a file name");
        }
        pathFile /= strSegment;
    }
    // Must come before the root check: "/site/../etc" matches "/site" component by component until
    // ".." is folded away, giving "/etc".
    pathFile = pathFile.lexically_normal();
    if (!IsInsideFolder(pathFile, pathRoot)) {
        return Refused(strAddress, "another domain: outside the root folder");
    }
    FrameTarget target;
    target.where = FrameTarget::Where::File;
    target.strAddress = strAddress;
    target.pathFile = std::move(pathFile);
    return target;
}

} // namespace NavmarkBrowser
