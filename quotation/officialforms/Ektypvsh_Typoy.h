#pragma once
// The print of the connection application over its blank form, read from
// the open entry form Aithsh (its boxes, ticks and power grid) and from the
// installer's declaration (area, agency, street). Type A is one page over
// typoya.jpg; type B is a page over typoyb.jpg, its values placed for that
// form, and a second page with the machines table, filled from the job's
// three machine tables. The job sheet's blue-ink box colours the values.
#include "platform/dao/Dao.h"
#include "quotation/officialforms/OfficialFormWindow.h"

class Aithsh;
class NeoErgo;

class Ektypvsh_Typoy : public OfficialFormWindow {
    Q_OBJECT
public:
    Ektypvsh_Typoy(const Aithsh* application, const NeoErgo* sheet, QWidget* parent = nullptr);

    dao::RecordsetPtr PlaceRs;   // perioxh, praktoreio, odos of the declaration

    void PrintTypeA();
    void PrintTypeB();
    // The second page of type B: the machines table, then the document ends,
    // whatever fails on the way; a group table short of rows (or one that
    // cannot be read) prints empty numbered rows.
    void PrintMachinesPage();

    // The text trimmed and right-justified in n characters; a longer one
    // whole. Printed with `PlaceField`, it ends where the field ends.
    static QString FieldText(const QString& text, int n);

    struct Sheet;                // where a type's blank form wants its values

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    void PrintValues(const Sheet& sheet);
    void ClosePlaces();
    QString PlaceText(const char* column) const;
    // In the fixed-width font, a text longer than n starts as many
    // characters to the left as it overruns.
    void PlaceField(const QString& text, int n, double acrossCm, double downTwips);
    const Aithsh* application_;
    const NeoErgo* sheet_;
};
