// The drawing editor's readers of outside text: the hand-over file from any
// bytes gives four items or the refusal, and the per-job values read from
// any settings file are a number, the default or a text within the key's
// buffer.
#include "editor/EditorSettings.h"
#include "editor/HandOver.h"
#include "editor/Snapshots.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdlib>

namespace {

const QString& RuzaduFuzzIni()
{
    static QTemporaryDir dir;
    static const QString path = QDir(dir.path()).filePath(QStringLiteral("J1.ini"));
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    namespace ES = ruzadu::EditorSettings;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    ruzadu::HandOver::Items items;
    const ruzadu::HandOver::Result result = ruzadu::HandOver::Parse(bytes, items);
    if (result == ruzadu::HandOver::Result::Missing) std::abort();
    if (result == ruzadu::HandOver::Result::Read) {
        for (const QString& name : {items.drawing1, items.drawing2, items.jobName})
            if (name.isEmpty() || name.contains(u'/') || name == QLatin1String("..")) std::abort();
        if (items.installation != (ES::LeadingNumber(items.mode) == 1)) std::abort();
    }
    // The same bytes as a per-job settings file.
    const QString& ini = RuzaduFuzzIni();
    {
        QFile f(ini);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        f.write(bytes);
    }
    for (const ES::JobKey& key : {ES::TrexonZoom, ES::EpipedoPenas, ES::EpipedoBMP, ES::LineKindColour(3),
                                  ES::LineKindName(7), ES::LayerState(203)}) {
        if (ES::ReadJob(ini, key).size() > key.buffer - 1) std::abort();
        const long n = ES::ReadJobNumber(ini, key);
        if (n < -9999999999L || n > 99999999999L) std::abort();
        const int digit = ES::ReadJobFirstDigit(ini, key);
        if (digit < 0 || digit > 9) std::abort();
    }
    // The bytes' first line as a file name of the symbol folder: an entry or
    // a skip; an entry of a file in the eight-digit form builds its name back.
    const QString file = QString::fromUtf8(bytes.left(80).split('\n').value(0));
    QString symbol;
    int32_t stamp = 0;
    if (ruzadu::Snapshots::ParseSymbolFile(file, symbol, stamp) == ruzadu::Snapshots::SymbolFile::Symbol) {
        if (stamp < 0 || symbol.contains(u'.')) std::abort();
        bool eightDigits = file.size() > 13 && file[8] == u'_' && file.indexOf(u'.') == file.size() - 4
                           && file.right(4).compare(QLatin1String(".blk"), Qt::CaseInsensitive) == 0;
        for (int i = 0; eightDigits && i < 8; ++i) eightDigits = file[i] >= u'0' && file[i] <= u'9';
        if (eightDigits && ruzadu::Snapshots::SymbolFileName(stamp, symbol).compare(file, Qt::CaseInsensitive) != 0)
            std::abort();
    }
    long whole = 0;
    const QString text = QString::fromLatin1(bytes.left(64));
    ES::WholeNumber(text, whole);
    ES::LeadingNumber(text);
    return 0;
}
