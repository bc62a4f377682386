#pragma once
// A small job for the quotation documents: the delivered price list emptied
// and filled with the categories, subcategories and works a test needs, the
// documents' window loaded on it, and the laid-out document read back as
// lines of text.
#include "quotation/documents/Ektypvsh.h"
#include "platform/print/Layout.h"
#include "tests/support/InstalledJob.h"
#include <memory>

namespace testsupport {

// The document in the order it was laid out: a paragraph as its text, a
// table row as "[cell|cell|...]".
inline QStringList Outline(const print::Layout& layout)
{
    QStringList out;
    for (const rtf::Block& block : layout.AsRtf().blocks) {
        if (const auto* p = std::get_if<rtf::Paragraph>(&block)) {
            out << p->Text().remove(QChar('\f'));
            continue;
        }
        for (const rtf::Row& row : std::get<rtf::Table>(block).rows) {
            QStringList cells;
            for (const rtf::Cell& c : row.cells) cells << c.paragraphs.front().Text();
            out << QStringLiteral("[") + cells.join(QLatin1Char('|')) + QStringLiteral("]");
        }
    }
    return out;
}

// The first paragraph of the document with this text.
inline const rtf::Paragraph* ParagraphOf(const print::Layout& layout, const QString& text)
{
    for (const rtf::Block& block : layout.AsRtf().blocks)
        if (const auto* p = std::get_if<rtf::Paragraph>(&block))
            if (QString(p->Text()).remove(QChar('\f')) == text) return p;
    return nullptr;
}

// The shades of the body rows of the laid-out tables, in order, one per
// row (the shade of its numbered first cell; -1 none).
inline std::vector<long> RowShades(const print::Layout& layout)
{
    std::vector<long> out;
    for (const print::Page& page : layout.Pages())
        for (const print::Item& it : page.items)
            if (it.kind == print::Item::Cell && it.col == 0 && !it.text.isEmpty() && it.text.at(0).isDigit())
                out.push_back(it.shade);
    return out;
}

class DocumentsTest : public InstalledJobTest {
protected:
    void SetUp() override
    {
        InstalledJobTest::SetUp();
        if (HasFatalFailure()) return;
        for (const char* table : {"kathgories", "ypokathgoria", "ergasies", "ergasies_proyp", "memoYpokathgorias"})
            JobDb->Execute(QStringLiteral("delete from ") + QString::fromLatin1(table), dao::dbFailOnError);
    }
    void TearDown() override
    {
        window.reset();
        InstalledJobTest::TearDown();
    }
    void Exec(const QString& sql, const std::vector<rt::Variant>& values = {})
    {
        JobDb->Execute(sql, dao::dbFailOnError, values);
    }
    void Params(const QString& assignments) { Exec(QStringLiteral("update parametroi_ektyposhs set ") + assignments); }
    void Category(long aa, const QString& name)
    {
        Exec(QStringLiteral("insert into kathgories (aa, perigrafh) values (?, ?)"), {rt::Variant(aa), name});
    }
    void Subcategory(long aa, long category, const QString& name)
    {
        Exec(QStringLiteral("insert into ypokathgoria (aa, aa_kathgorias, perigrafh) values (?, ?, ?)"),
             {rt::Variant(aa), rt::Variant(category), name});
    }
    struct Work {
        long aa = 0, category = 0, subcategory = 0;
        QString description, unit = QStringLiteral("m");
        double quantity = 1, price = 10, percent = 0, discount = 0, total = 10;
        bool selected = true, shown = true;
        int position = 0;
    };
    // The work in both works tables, offer and measurement and budget alike.
    void AddWork(const Work& w)
    {
        for (const char* table : {"ergasies", "ergasies_proyp"})
            Exec(QStringLiteral("insert into %1 (aa, AA_kathgorias, AA_ypokathgorias, Perigrafh, Monada, Posothta, "
                                "Timh, Pososto_Ekptvshs, Ajia_Ekptvshs, Synolo, Einai_Epilegmenh, Na_emfanizetai, "
                                "Uesh_listas) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                     .arg(QString::fromLatin1(table)),
                 {rt::Variant(w.aa), rt::Variant(w.category), rt::Variant(w.subcategory), w.description, w.unit,
                  rt::Variant(w.quantity), rt::Variant(w.price), rt::Variant(w.percent), rt::Variant(w.discount),
                  rt::Variant(w.total), rt::Variant(w.selected), rt::Variant(w.shown), rt::Variant(w.position)});
    }
    // The window loaded in the mode, with its document laid out.
    Ektypvsh& Load(int mode)
    {
        EditorMode = int16_t(mode);
        window = std::make_unique<Ektypvsh>();
        window->Load();
        return *window;
    }
    QStringList Lines() const { return Outline(*window->Tg); }
    std::unique_ptr<Ektypvsh> window;
};

} // namespace testsupport
