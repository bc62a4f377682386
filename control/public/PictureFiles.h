// The temporary files of the picture members: the converted pictures'
// names and a list of files that goes however a member ends.
#pragma once

#include <string>
#include <vector>

namespace KeloPublic {

// "~", the file's base name with every "." made "_", ".TMP", in the folder.
std::string PictureTempName(const std::string& folder, const std::string& file);
// The same, with "_2", "_3" ... before ".TMP" while that name is one of
// taken: pictures of one file name from two folders are two pictures, and
// the second must not overwrite the first one's copy.
std::string PictureTempName(const std::string& folder, const std::string& file, const std::vector<std::string>& taken);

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
