/*
 * Lets a test start the main window, work it through menu items and toolbar buttons, and read back
 * text, files and logged prompts. Start comes first, because the helpers use the frame or the
 * active window without checking for null. The program's state is global, so it is reset before
 * and after a test.
 */
#pragma once
// lexor's frame in-process on a fresh program folder, its prompts scripted.
#include "docedit/GLOBAL.h"
#include "docedit/LexorState.h"
#include "docedit/frmMDIChild.h"
#include "docedit/frmMDIParent.h"
#include "platform/forms/CommonDialog.h"
#include "platform/texteditor/TextEditor.h"
#include "platform/forms/Toolbar.h"
#include "tests/support/ProgramFolder.h"

#include <QFile>
#include <QMenuBar>
#include <memory>

class LexorTest : public testsupport::ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        lexor::State().Reset();
        forms::SetProgramTitle(lexor::Title);
    }
    void TearDown() override
    {
        // The frame goes first, while the state and the folder it was started on still stand.
        frame.reset();
        lexor::State().Reset();
        ProgramFolderTest::TearDown();
    }
    // Starts the frame with the command line, as main does.
    frmMDIParent& Start(const QString& commandLine = QString())
    {
        // Set before the frame is built and loaded, so that a document named here is opened by the
        // start.
        lexor::State().CommandLine = commandLine;
        frame = std::make_unique<frmMDIParent>();
        frame->Load();
        frame->show();
        return *frame;
    }
    frmMDIChild* Active() const { return lexor::GLOBAL::ActiveWindow(); }
    forms::TextEditor& Text() const { return *Active()->TXTextControl1; }
    QString Path(const QString& name) const { return dir.filePath(name); }
    void WriteFile(const QString& name, const QByteArray& bytes)
    {
        QFile f(Path(name));
        // A failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray ReadFile(const QString& name) const
    {
        QFile f(Path(name));
        // A file that cannot be opened reads as empty, just like an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    forms::ToolButton& Button(const char* key) const { return *frame->Toolbar1->Buttons(QString::fromLatin1(key)); }
    void Press(const char* key) const { Button(key).trigger(); }
    // Chooses a menu item of the active window, as the user does.
    void Choose(const char* item) const { Active()->Item(item)->trigger(); }
    // The captions of the frame's menu bar.
    QStringList MenuTitles() const
    {
        QStringList titles;
        for (QAction* a : frame->MenuBar()->actions())
            if (a->isVisible()) titles << a->text();
        return titles;
    }
    std::vector<forms::Prompt> Prompts(forms::Prompt::Kind kind) const
    {
        // The log keeps earlier prompts until Script::ClearLog, so a later count includes them.
        std::vector<forms::Prompt> out;
        for (const forms::Prompt& p : forms::Script::Log())
            if (p.kind == kind) out.push_back(p);
        return out;
    }

    std::unique_ptr<frmMDIParent> frame;
};
