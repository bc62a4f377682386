// A scratch file of the importer in the work folder ("~qn…", made with
// mkstemp): a copy of a drawing whose path holds Greek letters, or the
// name a DWG is saved under before it takes its place. The file goes when
// the object does.
#pragma once

#include <string>

class AcadScratch {
public:
    AcadScratch() = default;
    ~AcadScratch();
    AcadScratch(const AcadScratch&) = delete;
    AcadScratch& operator=(const AcadScratch&) = delete;

    // Copies source into a new scratch file of folder (the system's
    // temporary folder when folder's own path holds Greek letters).
    bool CopyOf(const std::string& source, const std::string& folder);
    // The same in exactly that folder.
    bool CopyInto(const std::string& source, const std::string& folder);
    // Renames the file to target (replacing it); the object then owns none.
    bool MoveTo(const std::string& target);
    // A new scratch name in folder, no file under it yet.
    bool NameIn(const std::string& folder);
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};
