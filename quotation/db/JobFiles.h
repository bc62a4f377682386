#pragma once
// Job database files named by the client book (Tavlores.onoma_arxeioy) and
// by CurrentFile. A name comes from a file the user may have edited or
// copied from elsewhere, so it is checked before any file is opened: a job
// file lives in the program folder, under a plain name. Files are found
// without regard to letter case, as Windows found them.
#include <QString>

namespace JobFiles {

// A name without a folder part: not empty, not "." or "..", no '/', '\'
// or NUL.
bool IsPlainFileName(const QString& name);
// The path of the job file `name` in `folder`, found without regard to
// letter case (folder/name as given when no file matches). Error 3044 when
// the name is not plain.
QString PathOf(const QString& folder, const QString& name);

} // namespace JobFiles
