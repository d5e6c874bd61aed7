#include "services/FilesPaths.h"

namespace FilesPaths {

const char* const GridFilter = "Grilles Corvane 3|*.cv3|Tous les fichiers|*.*";

std::string FolderOf(const std::string& path) {
    const auto p = path.rfind(Separator);
    return p == std::string::npos ? std::string() : path.substr(0, p);
}

std::string FileNameOf(const std::string& path) {
    const auto p = path.rfind(Separator);
    return p == std::string::npos ? path : path.substr(p + 1);
}

std::string StripExtension(const std::string& fileName) {
    const auto p = fileName.rfind('.');
    return p == std::string::npos ? fileName : fileName.substr(0, p);
}

std::string FileDialog(Platform::Owner owner, const std::string& filter, bool save, bool multiple,
                       const std::string& initialFile, const std::string& initialFolder,
                       const std::string& title, int& filterIndex) {
    Platform::FileDialogRequest request;
    request.owner = owner;
    request.filter = filter;
    request.save = save;
    request.multiple = multiple;
    request.initialFile = initialFile;
    request.initialFolder = initialFolder;
    request.title = title;
    request.filterIndex = filterIndex;
    std::string chosen = Platform::Current().FileDialog(request);
    if (!chosen.empty()) filterIndex = request.filterIndex;
    return chosen;
}

}  // namespace FilesPaths
