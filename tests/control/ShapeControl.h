#pragma once
// A public control with a session open, the shape it stored last decoded
// from the store's current page, the pictures of its picture store, and
// small picture files written in its data folder.
#include "PublicControl.h"

#include "control/common/KeloFill_t.h"
#include "control/common/cMemStream.h"
#include "control/store/cModSxd.h"
#include "control/store/prgSxd4_file.h"
#include "control/store/prgSxd4_shapes.h"

#include <QDir>
#include <QFile>
#include <QImage>

struct ShapeRecord {
    int32_t n = 0;
    KeloFill_t fill;
    std::vector<float> x, y, z; // 1..n
    int32_t type = -1;
};

struct ShapeControl : PublicControl {
    ShapeControl() { Open(); }

    // The shape record the store wrote last (n 0 when it is no shape).
    ShapeRecord Last()
    {
        cModSxd& s = k.Instance()->Store();
        const std::string at = s.GetLastRecStr();
        ShapeRecord r;
        if (at.size() < 3)
            return r;
        const size_t pos = static_cast<uint8_t>(at[1]) | static_cast<uint8_t>(at[2]) << 8;
        // The shape part follows the record's kind, pen and layer bytes.
        r.n = prgSxd4::DecodeShapeRecord(s.sxdarr, pos - 1 + 24, r.fill, r.x, r.y, r.z, r.type);
        return r;
    }
    // The bytes of a picture the drawing keeps (the bitmap store for
    // converted pictures, the metafile store for metafiles), by file name.
    QByteArray Kept(const std::string& file, bool metafile)
    {
        cMemStream& store = metafile ? k.Instance()->WMFMem() : k.Instance()->BMPMem();
        rt::Variant v;
        const std::string key = metafile ? prgSxd4::MetafileStreamKey(file) : prgSxd4::BitmapStreamKey(file);
        return store.PopData(key, v) ? v.toBytes() : QByteArray();
    }
    std::string File(const QString& name) const { return data.filePath(name).toStdString(); }
    std::string Write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(data.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName().toStdString();
    }
    std::string Png(const QString& name, int w, int h) const
    {
        QImage image(w, h, QImage::Format_ARGB32);
        image.fill(QColor(200, 10, 10, 128));
        EXPECT_TRUE(image.save(data.filePath(name), "PNG"));
        return File(name);
    }
    // A drawing twice as wide as high: one line over its extents.
    void WideDrawing()
    {
        float x1 = 0, y1 = 0, z = 0, x2 = 20, y2 = 10;
        cKelo::Pen pen;
        k.Add_Line(x1, y1, z, x2, y2, z, {}, pen);
        k.Instance()->Store().SetBounds(0, 20, 0, 10, 0, 0);
    }
    // The entries left in the work folder's "TMP/" (-1 when it is gone).
    int TmpEntries() const
    {
        const QDir tmp(work.filePath(QStringLiteral("TMP")));
        return tmp.exists() ? static_cast<int>(tmp.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size()) : -1;
    }
};

// A placeable metafile's box: right and bottom of its header.
inline std::pair<int, int> ShapeWmfBox(const QByteArray& b)
{
    if (b.size() < 22)
        return {-1, -1};
    const auto word = [&](int at) { return int(int16_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8)); };
    return {word(10) - word(6), word(12) - word(8)};
}

inline bool ShapeIsPlaceable(const QByteArray& b) { return b.startsWith(QByteArray::fromHex("D7CDC69A")); }

// The files of a bundle's bytes.
inline std::vector<QByteArray> ShapeBundle(const QByteArray& bytes)
{
    rt::OneBased<rt::Variant> files;
    int32_t count = 0;
    std::vector<QByteArray> out;
    if (prgSxd4::UnpackAAFFromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()), files, count))
        for (const rt::Variant& f : files)
            out.push_back(f.toBytes());
    return out;
}
