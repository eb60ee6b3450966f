// The script that the Chromium-backed browser runs in an isolated world of the page (unseen
// by the page's own scripts) to read document models, and the expressions built on it.
// Every expression yields JSON text.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace NavmarkChromium {

// Where a document is found in a world: the world's own document, or that of frame nFrame of
// the document read under nParentKey in the same world.
struct DocumentLocator {
    static DocumentLocator Own() { return {}; }
    static DocumentLocator FrameOf(std::int64_t nParentKey, std::size_t nFrame) {
        return {true, nParentKey, nFrame};
    }

    bool bInFrame = false;
    std::int64_t nParentKey = 0;
    std::size_t nFrame = 0;
};

namespace PageScript {

// Reads the whole model of the located document and keeps its elements under nKey.
std::string ReadDocument(const DocumentLocator& locator, std::int64_t nKey);
// The rendered text of element nId of the document under nKey.
std::string ReadInnerText(std::int64_t nKey, std::int64_t nId);
// The elements inside element nId, in tree order (kept under nKey too).
std::string ReadAll(std::int64_t nKey, std::int64_t nId);
// A step of a write batch (see write_batch.h): sets the values of elements of the document
// under nKey in order, strEntries holding [id, "value"] arrays joined by commas. A field that
// is gone fails on its own: the function named strFailHandler gets its error, and the other
// writes go on.
std::string WriteValues(std::int64_t nKey, std::string_view strEntries,
                        std::string_view strFailHandler);
// The frame element nFrame of the document under nKey, as an object (not JSON).
std::string FrameElement(std::int64_t nKey, std::size_t nFrame);
// Lets go of the elements kept under nKey.
std::string Forget(std::int64_t nKey);
// Sets the window's status text.
std::string SetStatusText(std::string_view strUtf8Text);

// The text as a script's string literal (ill-formed UTF-8 replaced).
std::string Quoted(std::string_view strUtf8);

} // namespace PageScript

} // namespace NavmarkChromium
