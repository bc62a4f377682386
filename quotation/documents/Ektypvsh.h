#pragma once
// The window of the quotation documents: it prepares what the documents
// share (the PDF printer's settings, the print parameters, the job's data,
// the print colours) and lays out the document of the editor's mode, the
// offer or the budget and measurement. The print-options dialog shows it
// modally and unloads it afterwards.
#include "platform/dao/Dao.h"
#include "platform/forms/CommonDialog.h"
#include "platform/sheet/Sheet.h"
#include "quotation/clientbook/PrintPreviewWindow.h"
#include <cstdint>

class Er_ektypvsh;

class Ektypvsh : public PrintPreviewWindow {
    Q_OBJECT
public:
    explicit Ektypvsh(QWidget* parent = nullptr);

    // The print-options dialog beneath, set by it before the modal show:
    // the balloons of the documents point at its print button.
    Er_ektypvsh* Opener = nullptr;
    forms::CommonDialog* Dialog1 = nullptr;

    // What the document routines work with.
    dao::RecordsetPtr PrintParams;
    dao::DatabasePtr DocDb;
    dao::RecordsetPtr CategoriesRs;
    dao::RecordsetPtr IdentityRs;
    dao::RecordsetPtr JobDataRs;
    dao::RecordsetPtr SubcategoriesRs;
    dao::RecordsetPtr WorksRs;
    long HeaderColour = 0;
    long AltRowColour = 0;
    long TitleColour = 0;
    long SubcategoryColour = 0;
    bool NoColour = false;
    QString TableFormat;
    QString TableHeader;
    // The captions of TableHeader as the header table's cells: a caption
    // renamed with a "|" in it stays one caption over its own column.
    QStringList TableCaptions;
    QString RowText;
    bool RowShade = false;
    int32_t RowNo = 0;
    uint8_t PrintMemo = 0;
    float DocTotalValue = 0;
    float DocTotalDiscount = 0;
    float TableSums[3] = {0, 0, 0};
    // The contract terms "@pinakes@" and "@diakoptes@" print: empty until
    // the contract is laid out, then kept for the later merges.
    QString Oros3Text;
    QString Oros4Text;
    // The hidden spreadsheet the expressions of a merge are evaluated in.
    sheet::Book sheet1;

    // The page setup of the print parameters (the budget and measurement
    // document runs it before it starts); a step that fails is skipped.
    void ApplyPageSetup();
    // Starts the document on white paper with the logo, or on letterhead
    // paper below its margin.
    void PaperAndLogo();
    // "Εκτύπωση σε RTF (αρχείο)": asks for a file (and before replacing
    // one), keeps its name in ParamText and writes the document there as RTF.
    void AskRtfFile();
    // Page on view one forward (0) or back (1).
    void StepPage(int direction);

    // The works of WorksRs as rows of a table, with the subcategory's cost
    // lines and, when PrintMemo is 1, its memo; adds the table's sums to the
    // document's.
    void PrintWorksTable();
    // The memo of the subcategory of the mode as an indented paragraph;
    // nothing when it has none. A failing step only leaves it out.
    void PrintSubcategoryMemo(long subcategoryKey);
    // On a new page, the works chosen in the offer that carry no quantity
    // in this budget or measurement.
    void PrintUnpricedWorks();
    // Keeps p + q as the table's third sum and gives q's share of it in
    // percent as text ("0" when p + q is 0).
    QString SharePercent(float p, float q);

    // The contract from the template "symfvnitiko.txt", merged with the
    // job's data, and on a new page the title of the appendix the document
    // then follows as. Without the template it is told and nothing is laid
    // out.
    void PrintContract();
    // Merges RowText in place: placeholders filled, then each #expression#
    // replaced by its value in the money format. The "#" marks are paired
    // on the text as it was given, so a "#" in the job's data stays as it
    // is; an odd number of them is told and no expression is evaluated.
    void MergeText();
    // Fills the placeholders of RowText.
    void FillPlaceholders();
    // The value of an expression written with the decimal comma; 0 after
    // telling that it could not be evaluated.
    double EvaluateExpression(const QString& expression);
    // For each work with measurement lines, its lines and their total, on a
    // new page; inside an open document.
    void LayOutWorksAnalysis();

    // The documents of the editor's modes.
    virtual void LayOutOffer();
    virtual void LayOutBudgetMeasurement();

    // The joined query of the job's identity and the installer's data.
    static QString JobDataSql();

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;
    void RtfEntry() override { AskRtfFile(); }

private:
    // Opens the job database again as DocDb, with the job's data on the new
    // connection: the recordsets of the one it replaces close with it.
    void ReopenDocDb();
    // The document font of the print parameters.
    void SetParamFont();
};
