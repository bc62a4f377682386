// The DXF reader against an independent writer: python3-ezdxf writes R12,
// R2000 and R2010 files and gives the world coordinates of their entities (blocks
// expanded by ezdxf itself); every item the reader makes lies there, up to
// the one translation that places the drawing.
#include "DxfInstance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <iterator>
#include <string_view>

namespace {

bool EzdxfClose(float ours, double theirs)
{
    return std::fabs(ours - theirs) <= 1e-4 * std::max(1.0, std::fabs(theirs));
}

// Runs a script that writes its drawings with ezdxf into the folder and
// answers what it wrote as JSON. Debian's own interpreter, whatever another
// on the PATH holds; skip names what is missing, error a failed script.
struct EzdxfRun {
    QString skip;
    std::string error;
    QJsonObject fixtures;
};

EzdxfRun RunEzdxf(const char* script, const QString& folder)
{
    EzdxfRun r;
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(python)) {
        r.skip = QStringLiteral("python3 missing");
        return r;
    }
    QProcess py;
    py.start(python, {QString::fromUtf8(script), folder});
    if (!py.waitForFinished(120000)) {
        r.error = "the script did not end";
        return r;
    }
    const QByteArray err = py.readAllStandardError();
    if (py.exitCode() != 0 && err.contains("No module named 'ezdxf'"))
        r.skip = QStringLiteral("python3-ezdxf missing");
    else if (py.exitCode() != 0)
        r.error = err.toStdString();
    else
        r.fixtures = QJsonDocument::fromJson(py.readAllStandardOutput()).object();
    return r;
}

TEST(DxfEzdxf, ItemsLieWhereEzdxfPutsTheEntities)
{
    QTemporaryDir out;
    const EzdxfRun run = RunEzdxf(DXF_FIXTURES_PY, out.path());
    if (!run.skip.isEmpty())
        GTEST_SKIP() << run.skip.toStdString();
    ASSERT_TRUE(run.error.empty()) << run.error;
    const QJsonObject& fixtures = run.fixtures;
    const QJsonArray items = fixtures["items"].toArray();
    const QJsonObject files = fixtures["files"].toObject();
    ASSERT_EQ(files.size(), 4);
    const double extX = fixtures["extmin"].toArray()[0].toDouble(), extY = fixtures["extmin"].toArray()[1].toDouble();
    for (const QString& name : files.keys()) {
        SCOPED_TRACE(name.toStdString());
        DxfInstance t;
        const float insX = 100, insY = 200;
        ASSERT_TRUE(t.ImportFile(files[name].toString().toStdString(), insX, insY));
        ASSERT_EQ(t.Items().size(), static_cast<size_t>(items.size()));
        // With header extents the drawing moves by the insertion point less
        // $EXTMIN exactly; without, by what the first line shows.
        const QJsonArray first = items[0].toObject()["points"].toArray()[0].toArray();
        const bool headerExtents = name.contains("_ext");
        const double dx = headerExtents ? insX - extX : t.Items()[0].pts[0][0] - first[0].toDouble();
        const double dy = headerExtents ? insY - extY : t.Items()[0].pts[0][1] - first[1].toDouble();
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonObject want = items[i].toObject();
            const DxfItem& got = t.Items()[static_cast<size_t>(i)];
            const QString kind = want["kind"].toString();
            const QJsonArray points = want["points"].toArray();
            SCOPED_TRACE(kind.toStdString());
            if (!want["colour"].isNull()) {
                EXPECT_EQ(got.colour, want["colour"].toInt());
            }
            auto at = [&](qsizetype k, const std::array<float, 3>& p) {
                const QJsonArray w = points[k].toArray();
                EXPECT_TRUE(EzdxfClose(p[0], w[0].toDouble() + dx)) << p[0] << " " << w[0].toDouble() + dx;
                EXPECT_TRUE(EzdxfClose(p[1], w[1].toDouble() + dy)) << p[1] << " " << w[1].toDouble() + dy;
            };
            if (kind == "arc") {
                // Segments from the start point to the end point, every end
                // on the circle.
                ASSERT_EQ(got.kind, "lines");
                at(1, got.pts.front());
                at(2, got.pts.back());
                const QJsonArray c = points[0].toArray();
                for (const auto& p : got.pts) {
                    const double r = std::hypot(p[0] - (c[0].toDouble() + dx), p[1] - (c[1].toDouble() + dy));
                    EXPECT_TRUE(EzdxfClose(static_cast<float>(r), want["radius"].toDouble()));
                }
                continue;
            }
            ASSERT_EQ(QString::fromStdString(got.kind), kind);
            ASSERT_EQ(got.pts.size(), static_cast<size_t>(points.size()));
            for (qsizetype k = 0; k < points.size(); ++k)
                at(k, got.pts[static_cast<size_t>(k)]);
            if (kind == "circle") {
                EXPECT_TRUE(EzdxfClose(got.r, want["radius"].toDouble()));
            }
        }
    }
}

