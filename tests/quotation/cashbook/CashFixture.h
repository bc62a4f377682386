#pragma once
// The personnel fixture's client book with cash movements, and the reading
// of a laid-out report: its table rows with their shades and bold, and its
// texts.
#include "platform/print/Layout.h"
#include "tests/quotation/cashbook/PersonnelFixture.h"

namespace testsupport {

struct DocRow {
    QStringList cells;
    long shade = 0;                        // 0: none
    bool bold = false;
};

class CashTest : public PersonnelTest {
protected:
    struct Move {
        Move(const QDate& d, int32_t c, const QString& cn, int32_t j, const QString& jt, float in = 0, float out = 0,
             bool ch = false, const QDate& du = QDate(1980, 1, 1), const QString& me = QString())
            : day(d), client(c), clientName(cn), job(j), jobTitle(jt), income(in), expense(out), cheque(ch), due(du),
              memo(me)
        {
        }
        QDate day;
        int32_t client;
        QString clientName;
        int32_t job;                       // -1: none
        QString jobTitle;
        float income = 0;
        float expense = 0;
        bool cheque = false;
        QDate due = QDate(1980, 1, 1);
        QString memo;
    };
    int32_t AddMovement(const Move& m)
    {
        ClientBookDb->Execute(
            QStringLiteral("insert into Oikonomika (aa_special, eidos_eggrafhs, aa_pelath, AA_ergo, hmeromhnia, "
                           "Pelaths, Ergo, Esoda, Ejoda, einai_epitagh, Hmeromhnia_lhjh, memos) "
                           "values (0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            dao::dbFailOnError,
            {rt::Variant(m.client), rt::Variant(m.job), Day(m.day), rt::Variant(m.clientName),
             rt::Variant(m.jobTitle), rt::Variant(m.income), rt::Variant(m.expense), rt::Variant(m.cheque),
             Day(m.due), rt::Variant(m.memo)});
        return Scalar(QStringLiteral("select max(aa) from Oikonomika"));
    }
    QString MovementField(int32_t key, const char* field) { return FieldText("Oikonomika", key, field); }

    // Every table row of the document, in order.
    static std::vector<DocRow> Rows(const print::Layout& doc)
    {
        std::vector<DocRow> rows;
        int table = -2, row = -2;
        for (const print::Page& page : doc.Pages())
            for (const print::Item& it : page.items) {
                if (it.kind != print::Item::Cell)
                    continue;
                if (it.table != table || it.row != row) {
                    rows.push_back({{}, it.shade < 0 ? 0 : it.shade, it.font.bold});
                    table = it.table;
                    row = it.row;
                }
                rows.back().cells << it.text;
            }
        return rows;
    }
    // The texts laid out outside tables (paragraphs, texts, header, footer).
    static QStringList Texts(const print::Layout& doc)
    {
        QStringList out;
        for (const print::Page& page : doc.Pages())
            for (const print::Item& it : page.items)
                if (it.kind == print::Item::Text)
                    out << it.text;
        return out;
    }
    // The row's cells up to the last that is not empty, "|"-joined.
    static QString Joined(const DocRow& r)
    {
        QStringList cells = r.cells;
        while (!cells.isEmpty() && cells.back().isEmpty())
            cells.removeLast();
        return cells.join(u'|');
    }
};

} // namespace testsupport
