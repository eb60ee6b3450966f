/*
 * Builds the folder a test host runs from: the case's folder is emptied first, then the host, the
 * gate and the chosen runtime loader are copied in. Build paths arrive in Unix form and are
 * converted to Wine's view before use. File system errors are raised as std::runtime_error naming
 * the path concerned.
 */
#include "tests/hostgate/wine/host_staging.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace NavmarkGateHost {

namespace {

using NavmarkHostGateCases::RuntimeLoaderForm;

void Copy(std::string_view strUnixSource, const std::filesystem::path& target) {
    std::error_code error;
    std::filesystem::copy_file(WindowsPathOf(strUnixSource), target,
                               std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        throw std::runtime_error("cannot copy " + std::string(strUnixSource) + " to " +
                                 target.string() + ": " + error.message());
    }
}

} // namespace

std::string WindowsPathOf(std::string_view strUnixPath) {
    // Only a drive is prefixed, so the input must be absolute: "/a/b" becomes "Z:\a\b". gate_stage
    // undoes this by dropping the first two characters and turning the slashes back.
    std::string strPath = "Z:";
    for (const char c : strUnixPath) {
        strPath += c == '/' ? '\\' : c;
    }
    return strPath;
}

std::string FreshCaseFolder(std::string_view strSuite, std::string_view strCase) {
    const std::string strFolder = WindowsPathOf(NAVMARK_STAGE_ROOT) + "\\" + std::string(strSuite) +
                                  "\\" + std::string(strCase);
    std::error_code error;
    // Removes the folder without creating it again, which StageHost does later. A folder that does
    // not exist yet is no error.
    std::filesystem::remove_all(strFolder, error);
    if (error) {
        throw std::runtime_error("cannot empty " + strFolder + ": " + error.message());
    }
    return strFolder;
}

void StageHost(const std::string& strHostPath, RuntimeLoaderForm loader) {
    const std::filesystem::path hostPath(strHostPath);
    const std::filesystem::path folder = hostPath.parent_path();
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());
    }
    Copy(NAVMARK_GATE_HOST_EXE, hostPath);
    Copy(NAVMARK_HOSTGATE_DLL, folder / "hostgate.dll");
    switch (loader) {
    case RuntimeLoaderForm::Complete:
        Copy(NAVMARK_LOADER_COMPLETE_DLL, folder / "mscoree.dll");
        break;
    case RuntimeLoaderForm::WithoutClassObject:
        Copy(NAVMARK_LOADER_WITHOUT_CLASS_OBJECT_DLL, folder / "mscoree.dll");
        break;
    case RuntimeLoaderForm::WithoutUnloadQuery:
        Copy(NAVMARK_LOADER_WITHOUT_UNLOAD_QUERY_DLL, folder / "mscoree.dll");
        break;
    // Nothing is copied, so this form depends on the folder having been emptied: an mscoree.dll
    // left from an earlier run would otherwise still be there.
    case RuntimeLoaderForm::Missing:
        break;
    }
}

} // namespace NavmarkGateHost
