/*
 * Shows a list of fill kinds and translates the chosen one into the fields of a fill record. The
 * opener sets the control and the folder, shows the window, tests fOk and then takes the record
 * from Fill(). The position of the chosen text in Kinds() is the only link between the list and
 * the values, through the switch in SetKeloFillType. Cancel leaves the fill fields as they were.
 */
#include "editor/FrmFillType.h"
#include "platform/forms/ComboBox.h"
#include "quotation/clientbook/Procs.h"

namespace ruzadu {

namespace {

using forms::Kind;

const forms::FormDef FrmFillTypeWindow = {.caption = "Select Fill Type", .width = 4725, .height = 1470,
    .borderStyle = forms::BorderStyle::FixedDialog, .minButton = false, .maxButton = false,
    .showInTaskbar = false};

// The names are the keys the constructor binds its pointers by, so a control renamed here must be
// renamed there too.
const forms::ControlDef FrmFillTypeControls[] = {
    {.kind = Kind::Label, .name = "Label1", .rect = {120, 120, 1455, 255}, .caption = "Select Fill Type:",
     .font = {.name = "MS Sans Serif", .size = 9.75}},
    {.kind = Kind::ComboBox, .name = "CMB_FillType", .rect = {1920, 120, 2535, 315}, .comboStyle = 0},
    {.kind = Kind::CommandButton, .name = "CMD_Ok", .rect = {120, 600, 735, 375}, .caption = "OK"},
    {.kind = Kind::CommandButton, .name = "CMD_CANCEL", .rect = {3600, 600, 855, 375}, .caption = "Cancel"},
};

} // namespace

const QStringList& FrmFillType::Kinds()
{
    // Built once, at the first call. The order is a contract: position 0 is case 0 of
    // SetKeloFillType, and so on, so a kind moved or inserted here moves the cases as well.
    static const QStringList kinds{
        QStringLiteral("Solid"),    QStringLiteral("Api Patterns"),       QStringLiteral("Pattern"),
        QStringLiteral("PatACAD"),  QStringLiteral("Vector"),             QStringLiteral("ExVector"),
        QStringLiteral("BMP file"), QStringLiteral("Animation BMP file"), QStringLiteral("WMF file"),
        QStringLiteral("No Fill")};
    return kinds;
}

FrmFillType::FrmFillType(QWidget* parent) : forms::Form(parent)
{
    Build(FrmFillTypeWindow, FrmFillTypeControls);
    Bind(Label1, "Label1");
    Bind(CMB_FillType, "CMB_FillType");
    Bind(CMD_Ok, "CMD_Ok");
    Bind(CMD_CANCEL, "CMD_CANCEL");
    // The control pointers start as null, so the handlers can be set only after Build and Bind.
    CMD_Ok->Click = [this] { CMD_Ok_Click(); };
    CMD_CANCEL->Click = [this] { CMD_CANCEL_Click(); };
}

void FrmFillType::Form_Load()
{
    // Set before any click, so a window closed without either button answers like Cancel.
    fOk = 0;
    Procs::CenterForm(this);
    for (int i = 0; i < Kinds().size(); ++i) CMB_FillType->AddItem(Kinds()[i], i);
    CMB_FillType->SetText(Kinds()[0]);
}

// Each case writes only the fields its kind uses; the others keep what they held. After "Api
// Patterns", for example, choosing "Solid" changes the type to 0 but leaves Fill_lHatchIndex at 3.
bool FrmFillType::SetKeloFillType()
{
    // The match is exact and minds letter case: a typed "solid" gives -1, and the method returns
    // before any field is touched.
    const int kind = int(Kinds().indexOf(CMB_FillType->Text()));
    if (kind < 0) return false;
    // The pattern texts come from the control; without one they stay empty.
    const auto pattern = [this](const std::function<QString(KeloCalls::Target&)>& build) {
        return m_Kelo ? build(*m_Kelo) : QString();
    };
    // Only two of the five switches vary between kinds: the pattern kinds that ask for flags turn
    // the background on, the animated bitmap turns the border off. Without a control the flags are
    // 0.
    const auto flags = [this](bool background, bool borderOff) {
        return m_Kelo ? KeloCalls::CreatePatternFlags(*m_Kelo, false, false, background, borderOff, false) : 0;
    };
    switch (kind) {
    case 0:
        Fill_iType = 0;
        Fill_iInForeColor = 5;
        break;
    case 1:
        Fill_iType = 1;
        Fill_lHatchIndex = 3;
        Fill_iInForeColor = 5;
        Fill_iInBackColor = 2;
        Fill_sPattern.clear();
        break;
    case 2: {
        Fill_iType = 1;
        Fill_lHatchIndex = 0;
        const char16_t chars[] = {1, 2, 15, 1, 2, 15, 1, 2};
        // The length is given because the array has no closing zero. QString copies the
        // characters, so the local array may end with the case.
        Fill_sPattern = QString(reinterpret_cast<const QChar*>(chars), 8);
        Fill_iInForeColor = 5;
        Fill_iInBackColor = 2;
        break;
    }
    case 3:
        Fill_iType = 6;
        Fill_sPattern = pattern([this](KeloCalls::Target& k) {
            return KeloCalls::CreateACADHatchPattern(k, m_OptDir + QStringLiteral("AcadPatterns.pat"),
                                                     QStringLiteral("HEXAGON"), 0, 10);
        });
        Fill_iInForeColor = 5;
        Fill_lFlags = flags(true, false);
        Fill_iInBackColor = 2;
        break;
    case 4:
        Fill_iType = 3;
        // The four lists hold the start x, start y, end x and end y, with element 0 as filler; a
        // further segment needs one more value at the end of each.
        Fill_sPattern = pattern([](KeloCalls::Target& k) {
            // Three segments from element 1: (0, 0)-(1, 1), (1, 1)-(3, 1), (3, 1)-(1, 5).
            return KeloCalls::CreateVectorHatchPattern(k, {0, 0, 1, 3}, {0, 0, 1, 1}, {0, 1, 3, 1}, {0, 1, 1, 5});
        });
        Fill_iInForeColor = 5;
        Fill_lFlags = flags(true, false);
        Fill_iInBackColor = 2;
        break;
    case 5:
        Fill_iType = 7;
        Fill_sPattern = pattern([this](KeloCalls::Target& k) {
            return KeloCalls::CreateExVectorHatchPattern(k, m_OptDir + QStringLiteral("KeloPatterns.klp"),
                                                         QStringLiteral("concrete"), 0, 0, 0, 5);
        });
        Fill_iInForeColor = 5;
        Fill_lFlags = flags(true, false);
        Fill_iInBackColor = 2;
        break;
    case 6:
        Fill_iType = 4;
        Fill_sPattern = m_OptDir + QStringLiteral("Wood.bmp");
        break;
    case 7:
        Fill_iType = 4;
        // One text carries all three pictures, parted by the commas inside the first two literals.
        // The folder is repeated for each, as
        // "D:\ed\Clouds1.bmp,D:\ed\Clouds2.bmp,D:\ed\Clouds3.bmp".
        Fill_sPattern = m_OptDir + QStringLiteral("Clouds1.bmp,") + m_OptDir + QStringLiteral("Clouds2.bmp,") +
                        m_OptDir + QStringLiteral("Clouds3.bmp");
        Fill_lFlags = flags(false, true);
        break;
    case 8:
        Fill_iType = 5;
        Fill_sPattern = m_OptDir + QStringLiteral("Door.wmf");
        break;
    // Reached by position 9, "No Fill". A kind appended to the list without its own case would
    // land here too.
    default:
        Fill_iType = 2;
        break;
    }
    return true;
}

void FrmFillType::CMD_Ok_Click()
{
    fOk = SetKeloFillType() ? -1 : 0;
    Unload();
}

void FrmFillType::CMD_CANCEL_Click()
{
    fOk = 0;
    Unload();
}

// Reads only the form's fields, not its controls. Fill_zOrder is passed on as the opener left it,
// since no kind sets it.
KeloCalls::ShapeFill FrmFillType::Fill() const
{
    KeloCalls::ShapeFill f;
    f.iType = Fill_iType;
    f.lHatchIndex = Fill_lHatchIndex;
    f.iInForeColor = Fill_iInForeColor;
    f.iInBackColor = Fill_iInBackColor;
    f.sPattern = Fill_sPattern;
    f.zOrder = Fill_zOrder;
    f.lFlags = Fill_lFlags;
    return f;
}

} // namespace ruzadu