// Drawings as a CAD program saves them, written by ezdxf in R12 and R2000
// (Greek code page) and R2010: nested blocks with a base point, rotation and
// scale, attributes, layers by colour and switched off or frozen, closed
// polylines of both kinds, a spline, texts with their codes, and entities
// the reader passes over between them. Every item is where and what ezdxf
// says, in the file's order, moved by the insertion point less $EXTMIN.
// Files at the edges (empty, cut, a block nobody defines, coordinates out of
// range, a line of no length) end as the reader's rules say.
TEST(DxfEzdxf, DrawingsOfACadProgramAndFilesAtTheEdges)
{
    QTemporaryDir out;
    const EzdxfRun run = RunEzdxf(DXF_DRAWINGS_PY, out.path());
    if (!run.skip.isEmpty())
        GTEST_SKIP() << run.skip.toStdString();
    ASSERT_TRUE(run.error.empty()) << run.error;
    const QJsonObject& fixtures = run.fixtures;
    const QJsonObject files = fixtures["files"].toObject();
    ASSERT_EQ(files.size(), 3);
    // The edge cases, placed by their $EXTMIN (0, 0) on (100, 200): whether
    // the import reads through, and the first point of every item written.
    struct Edge {
        const char* file;
        bool result;
        std::vector<std::array<float, 2>> written;
    };
    const Edge edgeCases[] = {
        {"empty.dxf", false, {}},
        {"header.dxf", false, {}},
        // The entity cut off is not written; the one before it is.
        {"cut.dxf", true, {{101, 201}}},
        // A reference while no block holds an entity fails the import; what
        // was written before it stays.
        {"nowhere.dxf", false, {{101, 201}}},
        // With a block of entities elsewhere, it writes nothing.
        {"nowhere_here.dxf", true, {{101, 201}, {103, 203}}},
        {"far.dxf", true, {{101, 201}}},
        // A number no 4-byte real holds ends the import while reading.
        {"beyond.dxf", false, {}},
        {"zero.dxf", true, {{103, 204}}},
    };
    const QJsonObject edges = fixtures["edges"].toObject();
    ASSERT_EQ(edges.size(), static_cast<qsizetype>(std::size(edgeCases)));
    for (const Edge& e : edgeCases) {
        SCOPED_TRACE(e.file);
        DxfInstance t;
        EXPECT_EQ(t.ImportFile(edges[e.file].toString().toStdString(), 100, 200), e.result);
        std::vector<std::array<float, 2>> written;
        for (const DxfItem& it : t.Items()) {
            written.push_back({it.pts[0][0], it.pts[0][1]});
            // Both ends of a line of no length are its one point.
            if (std::string_view(e.file) == "zero.dxf") {
                EXPECT_EQ(it.pts.back(), it.pts.front());
            }
        }
        EXPECT_EQ(written, e.written);
    }
    const float insX = 100, insY = 200;
    const double dx = insX - fixtures["extmin"].toArray()[0].toDouble();
    const double dy = insY - fixtures["extmin"].toArray()[1].toDouble();
    for (const QString& name : files.keys()) {
        SCOPED_TRACE(name.toStdString());
        DxfInstance t;
        t.in.Parts().Settings->currentLcid = 1032; // Greek: the files' code page
        ASSERT_TRUE(t.ImportFile(files[name].toObject()["path"].toString().toStdString(), insX, insY));
        const QJsonArray items = files[name].toObject()["items"].toArray();
        ASSERT_EQ(t.Items().size(), static_cast<size_t>(items.size()));
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonObject want = items[i].toObject();
            const DxfItem& got = t.Items()[static_cast<size_t>(i)];
            const QString kind = want["kind"].toString();
            const QJsonArray points = want["points"].toArray();
            SCOPED_TRACE(std::to_string(i) + " " + kind.toStdString());
            EXPECT_EQ(got.colour, want["colour"].toInt());
            auto at = [&](qsizetype k, const std::array<float, 3>& p) {
                const QJsonArray w = points[k].toArray();
                EXPECT_TRUE(EzdxfClose(p[0], w[0].toDouble() + dx)) << p[0] << " " << w[0].toDouble() + dx;
                EXPECT_TRUE(EzdxfClose(p[1], w[1].toDouble() + dy)) << p[1] << " " << w[1].toDouble() + dy;
            };
            if (kind == "arc") {
                ASSERT_EQ(got.kind, "lines");
                at(1, got.pts.front());
                at(2, got.pts.back());
                continue;
            }
            ASSERT_EQ(QString::fromStdString(got.kind), kind);
            ASSERT_EQ(got.pts.size(), static_cast<size_t>(points.size()));
            for (qsizetype k = 0; k < points.size(); ++k)
                at(k, got.pts[static_cast<size_t>(k)]);
            if (kind == "circle") {
                EXPECT_TRUE(EzdxfClose(got.r, want["radius"].toDouble()));
            }
            if (kind == "text") {
                EXPECT_EQ(QString::fromStdString(got.text), want["text"].toString());
                EXPECT_EQ(got.flag, want["turned"].toBool() ? 1 : 0);
            }
        }
    }
}

