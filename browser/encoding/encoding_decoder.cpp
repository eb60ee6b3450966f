/*
 * Turns encoding labels into encoding names, and bytes in a named encoding into UTF-8.
 * DecodeToUtf8 picks a decoder by name; the single-byte encodings share one that is driven by an
 * index table. The decoders of the East Asian encodings pull bytes from a ByteQueue, hold an
 * unfinished character in local variables, compute a pointer from its bytes, look that up in an
 * index and write the result to an Output. No decoder keeps state between calls, so a text has to
 * be passed whole: a character split over two calls would not be put together again.
 */
#include "browser/encoding/encoding_decoder.h"

#include "browser/encoding/encoding_tables.h"
#include "browser/text/ascii.h"
#include "browser/text/utf8_runs.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace NavmarkBrowser {

namespace {

using EncodingTables::IndexEntry;

constexpr char32_t kReplacement = 0xFFFD;
// Lies outside 0 to 255, so it cannot be taken for a byte, and outside the ranges the decoders
// test, so InRange and IsAscii are false for it.
constexpr int kEndOfQueue = -1;

// Writes one code point in one to four bytes, the lead byte carrying the top bits and each later
// byte six more. U+20AC takes the three-byte branch and gives E2 82 AC. Nothing is checked here:
// keeping out surrogates and values above U+10FFFF is up to the callers.
void AppendUtf8(std::string& strOut, char32_t cp) {
    if (cp < 0x80) {
        strOut += static_cast<char>(cp);
    } else if (cp < 0x800) {
        strOut += static_cast<char>(0xC0 | (cp >> 6));
        strOut += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        strOut += static_cast<char>(0xE0 | (cp >> 12));
        strOut += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        strOut += static_cast<char>(0xF0 | (cp >> 18));
        strOut += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        strOut += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        strOut += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// A missing index is a fault of the built-in tables, not of the input, hence logic_error.
// DecodeToUtf8 makes sure that a single-byte index exists before it gets this far.
std::span<const IndexEntry> IndexNamed(std::string_view strName) {
    for (const auto& index : EncodingTables::Indexes()) {
        if (index.strName == strName) {
            return index.entries;
        }
    }
    throw std::logic_error("no encoding index " + std::string(strName));
}

// The code point at a pointer of an index; null when the index has none there.
std::optional<char32_t> Lookup(std::span<const IndexEntry> index, std::uint32_t nPointer) {
    // A binary search, so the entries have to be in ascending order of nPointer. The search stops
    // at the first entry not below the wanted pointer, which may be a later one when the index has
    // a gap; the test after it tells the two apart.
    const auto it = std::lower_bound(
        index.begin(), index.end(), nPointer,
        [](const IndexEntry& entry, std::uint32_t nWanted) { return entry.nPointer < nWanted; });
    if (it == index.end() || it->nPointer != nPointer) {
        return std::nullopt;
    }
    return it->cp;
}

bool InRange(int nByte, int nLow, int nHigh) {
    return nByte >= nLow && nByte <= nHigh;
}

bool IsAscii(int nByte) {
    return InRange(nByte, 0x00, 0x7F);
}

// Reads the bytes one at a time, with the end of the bytes as one more item; the decoders
// below put bytes back ("restore") by stepping back, which never goes before a byte that they
// consumed for good.
class ByteQueue {
public:
    explicit ByteQueue(std::string_view bytes) : m_bytes(bytes) {}
    // True only once Read has returned the end, not when the last byte has been read. The
    // decoders' loops therefore run one more time after the last byte, which is where they report
    // an unfinished character.
    bool Done() const { return m_bEnded; }
    int Read() {
        if (m_nAt < m_bytes.size()) {
            // Without the cast, a byte of 0xFF would become -1 where char is signed and look like
            // the end of the queue.
            return static_cast<unsigned char>(m_bytes[m_nAt++]);
        }
        m_bEnded = true;
        return kEndOfQueue;
    }
    // The bytes not read yet, and passing over some of them.
    std::string_view Rest() const { return m_bytes.substr(m_nAt); }
    void Skip(std::size_t nCount) { m_nAt += nCount; }
    // Puts back the last nCount bytes read (not counting the end).
    void Restore(std::size_t nCount) {
        // Clearing the flag matters even for a count of 0: it makes a decoder's loop run again
        // after the end was read, so that the end is read a second time in another state.
        m_bEnded = false;
        m_nAt -= nCount;
    }

private:
    std::string_view m_bytes;
    std::size_t m_nAt = 0;
    bool m_bEnded = false;
};

// Collects the decoded text as UTF-8. The reserved size is only a starting guess, as the text can
// outgrow its bytes: a UTF-16 unit of two bytes may need three. Take moves the text out, so it
// comes last.
class Output {
public:
    explicit Output(std::size_t nReserve) { m_str.reserve(nReserve); }
    void Emit(char32_t cp) { AppendUtf8(m_str, cp); }
    void Error() { AppendUtf8(m_str, kReplacement); }
    void Append(std::string_view str) { m_str.append(str); }
    std::string Take() && { return std::move(m_str); }

private:
    std::string m_str;
};

// A lead and its trail: the code point they decode to, or U+FFFD, and the trail read again on
// its own when it is ASCII.
void EmitOrPutBack(Output& out, ByteQueue& queue, std::optional<char32_t> optCp, int nByte) {
    if (optCp) {
        out.Emit(*optCp);
        return;
    }
    // An ASCII byte after a bad lead may be markup, such as a quote or an angle bracket, and must
    // not be swallowed with the lead. A trail that is not ASCII is consumed, and the pair gives a
    // single U+FFFD. The end of the queue never gets here, as the callers deal with it first.
    if (IsAscii(nByte)) {
        queue.Restore(1);
    }
    out.Error();
}

// Alternates between copying well-formed runs whole and stepping byte by byte through what stopped
// the run. nNeeded is the number of continuation bytes the current lead asks for, nSeen how many
// have come, and nLower and nUpper bound the next one.
std::string DecodeUtf8(std::string_view bytes) {
    Output out(bytes.size());
    ByteQueue queue(bytes);
    char32_t cp = 0;
    int nSeen = 0;
    int nNeeded = 0;
    int nLower = 0x80;
    int nUpper = 0xBF;
    while (!queue.Done()) {
        if (nNeeded == 0) {
            // Well-formed sequences decode to themselves: copied as they stand.
            const std::string_view rest = queue.Rest();
            const std::size_t nRun = EndOfWellFormed(rest, 0);
            out.Append(rest.substr(0, nRun));
            queue.Skip(nRun);
        }
        const int nByte = queue.Read();
        if (nByte == kEndOfQueue) {
            // A sequence cut off by the end gives one U+FFFD, however many of its bytes were
            // there.
            if (nNeeded != 0) {
                out.Error();
            }
            break;
        }
        if (nNeeded == 0) {
            if (IsAscii(nByte)) {
                out.Emit(static_cast<char32_t>(nByte));
            } else if (InRange(nByte, 0xC2, 0xDF)) {
                nNeeded = 1;
                cp = static_cast<char32_t>(nByte & 0x1F);
            } else if (InRange(nByte, 0xE0, 0xEF)) {
                // The narrower bounds apply to the first continuation byte only. After E0 they
                // shut out overlong forms, after ED the surrogates; below, F0 and F4 do the same
                // for overlong forms and for values above U+10FFFF.
                nLower = nByte == 0xE0 ? 0xA0 : 0x80;
                nUpper = nByte == 0xED ? 0x9F : 0xBF;
                nNeeded = 2;
                cp = static_cast<char32_t>(nByte & 0x0F);
            } else if (InRange(nByte, 0xF0, 0xF4)) {
                nLower = nByte == 0xF0 ? 0x90 : 0x80;
                nUpper = nByte == 0xF4 ? 0x8F : 0xBF;
                nNeeded = 3;
                cp = static_cast<char32_t>(nByte & 0x07);
            } else {
                out.Error();
            }
            continue;
        }
        if (!InRange(nByte, nLower, nUpper)) {
            cp = 0;
            nNeeded = nSeen = 0;
            nLower = 0x80;
            nUpper = 0xBF;
            // The byte that breaks a sequence may start a character of its own, so it is read
            // again with the state cleared. E2 82 41 gives one U+FFFD and then A, while E0 80 80
            // gives three U+FFFD, as each 80 is then read as a stray byte.
            queue.Restore(1);
            out.Error();
            continue;
        }
        nLower = 0x80;
        nUpper = 0xBF;
        cp = (cp << 6) | static_cast<char32_t>(nByte & 0x3F);
        if (++nSeen == nNeeded) {
            out.Emit(cp);
            cp = 0;
            nNeeded = nSeen = 0;
        }
    }
    return std::move(out).Take();
}

// Joins bytes into 16-bit units and surrogate pairs into code points. optLead holds a high
// surrogate until the next unit is known.
std::string DecodeUtf16(std::string_view bytes, bool bBigEndian) {
    Output out(bytes.size());
    std::optional<char16_t> optLead;
    std::size_t nAt = 0;
    for (; nAt + 1 < bytes.size(); nAt += 2) {
        const auto nFirst = static_cast<unsigned char>(bytes[nAt]);
        const auto nSecond = static_cast<unsigned char>(bytes[nAt + 1]);
        const auto unit =
            static_cast<char16_t>(bBigEndian ? (nFirst << 8) | nSecond : (nSecond << 8) | nFirst);
        if (optLead) {
            const char16_t lead = *optLead;
            optLead.reset();
            if (unit >= 0xDC00 && unit <= 0xDFFF) {
                // Each surrogate carries ten bits. D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200
                // = U+1F600.
                out.Emit(0x10000 + ((static_cast<char32_t>(lead) - 0xD800) << 10) +
                         (unit - 0xDC00));
                continue;
            }
            out.Error(); // the unit is read again below
        }
        if (unit >= 0xD800 && unit <= 0xDBFF) {
            optLead = unit;
        } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
            out.Error();
        } else {
            out.Emit(unit);
        }
    }
    // A high surrogate without a partner and an odd last byte give one U+FFFD between them, even
    // when both are there.
    if (optLead || nAt < bytes.size()) {
        out.Error();
    }
    return std::move(out).Take();
}

// Bytes below 0x80 stand for themselves, and the index covers the upper half, its pointer 0 being
// byte 0x80. The index is first spread into an array, so each byte costs one access rather than a
// search; bytes it has no entry for keep U+FFFD.
std::string DecodeSingleByte(std::string_view bytes, std::string_view strIndex) {
    std::array<char32_t, 128> table{};
    table.fill(kReplacement);
    for (const IndexEntry& entry : IndexNamed(strIndex)) {
        if (entry.nPointer < table.size()) {
            table[entry.nPointer] = entry.cp;
        }
    }
    Output out(bytes.size());
    for (const char ch : bytes) {
        const auto nByte = static_cast<unsigned char>(ch);
        out.Emit(nByte < 0x80 ? nByte : table[nByte - 0x80]);
    }
    return std::move(out).Take();
}

std::string DecodeXUserDefined(std::string_view bytes) {
    Output out(bytes.size());
    for (const char ch : bytes) {
        const auto nByte = static_cast<unsigned char>(ch);
        // Maps 0x80 to 0xFF onto U+F780 to U+F7FF, so no byte is lost and each can be recovered
        // from its character.
        out.Emit(nByte < 0x80 ? nByte : 0xF780 + nByte - 0x80);
    }
    return std::move(out).Take();
}

std::optional<char32_t> Gb18030RangesCodePoint(std::span<const IndexEntry> ranges,
                                               std::uint32_t nPointer) {
    // The four-byte pointers have a hole between two blocks and an upper end. They are turned down
    // here because the search below would otherwise extend the range before them into code points
    // that do not belong to them.
    if ((nPointer > 39419 && nPointer < 189000) || nPointer > 1237575) {
        return std::nullopt;
    }
    // This pointer is an exception to the ranges, so it has to be dealt with before the search.
    if (nPointer == 7457) {
        return 0xE7C7;
    }
    // Each entry gives only the start of a range. The search finds the first range that starts
    // after the pointer, so the one before it holds the pointer, and the distance from its start
    // carries over to the code point.
    const auto it = std::upper_bound(
        ranges.begin(), ranges.end(), nPointer,
        [](std::uint32_t nWanted, const IndexEntry& entry) { return nWanted < entry.nPointer; });
    if (it == ranges.begin()) {
        return std::nullopt;
    }
    const IndexEntry& range = *(it - 1);
    return range.cp + (nPointer - range.nPointer);
}

// gb18030, which GBK decodes with too.
std::string DecodeGb18030(std::string_view bytes) {
    const auto index = IndexNamed("gb18030");
    const auto ranges = IndexNamed("gb18030-ranges");
    Output out(bytes.size());
    ByteQueue queue(bytes);
    // Zero means that the byte has not been seen. The three fill in order, and the loop tests the
    // latest first, so a byte is always judged by the longest sequence it could continue.
    int nFirst = 0;
    int nSecond = 0;
    int nThird = 0;
    while (!queue.Done()) {
        const int nByte = queue.Read();
        if (nByte == kEndOfQueue) {
            if (nFirst != 0 || nSecond != 0 || nThird != 0) {
                out.Error();
            }
            break;
        }
        if (nThird != 0) {
            if (!InRange(nByte, 0x30, 0x39)) {
                // Only the first byte is given up; the second, third and current bytes are read
                // again. 81 30 81 41 gives U+FFFD, then the digit 0, then the pair 81 41 is
                // decoded on its own.
                queue.Restore(3);
                nFirst = nSecond = nThird = 0;
                out.Error();
                continue;
            }
            // The four bytes are digits of a mixed-base number, with bases 126, 10, 126 and 10
            // from the first to the last. 81 30 81 30 gives 0, and 90 30 81 30 gives 15 * 10 * 126
            // * 10 = 189000, the first pointer after the hole.
            const auto nPointer = static_cast<std::uint32_t>(
                (((nFirst - 0x81) * 10 + (nSecond - 0x30)) * 126 + (nThird - 0x81)) * 10 + nByte -
                0x30);
            nFirst = nSecond = nThird = 0;
            if (const auto optCp = Gb18030RangesCodePoint(ranges, nPointer)) {
                out.Emit(*optCp);
            } else {
                out.Error();
            }
            continue;
        }
        if (nSecond != 0) {
            if (InRange(nByte, 0x81, 0xFE)) {
                nThird = nByte;
                continue;
            }
            queue.Restore(2);
            nFirst = nSecond = 0;
            out.Error();
            continue;
        }
        if (nFirst != 0) {
            if (InRange(nByte, 0x30, 0x39)) {
                nSecond = nByte;
                continue;
            }
            const int nLead = nFirst;
            nFirst = 0;
            std::optional<char32_t> optCp;
            if (InRange(nByte, 0x40, 0x7E) || InRange(nByte, 0x80, 0xFE)) {
                // Trail bytes skip 0x7F, and the larger offset closes that gap: 0x7E gives 62 and
                // 0x80 gives 63. That makes 63 + 127 = 190 trails for each lead.
                const int nOffset = nByte < 0x7F ? 0x40 : 0x41;
                optCp = Lookup(
                    index, static_cast<std::uint32_t>((nLead - 0x81) * 190 + (nByte - nOffset)));
            }
            EmitOrPutBack(out, queue, optCp, nByte);
            continue;
        }
        if (IsAscii(nByte)) {
            out.Emit(static_cast<char32_t>(nByte));
        } else if (nByte == 0x80) {
            out.Emit(0x20AC);
        } else if (nByte == 0xFF) {
            out.Error();
        } else {
            nFirst = nByte;
        }
    }
    return std::move(out).Take();
}

// Handles sequences of two bytes, and of three when they start with 0x8F. In the three-byte form
// the second byte takes the lead's place and bJis0212 remembers which index the pair belongs to.
std::string DecodeEucJp(std::string_view bytes) {
    const auto jis0208 = IndexNamed("jis0208");
    const auto jis0212 = IndexNamed("jis0212");
    Output out(bytes.size());
    ByteQueue queue(bytes);
    bool bJis0212 = false;
    int nLead = 0;
    while (!queue.Done()) {
        const int nByte = queue.Read();
        if (nByte == kEndOfQueue) {
            if (nLead != 0) {
                out.Error();
            }
            break;
        }
        // After 0x8E one byte gives a half-width katakana directly, without an index: 8E B1 gives
        // U+FF71.
        if (nLead == 0x8E && InRange(nByte, 0xA1, 0xDF)) {
            nLead = 0;
            out.Emit(static_cast<char32_t>(0xFF61 - 0xA1 + nByte));
            continue;
        }
        if (nLead == 0x8F && InRange(nByte, 0xA1, 0xFE)) {
            bJis0212 = true;
            nLead = nByte;
            continue;
        }
        if (nLead != 0) {
            const int nLeadByte = nLead;
            nLead = 0;
            std::optional<char32_t> optCp;
            // A lead of 0x8E or 0x8F that gets here had an unfitting trail. It fails the range
            // test, so no pointer is computed from it and the pair counts as an error.
            if (InRange(nLeadByte, 0xA1, 0xFE) && InRange(nByte, 0xA1, 0xFE)) {
                optCp = Lookup(bJis0212 ? jis0212 : jis0208,
                               static_cast<std::uint32_t>((nLeadByte - 0xA1) * 94 + nByte - 0xA1));
            }
            // Reset whether or not the lookup worked, or the next two-byte character would be
            // looked up in the wrong index.
            bJis0212 = false;
            EmitOrPutBack(out, queue, optCp, nByte);
            continue;
        }
        if (IsAscii(nByte)) {
            out.Emit(static_cast<char32_t>(nByte));
        } else if (nByte == 0x8E || nByte == 0x8F || InRange(nByte, 0xA1, 0xFE)) {
            nLead = nByte;
        } else {
            out.Error();
        }
    }
    return std::move(out).Take();
}

// A stateful encoding: escape sequences switch the character set for the bytes that follow. state
// is what the next byte means, while outputState is the set last chosen, to which a broken escape
// sequence returns. bOutput is true from a valid escape sequence until something else is read.
std::string DecodeIso2022Jp(std::string_view bytes) {
    enum class State { Ascii, Roman, Katakana, LeadByte, TrailByte, EscapeStart, Escape };
    const auto jis0208 = IndexNamed("jis0208");
    Output out(bytes.size());
    ByteQueue queue(bytes);
    State state = State::Ascii;
    State outputState = State::Ascii;
    int nLead = 0;
    bool bOutput = false;
    while (!queue.Done()) {
        const int nByte = queue.Read();
        switch (state) {
        case State::Ascii:
        case State::Roman:
        case State::Katakana:
        case State::LeadByte:
            if (nByte == 0x1B) {
                state = State::EscapeStart;
                continue;
            }
            if (nByte == kEndOfQueue) {
                break;
            }
            bOutput = false;
            if (state == State::Katakana && InRange(nByte, 0x21, 0x5F)) {
                out.Emit(static_cast<char32_t>(0xFF61 - 0x21 + nByte));
            } else if (state == State::LeadByte && InRange(nByte, 0x21, 0x7E)) {
                nLead = nByte;
                state = State::TrailByte;
            } else if (state == State::Roman && nByte == 0x5C) {
                out.Emit(0x00A5);
            } else if (state == State::Roman && nByte == 0x7E) {
                out.Emit(0x203E);
            } else if ((state == State::Ascii || state == State::Roman) && IsAscii(nByte) &&
                       nByte != 0x0E && nByte != 0x0F) {
                out.Emit(static_cast<char32_t>(nByte));
            } else {
                out.Error();
            }
            continue;
        case State::TrailByte:
            if (nByte == 0x1B) {
                state = State::EscapeStart;
                out.Error();
                continue;
            }
            // Set before the byte is looked at, so that good and bad pairs alike go on with the
            // next lead. Unlike in the other decoders, a bad trail is not read again, even if it
            // is ASCII.
            state = State::LeadByte;
            if (nByte == kEndOfQueue) {
                // Lets the loop run once more, so that the end is read again in the LeadByte
                // state, which leaves the loop.
                queue.Restore(0);
                out.Error();
                continue;
            }
            if (InRange(nByte, 0x21, 0x7E)) {
                const auto optCp =
                    Lookup(jis0208, static_cast<std::uint32_t>((nLead - 0x21) * 94 + nByte - 0x21));
                if (optCp) {
                    out.Emit(*optCp);
                    continue;
                }
            }
            out.Error();
            continue;
        case State::EscapeStart:
            if (nByte == 0x24 || nByte == 0x28) {
                nLead = nByte;
                state = State::Escape;
                continue;
            }
            if (nByte != kEndOfQueue) {
                // The escape byte alone becomes U+FFFD; the byte after it is read again as text in
                // the set that was in force.
                queue.Restore(1);
            } else {
                queue.Restore(0);
            }
            bOutput = false;
            state = outputState;
            out.Error();
            continue;
        case State::Escape: {
            const int nLeadByte = nLead;
            nLead = 0;
            std::optional<State> optState;
            if (nLeadByte == 0x28 && nByte == 0x42) {
                optState = State::Ascii;
            } else if (nLeadByte == 0x28 && nByte == 0x4A) {
                optState = State::Roman;
            } else if (nLeadByte == 0x28 && nByte == 0x49) {
                optState = State::Katakana;
            } else if (nLeadByte == 0x24 && (nByte == 0x40 || nByte == 0x42)) {
                optState = State::LeadByte;
            }
            if (optState) {
                state = outputState = *optState;
                // Two escape sequences with no character between them give a U+FFFD, though the
                // switch still takes effect. The old value is saved because the flag has to be set
                // for the next sequence in either case.
                const bool bWasOutput = bOutput;
                bOutput = true;
                if (bWasOutput) {
                    out.Error();
                }
                continue;
            }
            // Puts back everything after the escape byte: the byte kept in nLead and the current
            // one, or just the former at the end, which is no byte. A text that ends in 1B 28 thus
            // gives U+FFFD and an opening parenthesis.
            queue.Restore(nByte == kEndOfQueue ? 1 : 2);
            bOutput = false;
            state = outputState;
            out.Error();
            continue;
        }
        }
        break; // the end of the bytes in a state that reads characters
    }
    return std::move(out).Take();
}

// The decoders that read a lead byte, then one trail byte: fnSingle handles a byte with no lead
// before it and says whether it is a lead; fnPair emits what a lead and its trail decode to and
// says whether they do. A pair that decodes to nothing gives U+FFFD, and its trail byte, when
// it is ASCII, is read again on its own.
template <class Single, class Pair>
std::string DecodeLeadAndTrail(std::string_view bytes, Single fnSingle, Pair fnPair) {
    Output out(bytes.size());
    ByteQueue queue(bytes);
    int nLead = 0;
    while (!queue.Done()) {
        const int nByte = queue.Read();
        if (nByte == kEndOfQueue) {
            if (nLead != 0) {
                out.Error();
            }
            break;
        }
        if (nLead != 0) {
            const int nLeadByte = nLead;
            nLead = 0;
            // fnPair must write nothing when it returns false, because the U+FFFD for the pair is
            // added here.
            if (fnPair(nLeadByte, nByte, out)) {
                continue;
            }
            if (IsAscii(nByte)) {
                queue.Restore(1);
            }
            out.Error();
            continue;
        }
        if (fnSingle(nByte, out)) {
            nLead = nByte;
        }
    }
    return std::move(out).Take();
}

bool EmitLookup(Output& out, std::span<const IndexEntry> index,
                std::optional<std::uint32_t> optPointer) {
    const auto optCp = optPointer ? Lookup(index, *optPointer) : std::nullopt;
    if (optCp) {
        out.Emit(*optCp);
    }
    return optCp.has_value();
}

// Big5's and EUC-KR's bytes on their own: ASCII, or a lead from 0x81 to 0xFE.
bool AsciiOrLead(int nByte, Output& out) {
    if (IsAscii(nByte)) {
        out.Emit(static_cast<char32_t>(nByte));
        return false;
    }
    if (InRange(nByte, 0x81, 0xFE)) {
        return true;
    }
    out.Error();
    return false;
}

std::string DecodeBig5(std::string_view bytes) {
    const auto index = IndexNamed("big5");
    const auto fnPair = [&index](int nLead, int nByte, Output& out) {
        std::optional<std::uint32_t> optPointer;
        if (InRange(nByte, 0x40, 0x7E) || InRange(nByte, 0xA1, 0xFE)) {
            // Trails come in two blocks, 0x40 to 0x7E and 0xA1 to 0xFE. The offset 0x62 makes 0xA1
            // give 63, right after 0x7E with 62, so each lead has 63 + 94 = 157 trails.
            const int nOffset = nByte < 0x7F ? 0x40 : 0x62;
            optPointer = static_cast<std::uint32_t>((nLead - 0x81) * 157 + nByte - nOffset);
        }
        // Four pointers decode to a letter and a combining mark.
        if (optPointer == 1133u || optPointer == 1135u || optPointer == 1164u ||
            optPointer == 1166u) {
            // An index entry holds one code point, so these pairs are written out here. 88 62
            // gives 7 * 157 + 34 = 1133, and so U+00CA followed by U+0304.
            out.Emit(*optPointer < 1164u ? 0x00CA : 0x00EA);
            out.Emit(*optPointer == 1133u || *optPointer == 1164u ? 0x0304 : 0x030C);
            return true;
        }
        return EmitLookup(out, index, optPointer);
    };
    return DecodeLeadAndTrail(bytes, AsciiOrLead, fnPair);
}

std::string DecodeShiftJis(std::string_view bytes) {
    const auto jis0208 = IndexNamed("jis0208");
    const auto fnSingle = [](int nByte, Output& out) {
        if (IsAscii(nByte) || nByte == 0x80) {
            out.Emit(static_cast<char32_t>(nByte));
        } else if (InRange(nByte, 0xA1, 0xDF)) {
            out.Emit(static_cast<char32_t>(0xFF61 - 0xA1 + nByte));
        } else if (InRange(nByte, 0x81, 0x9F) || InRange(nByte, 0xE0, 0xFC)) {
            return true;
        } else {
            out.Error();
        }
        return false;
    };
    const auto fnPair = [&jis0208](int nLead, int nByte, Output& out) {
        std::optional<std::uint32_t> optPointer;
        if (InRange(nByte, 0x40, 0x7E) || InRange(nByte, 0x80, 0xFC)) {
            const int nOffset = nByte < 0x7F ? 0x40 : 0x41;
            // Leads come in two blocks too, with the half-width katakana between them. 0x9F gives
            // 30 and 0xE0 gives 31, so the pointers run on without a gap.
            const int nLeadOffset = nLead < 0xA0 ? 0x81 : 0xC1;
            optPointer = static_cast<std::uint32_t>((nLead - nLeadOffset) * 188 + nByte - nOffset);
        }
        if (optPointer && *optPointer >= 8836 && *optPointer <= 10715) {
            // Computed rather than looked up: F0 40 gives 47 * 188 = 8836 and U+E000, and F9 FC
            // gives 10715 and U+E757.
            out.Emit(0xE000 - 8836 + *optPointer); // the private use area
            return true;
        }
        return EmitLookup(out, jis0208, optPointer);
    };
    return DecodeLeadAndTrail(bytes, fnSingle, fnPair);
}

std::string DecodeEucKr(std::string_view bytes) {
    const auto index = IndexNamed("euc-kr");
    const auto fnPair = [&index](int nLead, int nByte, Output& out) {
        // All trails from 0x41 to 0xFE count, with no gap to close, which makes 190 for each lead.
        // Those that stand for nothing are missing from the index and fail in the lookup.
        return EmitLookup(out, index,
                          InRange(nByte, 0x41, 0xFE) ? std::optional(static_cast<std::uint32_t>(
                                                           (nLead - 0x81) * 190 + nByte - 0x41))
                                                     : std::nullopt);
    };
    return DecodeLeadAndTrail(bytes, AsciiOrLead, fnPair);
}

} // namespace

std::optional<std::string_view> EncodingOfLabel(std::string_view strLabel) {
    // The table is compared exactly, so its labels have to be in lower case to be found.
    const std::string strLower = AsciiLower(TrimAsciiWhitespace(strLabel));
    for (const auto& label : EncodingTables::Labels()) {
        if (label.strLabel == strLower) {
            return label.strEncoding;
        }
    }
    return std::nullopt;
}

std::string DecodeToUtf8(std::string_view bytes, std::string_view strEncoding) {
    using Decoder = std::string (*)(std::string_view);
    struct NamedDecoder {
        std::string_view strName;
        Decoder fnDecode;
    };
    // Encodings with a decoder of their own, tried before the single-byte ones. Names are compared
    // exactly, letter case included, so callers should pass what EncodingOfLabel returned and not
    // a label.
    static constexpr std::array kDecoders{
        NamedDecoder{"UTF-8", DecodeUtf8},
        NamedDecoder{"UTF-16LE", [](std::string_view b) { return DecodeUtf16(b, false); }},
        NamedDecoder{"UTF-16BE", [](std::string_view b) { return DecodeUtf16(b, true); }},
        NamedDecoder{"gb18030", DecodeGb18030},
        NamedDecoder{"GBK", DecodeGb18030},
        NamedDecoder{"Big5", DecodeBig5},
        NamedDecoder{"EUC-JP", DecodeEucJp},
        NamedDecoder{"ISO-2022-JP", DecodeIso2022Jp},
        NamedDecoder{"Shift_JIS", DecodeShiftJis},
        NamedDecoder{"EUC-KR", DecodeEucKr},
        NamedDecoder{"x-user-defined", DecodeXUserDefined},
        NamedDecoder{"replacement",
                     [](std::string_view b) {
                         // The input is never decoded: any text that is not empty gives one
                         // U+FFFD, whatever its length.
                         return b.empty() ? std::string() : std::string("\xEF\xBF\xBD");
                     }},
    };
    for (const NamedDecoder& decoder : kDecoders) {
        if (decoder.strName == strEncoding) {
            return decoder.fnDecode(bytes);
        }
    }
    // Going through the labels first ensures that the name is that of an encoding. An index name
    // alone, such as jis0208, would otherwise be taken for a single-byte encoding.
    for (const auto& label : EncodingTables::Labels()) {
        if (label.strEncoding == strEncoding) {
            // Single-byte indexes are named after their encoding in lower case. ISO-8859-8-I maps
            // its bytes as ISO-8859-8 does and has no index of its own name.
            const std::string strIndex =
                strEncoding == "ISO-8859-8-I" ? "iso-8859-8" : AsciiLower(strEncoding);
            for (const auto& index : EncodingTables::Indexes()) {
                // Checked here so that an encoding without an index ends in the invalid_argument
                // below rather than in the logic_error of IndexNamed.
                if (index.strName == strIndex) {
                    return DecodeSingleByte(bytes, strIndex);
                }
            }
            break;
        }
    }
    throw std::invalid_argument("no decoder for the encoding " + std::string(strEncoding));
}

} // namespace NavmarkBrowser
