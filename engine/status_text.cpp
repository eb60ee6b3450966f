#include "engine/status_text.h"

#include <charconv>

namespace NavmarkEngine {

namespace {

class WideWriter {
public:
    explicit WideWriter(StatusTextBuffer& buffer) : m_buffer(buffer) {}

    void Text(const char* psz) {
        while (*psz != '\0') {
            m_buffer[m_nLength++] = static_cast<OLECHAR>(*psz++);
        }
    }

    void Number(std::int32_t n) {
        char szDigits[12];
        const auto result = std::to_chars(szDigits, szDigits + sizeof szDigits, n);
        for (const char* p = szDigits; p != result.ptr; ++p) {
            m_buffer[m_nLength++] = static_cast<OLECHAR>(*p);
        }
    }

    std::size_t End() {
        m_buffer[m_nLength] = OLECHAR{0};
        return m_nLength;
    }

private:
    StatusTextBuffer& m_buffer;
    std::size_t m_nLength = 0;
};

} // namespace

std::size_t FormatStatusText(StatusTextBuffer& buffer, std::int32_t nPercent,
                             std::int32_t nMaxItems) {
    WideWriter writer(buffer);
    writer.Text("Navmark : ");
    writer.Number(nPercent);
    writer.Text(" % of ");
    writer.Number(nMaxItems);
    writer.Text(" items processed.");
    return writer.End();
}

} // namespace NavmarkEngine
