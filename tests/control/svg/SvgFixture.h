#pragma once
// The SVG writer of the tests: a file in a temporary folder, written by a
// test's calls between OpenSVG and CloseSVG, read back as bytes and lines.
#include "control/exchange/svg/SvgFile.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>
#include <vector>

struct SvgOutput {
    QTemporaryDir dir;
    std::string Path(const char* name = "a.svg") const { return dir.filePath(QString::fromLatin1(name)).toStdString(); }
    static QByteArray Bytes(const std::string& path)
    {
        QFile f(QString::fromStdString(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The lines of the file, split at CR LF.
    static std::vector<std::string> Lines(const QByteArray& bytes)
    {
        std::vector<std::string> lines;
        const std::string s = bytes.toStdString();
        size_t start = 0;
        for (size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", start)) {
            lines.push_back(s.substr(start, at - start));
            start = at + 2;
        }
        if (start < s.size())
            lines.push_back(s.substr(start));
        return lines;
    }
    // What the calls write between the root element and its closing, as
    // one text with CR LF kept.
    std::string Body(float w, float h, float x0, float y0, float x1, float y1, bool topLeft,
                     const std::function<void(SvgFile&)>& calls, SvgFile* keep = nullptr)
    {
        SvgFile own;
        SvgFile& f = keep ? *keep : own;
        f.OriginTopLeft(topLeft);
        const std::string path = Path("body.svg");
        if (!f.OpenSVG(path, w, h, x0, y0, x1, y1))
            return "(not opened)";
        calls(f);
        f.CloseSVG();
        const std::string s = Bytes(path).toStdString();
        const size_t root = s.find("<svg ");
        const size_t from = s.find("\r\n", root) + 2;
        const size_t to = s.rfind("</svg>");
        return s.substr(from, to - from);
    }
};
