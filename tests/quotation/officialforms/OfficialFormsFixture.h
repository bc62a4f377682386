#pragma once
// The official-form prints on an installed program with one job: test
// printers, every print caught by the printer hook, the laid-out pages read
// back by their texts and pictures.
#include "platform/print/Printers.h"
#include "platform/forms/Controls.h"
#include "platform/win32/Win32.h"
#include "tests/support/InstalledJob.h"
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QTest>
#include <cmath>
#include <sqlite3.h>
#include <ostream>

namespace testsupport {

class OfficialFormsTest : public InstalledJobTest {
protected:
    void SetUp() override
    {
        InstalledJobTest::SetUp();
        if (HasFatalFailure()) return;
        print::SetPrintersForTests(&printers);
        print::SetPrintHookForTests([this](const std::vector<print::Page>& pages, const QString& printer) {
            printed.push_back({int(pages.size()), printer});
        });
    }
    // SQL run on the job's database as another program writes it: the typed
    // fields' checks left out, so a field can hold a value of any kind.
    void WriteAsAnotherProgram(const QByteArray& sql)
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(dir.filePath(CurrentFile).toUtf8().constData(), &raw), SQLITE_OK);
        sqlite3_create_function(raw, "jet_value", 4, SQLITE_UTF8, nullptr,
                                [](sqlite3_context* c, int, sqlite3_value** v) { sqlite3_result_value(c, v[0]); },
                                nullptr, nullptr);
        EXPECT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(raw);
        sqlite3_close(raw);
    }
    // The printers and the hook go with TestEnvironment::Reset.
    // A small picture under the name in the program folder.
    void Picture(const QString& name, Qt::GlobalColor colour = Qt::gray)
    {
        QImage image(40, 60, QImage::Format_RGB32);
        image.fill(colour);
        ASSERT_TRUE(image.save(dir.filePath(name)));
    }
    static std::vector<print::Item> Of(const print::Page& page, print::Item::Kind kind)
    {
        std::vector<print::Item> out;
        for (const print::Item& it : page.items)
            if (it.kind == kind) out.push_back(it);
        return out;
    }
    // The texts of the page with their top-left corners, in twips.
    struct Placed {
        QString text;
        double x, y;
        bool operator==(const Placed&) const = default;
        friend std::ostream& operator<<(std::ostream& os, const Placed& p)
        {
            return os << p.text.toStdString() << " @ " << p.x << ", " << p.y;
        }
    };
    static std::vector<Placed> Texts(const print::Page& page)
    {
        std::vector<Placed> out;
        for (const print::Item& it : Of(page, print::Item::Text))
            out.push_back({it.text, std::round(it.rect.left() * 10) / 10, std::round(it.rect.top() * 10) / 10});
        return out;
    }
    static double Cm(double cm) { return std::round(cm * 1440 / 2.54 * 10) / 10; }
    // A rectangle in twips is the box given in centimetres.
    static void ExpectBox(const QRectF& r, double left, double top, double width, double height)
    {
        EXPECT_NEAR(r.left(), Cm(left), 0.1);
        EXPECT_NEAR(r.top(), Cm(top), 0.1);
        EXPECT_NEAR(r.width(), Cm(width), 0.1);
        EXPECT_NEAR(r.height(), Cm(height), 0.1);
    }
    static std::vector<forms::Prompt> Prompts(forms::Prompt::Kind kind)
    {
        std::vector<forms::Prompt> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == kind) out.push_back(p);
        return out;
    }
    // Where a balloon beside the control points: form, one container,
    // control, offset.
    static QPointF Beside(QWidget* form, QWidget* control, QWidget* container, int dx = 500, int dy = 600)
    {
        const double x = forms::TwipsLeft(form) + forms::TwipsLeft(container) + forms::TwipsLeft(control) + dx;
        const double y = forms::TwipsTop(form) + forms::TwipsTop(container) + forms::TwipsTop(control) + dy;
        return {x / forms::TwipsPerPixel, y / forms::TwipsPerPixel};
    }
    static void Setting(const char* name, const QString& value)
    {
        win32::SaveSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QString::fromLatin1(name), value);
    }
    static QString SettingOf(const char* name)
    {
        return win32::GetSetting(QStringLiteral("Tavlora"), QStringLiteral("Variables"), QString::fromLatin1(name),
                                 QStringLiteral("<none>"));
    }
    // The first row's value of a job table's column.
    static rt::Variant Stored(const char* table, const char* column)
    {
        dao::RecordsetPtr rs = JobDb->OpenRecordset(QStringLiteral("select %1 from %2").arg(QLatin1String(column),
                                                                                       QLatin1String(table)),
                                                    dao::dbOpenSnapshot);
        const rt::Variant v = rs->IsEOF() ? rt::Variant() : rs->Fields(0).Value();
        rs->Close();
        return v;
    }
    // Shows the form as the active window, so that focus and keys reach it.
    static void Activate(QWidget* form)
    {
        form->show();
        form->activateWindow();
        QElapsedTimer t;
        t.start();
        while (QApplication::activeWindow() != form && t.elapsed() < 2000) QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), form);
    }

    // Shows a data-entry form and waits until it is the active window, so
    // that its boxes take the focus.
    static void ShowActive(QWidget* form)
    {
        form->show();
        form->activateWindow();
        QElapsedTimer t;
        t.start();
        while (QApplication::activeWindow() != form && t.elapsed() < 2000) QApplication::processEvents();
        EXPECT_EQ(QApplication::activeWindow(), form);
    }
    // Types the keys into the widget with the focus, Greek letters too.
    static void Keys(const QString& keys)
    {
        for (QChar c : keys) {
            QWidget* w = QApplication::focusWidget();
            if (c.unicode() < 128) {
                QTest::keyClick(w, char(c.unicode()));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(w, &release);
        }
    }
    // Enters the box, types and leaves it with Tab, as the user does.
    static void TypeAndLeave(QWidget* box, const QString& keys)
    {
        box->setFocus();
        Keys(keys);
        QTest::keyClick(box, Qt::Key_Tab);
    }

    const QStringList printers{QStringLiteral("Laser"), print::PdfPrinterName};
    std::vector<std::pair<int, QString>> printed;   // pages and printer of each print
};

} // namespace testsupport

