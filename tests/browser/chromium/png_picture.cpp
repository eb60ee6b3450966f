/*
 * Decodes a PNG held in memory into rows of four-byte pixels and answers where the badge colour
 * shows in it. The constructor either fills the size and the pixels or throws, so the queries work
 * on a complete picture. Both counting methods rest on the single-pixel test, which also does the
 * bounds check and allows a small tolerance per channel.
 */
#include "png_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <png.h>
#include <stdexcept>

namespace NavmarkChromiumTest {

namespace {

// Only the low byte of nWanted counts, so callers just shift the channel down: 0x123456 >> 8 is
// 0x1234, of which 0x34 (52) is kept, and values from 46 to 58 pass.
bool Near(int nValue, std::uint32_t nWanted) {
    return std::abs(nValue - static_cast<int>(nWanted & 0xFF)) <= 6;
}

// The right and bottom edges are excluded: x 10 with width 5 covers columns 10 to 14, so
// rectangles that touch share no pixel.
bool Inside(int x, int y, const NavmarkChromium::MarkRect& rect) {
    return x >= rect.x && x < rect.x + rect.width && y >= rect.y && y < rect.y + rect.height;
}

} // namespace

std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::string strBytes;
    char buffer[1 << 16];
    // The last, short read sets the fail state but still delivers bytes, hence the gcount check. A
    // file of 70000 bytes gives 65536, then 4464, then 0, which ends the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        strBytes.append(buffer, static_cast<std::size_t>(in.gcount()));
    }
    return strBytes;
}

PngPicture::PngPicture(const std::string& strBytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, strBytes.data(), strBytes.size()) == 0) {
        throw std::runtime_error(std::string("not a PNG: ") + image.message);
    }
    // The format must be set between the two libpng calls, because PNG_IMAGE_SIZE and the decoding
    // both depend on it.
    image.format = PNG_FORMAT_RGBA;
    m_vecRgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, m_vecRgba.data(), 0, nullptr) == 0) {
        const std::string strWhy = image.message;
        png_image_free(&image);
        throw std::runtime_error("cannot read the PNG: " + strWhy);
    }
    m_nWidth = static_cast<int>(image.width);
    m_nHeight = static_cast<int>(image.height);
}

bool PngPicture::IsBadgeColour(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) {
        return false;
    }
    // In a picture 100 wide, (3, 2) is pixel 203 and starts at byte 812. The alpha byte p[3] is
    // not compared.
    const std::size_t nPixel = static_cast<std::size_t>(y) * static_cast<std::size_t>(m_nWidth) +
                               static_cast<std::size_t>(x);
    const std::uint8_t* p = &m_vecRgba[nPixel * 4];
    constexpr std::uint32_t c = NavmarkChromium::kBadgeColour;
    return Near(p[0], c >> 16) && Near(p[1], c >> 8) && Near(p[2], c);
}

int PngPicture::BadgePixels(const NavmarkChromium::MarkRect& rect) const {
    int nCount = 0;
    // Rounding down takes in pixels covered only in part: x 10.5 with width 20 visits columns 10
    // to 30.
    const int nTop = std::max(0, static_cast<int>(std::floor(rect.y)));
    const int nLeft = std::max(0, static_cast<int>(std::floor(rect.x)));
    for (int y = nTop; y < rect.y + rect.height && y < m_nHeight; ++y) {
        for (int x = nLeft; x < rect.x + rect.width && x < m_nWidth; ++x) {
            nCount += IsBadgeColour(x, y) ? 1 : 0;
        }
    }
    return nCount;
}

int PngPicture::BadgePixelsOutside(const std::vector<NavmarkChromium::MarkRect>& vecRects) const {
    int nCount = 0;
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            // With no rectangles none_of is true, so each badge-coloured pixel of the picture is
            // counted.
            if (IsBadgeColour(x, y) &&
                std::none_of(vecRects.begin(), vecRects.end(),
                             [&](const auto& rect) { return Inside(x, y, rect); })) {
                ++nCount;
            }
        }
    }
    return nCount;
}

} // namespace NavmarkChromiumTest
