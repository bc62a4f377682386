// The temporary files of the picture members: the converted pictures'
// names and a list of files that goes however a member ends.
#pragma once

#include <string>
#include <vector>

namespace KeloPublic {

// "~", the file's base name with every "." made "_", ".TMP", in the folder.
std::string PictureTempName(const std::string& folder, const std::string& file);

// Files a member made, deleted when the list goes; the folder, when named,
// is removed then if it is empty.
struct PictureTempFiles {
    std::string folder;
    std::vector<std::string> files;
    PictureTempFiles() = default;
    PictureTempFiles(const PictureTempFiles&) = delete;
    PictureTempFiles& operator=(const PictureTempFiles&) = delete;
    ~PictureTempFiles();
    void Add(const std::string& file);
};

} // namespace KeloPublic
