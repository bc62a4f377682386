#pragma once
// The runtime's Printer object: one print job at a time on a named printer
// (the one the print dialog chose). Print begins the job and its first
// sheet, NewPage the next sheet, EndDoc hands the job to the spooler and
// KillDoc drops it, so that nothing of it is printed. The PDF printer and
// the printers of tests draw into a private temporary PDF; the PDF printer
// writes it to its output at EndDoc.
#include "platform/gdi/Gdi.h"
#include <QSizeF>
#include <QString>
#include <memory>

namespace print {

class Printer {
public:
    Printer();
    ~Printer();                            // an unfinished job is killed
    Printer(const Printer&) = delete;
    Printer& operator=(const Printer&) = delete;

    QString DeviceName() const { return device_; }
    void SetDeviceName(const QString& name) { device_ = name; }
    // The name the job carries (the PDF printer's "<title>").
    QString DocName() const { return docName_; }
    void SetDocName(const QString& name) { docName_ = name; }
    // The size in twips of the sheets begun from now on (by Print or
    // NewPage); an empty size, the default, gives A4.
    void SetSheetSize(const QSizeF& twips) { sheet_ = twips; }

    // Prints an empty line: begins the job and its first sheet when none is
    // open. rt::Error(482) when the printer is not there or refuses the job.
    void Print();
    // The drawing surface of the open job (technology 2, the printer's
    // resolution); 0 without a job.
    gdi::HDC hDC() const;
    // The next sheet; rt::Error(482) without a job or when it is refused.
    void NewPage();
    // Ends the job and hands it on; rt::Error(482) or 75 when that fails
    // (the job is dropped then). Nothing happens without a job.
    void EndDoc();
    // Drops the job: nothing of it reaches the printer.
    void KillDoc();
    bool Printing() const { return job_ != nullptr; }

private:
    struct Job;
    QString device_;
    QString docName_;
    QSizeF sheet_;
    std::unique_ptr<Job> job_;
};

// Tests: the next sheet that many sheets into a job is refused (0: none).
void RefuseSheetForTests(int sheet);

} // namespace print
