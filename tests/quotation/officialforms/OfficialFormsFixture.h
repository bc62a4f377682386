#pragma once
// The official-form prints on an installed program with one job: test
// printers, every print caught by the printer hook, the laid-out pages read
// back by their texts and pictures.
#include "platform/print/Printers.h"
#include "tests/support/InstalledJob.h"
#include <QImage>
#include <cmath>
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

    const QStringList printers{QStringLiteral("Laser"), print::PdfPrinterName};
    std::vector<std::pair<int, QString>> printed;   // pages and printer of each print
};

} // namespace testsupport

