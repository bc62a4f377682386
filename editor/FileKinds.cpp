/*
 * Turns a file name into the routine that reads or writes it, and mends line ends and text. An
 * extension cut from the name is looked up in one of two fixed tables, and the import kind then
 * decides the layer. An extension in neither table gives None, so the caller has to test for it.
 * Nothing is kept between calls.
 */
#include "editor/FileKinds.h"

#include <QFile>
#include <QFileInfo>

namespace ruzadu::FileKinds {

namespace {

struct FileKindsImportRow {
    const char* ext;
    Import kind;
};
// Rows are compared with the upper-cased extension, so a row added in lower case would never
// match.
const FileKindsImportRow FileKindsImports[] = {
    {"KLO", Import::Klo}, {"DXF", Import::Dxf},     {"DWG", Import::Dwg},     {"SHP", Import::Shp},
    {"PLT", Import::Plt}, {"PCX", Import::Pcx},     {"WMF", Import::Picture}, {"BMP", Import::Picture},
    {"JPG", Import::Picture}, {"GIF", Import::Picture}, {"ICO", Import::Picture}, {"RTF", Import::Rtf}};

struct FileKindsExportRow {
    const char* ext;
    Export kind;
};
const FileKindsExportRow FileKindsExports[] = {
    {"DXF", Export::Dxf}, {"DWG", Export::Dwg}, {"WMF", Export::Wmf}, {"BMP", Export::Bmp},
    {"SVG", Export::Svg}, {"PIC", Export::Pic}, {"PLT", Export::Plt}, {"JPG", Export::Jpg},
    {"PDF", Export::Pdf}, {"XML", Export::Xml}, {"RTF", Export::Rtf}};

} // namespace

QString FParseExt(const QString& sImpFile)
{
    QString name = sImpFile;
    while (!name.isEmpty() && name.back() == u' ') name.chop(1);
    // The last dot counts: "plan.v2.dxf" gives "dxf", and "plan." gives an empty text.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}

Import ImportKind(const QString& ext)
{
    const QString e = ext.toUpper();
    for (const FileKindsImportRow& r : FileKindsImports)
        if (e == QLatin1String(r.ext)) return r.kind;
    return Import::None;
}

// The numbers repeat ShpLayer to BmpLayer of EditorSettings.h; change both together.
int ImportLayer(Import kind)
{
    switch (kind) {
    case Import::Shp: return 251;
    case Import::Rtf: return 252;
    case Import::Plt: return 253;
    case Import::Pcx: return 254;
    case Import::Picture: return 255;
    default: return -1;
    }
}

Export ExportKind(const QString& ext)
{
    const QString e = ext.toUpper();
    for (const FileKindsExportRow& r : FileKindsExports)
        if (e == QLatin1String(r.ext)) return r.kind;
    return Export::None;
}

bool Convert(const QString& sFile1, const QString& sFile2)
{
    QFile in(sFile1);
    if (!in.open(QIODevice::ReadOnly)) return false;
    QByteArray text = in.readAll();
    in.close();
    if (text.contains("\r\n")) {
        // A copy onto the file itself must not remove the only copy first.
        if (QFileInfo(sFile1).canonicalFilePath() == QFileInfo(sFile2).canonicalFilePath()) return true;
        // QFile::copy does not overwrite, so an older sFile2 has to go first.
        if (QFile::exists(sFile2)) QFile::remove(sFile2);
        return QFile::copy(sFile1, sFile2);
    }
    if (!text.contains('\n')) return false;
    text.replace("\n", "\r\n");
    // The source is already in memory, so sFile2 may be sFile1 itself.
    if (QFile::exists(sFile2)) QFile::remove(sFile2);
    QFile out(sFile2);
    return out.open(QIODevice::WriteOnly) && out.write(text) == text.size();
}

void Replacement(QString& K, const QString& apo, const QString& se)
{
    if (apo.isEmpty() || K.isEmpty()) return;
    // Without apo inside se the search restarts at 0, so a match formed by the join is replaced
    // too: "aa" to "a" turns "aaaa" into "aaa", "aa" and at last "a".
    if (apo.size() != se.size() || (!se.isEmpty() && se.contains(apo))) {
        const bool behind = se.contains(apo);
        qsizetype from = 0;
        for (;;) {
            const qsizetype hit = K.indexOf(apo, from);
            if (hit < 0) break;
            K = K.left(hit) + se + K.mid(hit + apo.size());
            if (behind) from = hit + se.size();
        }
        return;
    }
    qsizetype from = 0;
    for (;;) {
        const qsizetype hit = K.indexOf(apo, from);
        if (hit < 0) break;
        K.replace(hit, se.size(), se);
        from = hit + se.size();
    }
}

} // namespace ruzadu::FileKinds
