#pragma once
// The print of the connection application over its blank form, read from
// the open entry form Aithsh (its boxes, ticks and power grid) and from the
// installer's declaration (area, agency, street). Type A is one page over
// typoya.jpg; type B is drawn over typoyb.jpg. The job sheet's blue-ink box
// colours the values.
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

    // The text trimmed and right-justified in n characters; a longer one
    // whole. Printed with `PlaceField`, it ends where the field ends.
    static QString FieldText(const QString& text, int n);

protected:
    void Form_Load() override;
    void Form_Unload(int& Cancel) override;

private:
    QString PlaceText(const char* column) const;
    // In the fixed-width font, a text longer than n starts as many
    // characters to the left as it overruns.
    void PlaceField(const QString& text, int n, double acrossCm, double downTwips);
    const Aithsh* application_;
    const NeoErgo* sheet_;
};
