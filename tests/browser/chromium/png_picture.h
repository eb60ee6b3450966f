// A PNG read back with libpng, for the tests of the page marks: its pixels, and where the
// badges' colour shows.
#pragma once

#include "browser/chromium/page_marks.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace NavmarkChromiumTest {

// The bytes of a file (empty when it cannot be read).
std::string FileBytes(const std::filesystem::path& path);

class PngPicture {
public:
    // Decodes the file's bytes; throws std::runtime_error when they are no PNG.
    explicit PngPicture(const std::string& strBytes);

    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }
    // The pixel has the badges' colour (within the rounding of the encoder).
    bool IsBadgeColour(int x, int y) const;
    // Pixels of the badges' colour inside the rectangle (clipped to the picture).
    int BadgePixels(const NavmarkChromium::MarkRect& rect) const;
    // Pixels of the badges' colour that lie in none of the rectangles.
    int BadgePixelsOutside(const std::vector<NavmarkChromium::MarkRect>& vecRects) const;

private:
    int m_nWidth = 0;
    int m_nHeight = 0;
    std::vector<std::uint8_t> m_vecRgba;
};

} // namespace NavmarkChromiumTest
