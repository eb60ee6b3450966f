// One JSON text written into a string as it goes. Nothing is built to be taken apart later, so
// that running out of memory part way leaves only the string to free, and freeing it allocates
// nothing (a JSON document object allocates as it is destroyed, and a second failure while the
// stack unwinds would end the process).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace NavmarkCli {

class JsonWriter {
public:
    // Appends to strOut. nIndent: the spaces of each level, one member or element a line; -1:
    // all on one line, without spaces.
    JsonWriter(std::string& strOut, int nIndent);

    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    // The name of the next member of the object open; its value follows.
    void Key(std::string_view strKey);
    // UTF-8 text; an ill-formed sequence is written as U+FFFD.
    void String(std::string_view str);
    void Number(long long nValue);
    void Number(double value);
    void Bool(bool bValue);
    void Null();

    // Key and value at once.
    template <typename T>
    void Member(std::string_view strKey, const T& value) {
        Key(strKey);
        Write(value);
    }

private:
    void Write(std::string_view str) { String(str); }
    void Write(const std::string& str) { String(str); }
    void Write(const char* psz) { String(psz); }
    void Write(int nValue) { Number(static_cast<long long>(nValue)); }
    void Write(long long nValue) { Number(nValue); }
    void Write(double value) { Number(value); }
    void Write(bool bValue) { Bool(bValue); }
    void Write(const std::vector<std::string>& vecStrings) {
        BeginArray();
        for (const std::string& str : vecStrings) {
            String(str);
        }
        EndArray();
    }

    void BeforeValue();
    void AppendString(std::string_view str);
    void Open(char chOpen);
    void Close(char chClose);
    void NewLine(std::size_t nLevel);

    // The nesting of the programs' own output is fixed and shallow.
    static constexpr std::size_t kMaxLevels = 16;
    std::string& m_strOut;
    int m_nIndent;
    std::array<bool, kMaxLevels> m_arrHasMembers{};
    std::size_t m_nLevels = 0;
    bool m_bAfterKey = false;
};

} // namespace NavmarkCli
