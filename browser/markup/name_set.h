// A fixed set of element names, asked about for nearly every tag the markup limits read.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace NavmarkBrowser::Markup {

// A fixed set of names, tested by one hash and one comparison instead of a comparison with
// each name in turn (the longer lists below are asked about for nearly every tag).
class NameSet {
public:
    NameSet(std::initializer_list<std::string_view> names) {
        std::size_t nSlots = 16;
        while (nSlots < names.size() * 4) {
            nSlots *= 2;
        }
        m_vecSlots.resize(nSlots);
        m_nMask = nSlots - 1;
        for (const std::string_view strName : names) {
            m_nMaxLength = std::max(m_nMaxLength, strName.size());
            if (strName.size() < m_arrFirstBytes.size()) {
                m_arrFirstBytes[strName.size()] |= FirstByteBit(strName);
            }
            std::size_t nSlot = Hash(strName) & m_nMask;
            while (!m_vecSlots[nSlot].empty() && m_vecSlots[nSlot] != strName) {
                nSlot = (nSlot + 1) & m_nMask;
            }
            m_vecSlots[nSlot] = strName;
        }
    }

    bool Contains(std::string_view strName) const {
        if (strName.empty() || strName.size() > m_nMaxLength) {
            return false;
        }
        if (strName.size() < m_arrFirstBytes.size() &&
            (m_arrFirstBytes[strName.size()] & FirstByteBit(strName)) == 0) {
            return false; // no name of that length starts so
        }
        for (std::size_t nSlot = Hash(strName) & m_nMask;; nSlot = (nSlot + 1) & m_nMask) {
            const std::string_view strSlot = m_vecSlots[nSlot];
            if (strSlot.empty()) {
                return false;
            }
            if (strSlot == strName) {
                return true;
            }
        }
    }

private:
    static std::size_t Hash(std::string_view str) {
        std::uint32_t nHash = 2166136261U;
        for (const char ch : str) {
            nHash = (nHash ^ static_cast<unsigned char>(ch)) * 16777619U;
        }
        return nHash;
    }

    // A name's first byte as one of 32 bits (its low five bits): a test that passes over most
    // names outside the set before any hash.
    static std::uint32_t FirstByteBit(std::string_view str) {
        return std::uint32_t{1} << (static_cast<unsigned char>(str.front()) & 31U);
    }

    std::vector<std::string_view> m_vecSlots; // empty: a free slot
    // For each length below 16, the first bytes of the names of that length.
    std::array<std::uint32_t, 16> m_arrFirstBytes{};
    std::size_t m_nMask = 0;
    std::size_t m_nMaxLength = 0;
};

} // namespace NavmarkBrowser::Markup
