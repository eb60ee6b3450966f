# Writes the HTML loader's encoding tables (labels and indexes) as C++ from the web standards'
# data files. Run as a script: cmake -DDATA_DIR=... -DOUTPUT=... -P NavmarkEncodingTables.cmake

if(NOT EXISTS "${DATA_DIR}/whatwg-encodings.json")
    message(FATAL_ERROR "The encoding label table ${DATA_DIR}/whatwg-encodings.json is missing; "
                        "set NAVMARK_WEB_DATA_DIR to the folder of the web standards' data")
endif()

file(READ "${DATA_DIR}/whatwg-encodings.json" strJson)
set(strLabels "")
set(listSingleByte "")
string(JSON nGroups LENGTH "${strJson}")
math(EXPR nLastGroup "${nGroups} - 1")
foreach(nGroup RANGE ${nLastGroup})
    string(JSON strHeading GET "${strJson}" ${nGroup} heading)
    string(JSON nEncodings LENGTH "${strJson}" ${nGroup} encodings)
    math(EXPR nLastEncoding "${nEncodings} - 1")
    foreach(nEncoding RANGE ${nLastEncoding})
        string(JSON strName GET "${strJson}" ${nGroup} encodings ${nEncoding} name)
        if(strHeading STREQUAL "Legacy single-byte encodings")
            list(APPEND listSingleByte "${strName}")
        endif()
        string(JSON nLabels LENGTH "${strJson}" ${nGroup} encodings ${nEncoding} labels)
        math(EXPR nLastLabel "${nLabels} - 1")
        foreach(nLabel RANGE ${nLastLabel})
            string(JSON strLabel GET "${strJson}" ${nGroup} encodings ${nEncoding} labels ${nLabel})
            string(APPEND strLabels "    {\"${strLabel}\", \"${strName}\"},\n")
        endforeach()
    endforeach()
endforeach()

# One index as {pointer, code point} pairs in the file's order (ascending pointers).
function(navmark_read_index strIndex outEntries)
    set(strFile "${DATA_DIR}/whatwg-encoding-indexes/index-${strIndex}.txt")
    if(NOT EXISTS "${strFile}")
        message(FATAL_ERROR "The encoding index ${strFile} is missing")
    endif()
    file(READ "${strFile}" strText)
    string(REGEX REPLACE "#[^\n]*\n" "" strText "${strText}")
    string(REGEX REPLACE "\n[ \t]*\n" "\n" strText "${strText}")
    string(REGEX REPLACE "^[ \t]*\n" "" strText "${strText}")
    string(REGEX REPLACE " *([0-9]+)\t(0x[0-9A-F]+)[^\n]*\n" "{\\1, \\2}, " strText "${strText}")
    if(strText MATCHES "[^{}0-9A-Fx, ]")
        message(FATAL_ERROR "The encoding index ${strFile} holds a line this script cannot read")
    endif()
    set(${outEntries} "${strText}" PARENT_SCOPE)
endfunction()

set(strIndexes "")
set(strIndexList "")
set(listIndexes jis0208 jis0212 euc-kr gb18030 gb18030-ranges big5)
foreach(strName IN LISTS listSingleByte)
    string(TOLOWER "${strName}" strIndex)
    if(strIndex STREQUAL "iso-8859-8-i")
        continue() # decodes with the index of ISO-8859-8
    endif()
    list(APPEND listIndexes "${strIndex}")
endforeach()
foreach(strIndex IN LISTS listIndexes)
    navmark_read_index("${strIndex}" strEntries)
    string(MAKE_C_IDENTIFIER "${strIndex}" strId)
    string(APPEND strIndexes "const IndexEntry k_${strId}[] = {${strEntries}};\n")
    string(APPEND strIndexList "    {\"${strIndex}\", k_${strId}},\n")
endforeach()

file(WRITE "${OUTPUT}.tmp" "// Written by cmake/NavmarkEncodingTables.cmake from the Encoding Standard's data.
#include \"browser/encoding/encoding_tables.h\"

namespace NavmarkBrowser::EncodingTables {

namespace {

const Label kLabels[] = {
${strLabels}};

${strIndexes}
const NamedIndex kIndexes[] = {
${strIndexList}};

} // namespace

std::span<const Label> Labels() { return kLabels; }

std::span<const NamedIndex> Indexes() { return kIndexes; }

} // namespace NavmarkBrowser::EncodingTables
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