// The same drawing with a Greek layer, block name and texts, written by ezdxf
// in R2010 (UTF-8 by the format, its header naming the Greek code page all
// the same) and in R2000 (the Greek code page): both give the same items,
// with every layer and with the Greek layer alone in the filter.
TEST(DxfEzdxf, GreekNamesAndTextsOfUtf8AndCodePageFiles)
{
    QTemporaryDir out;
    const EzdxfRun run = RunEzdxf(DXF_GREEK_PY, out.path());
    if (!run.skip.isEmpty())
        GTEST_SKIP() << run.skip.toStdString();
    ASSERT_TRUE(run.error.empty()) << run.error;
    const QJsonObject& fixtures = run.fixtures;
    const QJsonObject files = fixtures["files"].toObject();
    ASSERT_EQ(files.size(), 2);
    const float insX = 100, insY = 200;
    const double dx = insX - fixtures["extmin"].toArray()[0].toDouble();
    const double dy = insY - fixtures["extmin"].toArray()[1].toDouble();
    const std::string filter = fixtures["filter"].toString().toStdString();
    for (const QString& name : files.keys()) {
        for (const std::string& layers : {std::string(), filter}) {
            SCOPED_TRACE(name.toStdString() + " " + layers);
            DxfInstance t;
            t.in.Parts().Settings->currentLcid = 1032;
            t.layers = layers;
            ASSERT_TRUE(t.ImportFile(files[name].toString().toStdString(), insX, insY));
            const QJsonArray items = fixtures[layers.empty() ? "all" : "filtered"].toArray();
            ASSERT_EQ(t.Items().size(), static_cast<size_t>(items.size()));
            for (qsizetype i = 0; i < items.size(); ++i) {
                const QJsonObject want = items[i].toObject();
                const DxfItem& got = t.Items()[static_cast<size_t>(i)];
                const QJsonArray points = want["points"].toArray();
                SCOPED_TRACE(i);
                ASSERT_EQ(QString::fromStdString(got.kind), want["kind"].toString());
                EXPECT_EQ(got.colour, want["colour"].toInt());
                if (got.kind == "text") {
                    EXPECT_EQ(QString::fromStdString(got.text), want["text"].toString());
                }
                ASSERT_EQ(got.pts.size(), static_cast<size_t>(points.size()));
                for (qsizetype k = 0; k < points.size(); ++k) {
                    const QJsonArray w = points[k].toArray();
                    EXPECT_TRUE(EzdxfClose(got.pts[static_cast<size_t>(k)][0], w[0].toDouble() + dx));
                    EXPECT_TRUE(EzdxfClose(got.pts[static_cast<size_t>(k)][1], w[1].toDouble() + dy));
                }
            }
        }
    }
}

} // namespace
