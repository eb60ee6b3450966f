// The cases of the host gate, shared by the unit tests (recording kernel) and the Wine tests
// (real processes), so that both check the same rows with the same expectations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace NavmarkHostGateCases {

// How a case's executable path is made from its folder and file name.
enum class HostPathForm {
    // root\folder\file
    Whole,
    // The file name alone, without any folder.
    BareName,
    // root\folder\file with enough folders in between that the path is longer than the
    // gate's 260-character buffer.
    LongerThanBuffer,
    // Padded so that the path's first 260 characters end with the admitted name, which the
    // file name begins with: the path cut to the buffer would look admitted.
    CutAfterAdmittedName,
};

struct AdmissionCase {
    std::string_view strName;
    std::string_view strFolder;
    std::string_view strFile;
    HostPathForm form;
    bool bAdmitted;
};

inline constexpr AdmissionCase AdmissionCases[] = {
    {"UpperCaseInAnyFolder", "Program Files\\Internet Explorer", "IEXPLORE.EXE",
     HostPathForm::Whole, true},
    {"MixedCase", "Browsers", "IExplore.Exe", HostPathForm::Whole, true},
    {"LowerCaseDeepFolder", "a\\b\\c\\d", "iexplore.exe", HostPathForm::Whole, true},
    {"Explorer", "Windows", "explorer.exe", HostPathForm::Whole, false},
    {"AdmittedNameWithSuffix", "Internet Explorer", "iexplore.exe.old", HostPathForm::Whole, false},
    {"AdmittedNameWithPrefix", "Internet Explorer", "myiexplore.exe", HostPathForm::Whole, false},
    {"NameWithoutExtension", "Internet Explorer", "iexplore", HostPathForm::Whole, false},
    {"FolderNamedLikeHost", "Internet Explorer\\iexplore.exe", "host.exe", HostPathForm::Whole,
     false},
    {"BareName", "", "iexplore.exe", HostPathForm::BareName, true},
    {"PathLongerThanBuffer", "Internet Explorer", "iexplore.exe", HostPathForm::LongerThanBuffer,
     false},
    {"PathCutAfterAdmittedName", "Internet Explorer", "iexplore.exe.old",
     HostPathForm::CutAfterAdmittedName, false},
};

// The gate's buffer size, and the length of the admitted name "iexplore.exe".
inline constexpr std::size_t HostPathLimit = 260;
inline constexpr std::size_t AdmittedNameLength = 12;

// True when a process can be started from the case's path under Wine. Wine starts no program
// from a path longer than 260 characters from inside a Windows process, and a process's own
// path always holds its folder.
constexpr bool IsStartableFromProcess(const AdmissionCase& admission) {
    return admission.form == HostPathForm::Whole;
}

// Lengthens strFolder by padding folders until it has nLength characters.
inline void PadFolder(std::string& strFolder, std::size_t nLength) {
    constexpr std::size_t nLongestPad = 100;
    while (strFolder.size() < nLength) {
        const std::size_t nRoom = nLength - strFolder.size();
        if (nRoom == 1) {
            strFolder += 'p';
        } else {
            strFolder += '\\';
            strFolder.append(nRoom - 1 < nLongestPad ? nRoom - 1 : nLongestPad, 'p');
        }
    }
}

// The executable path of a case below strRoot (a folder path without a trailing backslash).
inline std::string MakeHostPath(std::string_view strRoot, const AdmissionCase& admission) {
    if (admission.form == HostPathForm::BareName) {
        return std::string(admission.strFile);
    }
    std::string strFolder(strRoot);
    strFolder += '\\';
    strFolder += admission.strFolder;
    if (admission.form == HostPathForm::LongerThanBuffer) {
        PadFolder(strFolder, HostPathLimit);
    } else if (admission.form == HostPathForm::CutAfterAdmittedName) {
        PadFolder(strFolder, HostPathLimit - AdmittedNameLength - 1);
    }
    return strFolder + '\\' + std::string(admission.strFile);
}

// Result codes the cases use, with the values the platform publishes.
inline constexpr std::int32_t Ok = 0;
inline constexpr std::int32_t False = 1;
inline constexpr std::int32_t Fail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t OutOfMemory = static_cast<std::int32_t>(0x8007000Eu);
inline constexpr std::int32_t ClassNotAvailable = static_cast<std::int32_t>(0x80040111u);
inline constexpr std::int32_t UnusualSuccess = 0x00012345;

// The runtime loader a case's browser host finds.
enum class RuntimeLoaderForm { Complete, WithoutClassObject, WithoutUnloadQuery, Missing };

struct ExportCase {
    std::string_view strName;
    RuntimeLoaderForm loader;
    // What the runtime loader's own exports answer.
    std::int32_t nLoaderClassObjectAnswer;
    std::int32_t nLoaderUnloadAnswer;
    // What the gate does.
    bool bAdmitted;
    std::int32_t nClassObjectResult;
    bool bOutPointerWritten;
    std::int32_t nUnloadResult;
};

inline constexpr ExportCase ExportCases[] = {
    {"LoaderSucceeds", RuntimeLoaderForm::Complete, Ok, Ok, true, Ok, true, Ok},
    {"LoaderRefuses", RuntimeLoaderForm::Complete, ClassNotAvailable, False, true,
     ClassNotAvailable, true, False},
    {"LoaderAnswersOtherCodes", RuntimeLoaderForm::Complete, OutOfMemory, UnusualSuccess, true,
     OutOfMemory, true, UnusualSuccess},
    {"LoaderWithoutClassObject", RuntimeLoaderForm::WithoutClassObject, Ok, False, true, Fail,
     false, False},
    {"LoaderWithoutUnloadQuery", RuntimeLoaderForm::WithoutUnloadQuery, Ok, False, true, Ok, true,
     Ok},
    // The load is refused; in a process the exports are then out of reach, so only the
    // recording kernel can call them, with no runtime loader held.
    {"LoaderMissing", RuntimeLoaderForm::Missing, Ok, False, false, Fail, false, Ok},
};

// Test output names a case by its row name.
inline void PrintTo(const AdmissionCase& admission, std::ostream* pOut) {
    *pOut << admission.strName;
}
inline void PrintTo(const ExportCase& exportCase, std::ostream* pOut) {
    *pOut << exportCase.strName;
}

} // namespace NavmarkHostGateCases
