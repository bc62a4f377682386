#pragma once
// The documents' window on an installed job, its own documents left out, so
// that a test lays out the routine it tries inside a document of its own.
#include "quotation/documents/Ektypvsh.h"
#include "tests/support/InstalledJob.h"
#include <memory>

namespace testsupport {

class QuietWindow : public Ektypvsh {
public:
    void LayOutOffer() override {}
    void LayOutBudgetMeasurement() override {}
};

class DocumentTest : public InstalledJobTest {
protected:
    void TearDown() override
    {
        window.reset();
        InstalledJobTest::TearDown();
    }
    void Exec(const QString& sql, const std::vector<rt::Variant>& values = {})
    {
        JobDb->Execute(sql, dao::dbFailOnError, values);
    }
    // The window of the mode, loaded on the job's data as they now are.
    QuietWindow& Load(int mode)
    {
        EditorMode = int16_t(mode);
        window = std::make_unique<QuietWindow>();
        window->Load();
        return *window;
    }
    int Count(forms::Prompt::Kind kind, const QString& text) const
    {
        int n = 0;
        for (const forms::Prompt& p : forms::Script::Log()) n += p.kind == kind && p.text == text;
        return n;
    }
    // The texts laid out on a page, without its page number.
    static QStringList Texts(const print::Page& page)
    {
        QStringList texts;
        for (const print::Item& it : page.items)
            if (it.kind == print::Item::Text && !it.text.startsWith(QStringLiteral("Σελίδα "))) texts << it.text;
        return texts;
    }
    std::unique_ptr<QuietWindow> window;
};

} // namespace testsupport
