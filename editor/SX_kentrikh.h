#pragma once
// The editor's main window: the drawing control cKelo1 with its two rulers,
// the side panel of two tab controls at the right edge, the status bar,
// the menus. Its Load is the editor's start (SX_kentrikh_startup.cpp),
// which opens the drawing the hand-over file names (SX_kentrikh_open.cpp)
// and applies the job's layer, pen and side-panel state
// (SX_kentrikh_state.cpp); "Επιστροφή" and closing the window end it.
//
// Every call into the control goes through KeloCalls on `Kelo`, the
// control's own dispatch table unless a test puts a recording one there.
#include "editor/KeloCalls.h"
#include "platform/forms/Forms.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

class cKelo;
namespace forms {
class CheckEdit;
class ColourBox;
class CommandButton;
class CommonDialog;
class Label;
class ListBox;
class Menu;
class MenuItem;
class OptionButton;
class PictureBox;
class Slider;
class SpinEdit;
class StatusBar;
class TabControl;
class TextBox;
}

namespace ruzadu {

class KeloRuler;
class SX_AntigrafhEikonvn;

// The editor's version, as the caption and the registry show it.
QString EditorVersion();

class SX_kentrikh : public forms::Form {
public:
    explicit SX_kentrikh(QWidget* parent = nullptr);
    ~SX_kentrikh() override;

    // ---- controls ------------------------------------------------------------------
    cKelo* cKelo1 = nullptr;
    KeloRuler* cKeloRuler1 = nullptr;
    KeloRuler* cKeloRuler2 = nullptr;
    forms::ControlArray<forms::TabControl> Tab1;
    forms::StatusBar* StatusBar1 = nullptr;
    forms::ControlArray<forms::Balloon> Bal1;
    forms::Label* Data1 = nullptr;         // hidden: where the window's balloons point from
    forms::CommonDialog* CommonDialog1 = nullptr;
    forms::ControlArray<forms::CommandButton> SSPanel1;   // the 65 symbol keys
    forms::ControlArray<forms::CommandButton> SSPanel2;   // the 8 user-symbol side keys
    forms::ControlArray<forms::CommandButton> Command1;   // rotations, "Γράψε το", the door
    forms::ControlArray<forms::CommandButton> Command3;   // the user symbols' buttons
    forms::CommandButton* Command4 = nullptr;              // hidden: walls from the lines drawn
    forms::ControlArray<forms::SpinEdit> Spin1;
    forms::ControlArray<forms::SpinEdit> Spin2;
    forms::ControlArray<forms::TextBox> Text1;
    forms::ControlArray<forms::TextBox> Text2;
    forms::ControlArray<forms::CheckEdit> Option1;
    forms::ControlArray<forms::CheckEdit> option4;
    forms::ControlArray<forms::PictureBox> Panel2;        // colour swatches: BackColor and Tag
    forms::ControlArray<forms::ColourBox> Color2;
    forms::ControlArray<forms::Slider> slider1;
    forms::Slider* Slider2 = nullptr;                     // the zoom value, with Spin1(0)
    forms::ControlArray<forms::Label> Label1;
    forms::Label* Label3 = nullptr;        // "&1", unseen: Alt+1 chooses the last line kind again
    forms::ListBox* List1 = nullptr;       // the user symbols: name, stamp as ItemData
    forms::ControlArray<forms::OptionButton> option2;     // the alignment choices
    forms::ControlArray<forms::CommandButton> Command2;   // "Στοίχισε "
    forms::ControlArray<forms::CheckEdit> Option3;        // "Να φαίνεται το πάχος"
    forms::ControlArray<forms::CheckEdit> Option5;        // "Να επιλέγονται  οι εικόνες"
    forms::Menu* Menu_File = nullptr;
    forms::MenuItem* Menu_New = nullptr;
    forms::MenuItem* Menu_Open = nullptr;
    forms::MenuItem* Menu_Save_As = nullptr;
    forms::MenuItem* Menu_Save = nullptr;
    forms::ControlArray<forms::MenuItem> menu_exit;
    forms::Menu* Menu_Edit = nullptr;
    forms::MenuItem* Menu_Undo = nullptr;
    forms::MenuItem* Menu_Redo = nullptr;
    forms::Menu* Menu_Select = nullptr;
    forms::MenuItem* Menu_Select_Add = nullptr;
    forms::Menu* Menu_Osnap = nullptr;
    forms::MenuItem* Menu_Endpoint = nullptr;
    forms::MenuItem* Menu_Midpoint = nullptr;
    forms::MenuItem* Menu_Nearest = nullptr;
    forms::Menu* Menu_Options = nullptr;
    forms::MenuItem* Menu_Ortho = nullptr;
    forms::MenuItem* Menu_Grid = nullptr;
    forms::MenuItem* Menu_Snap = nullptr;
    forms::Menu* menu_Epipeda = nullptr;
    forms::Menu* mez = nullptr;
    // The Tag of the colour swatches (the palette index) and the look of the
    // side keys (outer bevel: 0 not chosen, 2 chosen).
    std::array<QString, 10> Panel2Tag;
    std::array<int, 8> SSPanel2BevelOuter{};
    std::array<int, 65> SSPanel1BevelOuter{};
    // The lines of the external-lines item "My Map": never filled, so that
    // item has no lines.
    std::array<std::vector<float>, 6> ExternalLines;

    // ---- window-level values ---------------------------------------------------------
    std::vector<int32_t> SelectedHandles{0};
    float ClickX = 0, ClickY = 0;
    QByteArray CopyBlock;
    QString BlockStamp;
    int16_t LastOptionIndex = 0;
    int32_t WallBaseCount = 0;
    int32_t CutLineHandle = 0;
    bool CutLineTaken = false;
    int16_t CutClickCount = 0;
    int32_t ExportPictureWidth = 0, ExportPictureHeight = 0;
    float ExportSvgWidthCm = 0, ExportSvgHeightCm = 0;
    float ZoomValue = 0;
    // Round line ends ("Στρογγυλές"), as the control is given them.
    bool RoundEnds = true;
    // The pen colour chosen last, shown as the colour frame's foreground.
    long PenColourShown = 0;
    // The control's options, drawings, block-library and common folders.
    std::array<QString, 4> KeloFolders;

    // The object the control's members are called on, and its events.
    KeloCalls::Target* Kelo = nullptr;
    KeloEventSink Sink;

    // ---- start-up and shutdown -------------------------------------------------------
    // Load's steps after the instance check: the registry value, the
    // control's set-up, the hand-over drawing, the settings, the first view.
    void Form_Load() override;
    void Form_Resize();
    void ArrangeDrawingArea();
    // The shutdown, from "Επιστροφή" or the window's close; it never cancels.
    void Form_QueryUnload(int& Cancel);
    void menu_exit_Click(int Index);
    // True once the shutdown ran (the program ends).
    bool Ended() const { return ended_; }
    // What ending the program does after the shutdown (the application's
    // quit; tests put their own).
    std::function<void()> EndProgram;

    // ---- the drawing ----------------------------------------------------------------------
    // Reads the hand-over file again and opens its drawing; false when the
    // file is missing or incomplete (the user was told) and nothing opened.
    bool OpenHandOverDrawing(const QString& path);
    void OpenDrawingDialog();
    void NewDrawing();
    bool IsUnnamedDrawing();
    QString DrawingFileName();

    // ---- the job's state --------------------------------------------------------------
    void LoadEditorState();

    // True when the job's print-position row may be written; otherwise the
    // balloon says the job database is not there, and nothing is stored.
    bool PrintPositionWritable();

    // ---- saving -------------------------------------------------------------------------
    // The drawing under its hand-over name, then its snapshots. Virtual: the
    // shutdown calls it, and tests watch it.
    virtual void SaveDrawingAndSnapshots();
    // False after a save whose drawing file the control did not write.
    bool DrawingSaved = true;
    // The question "save the changes?" in the window's balloon: its answer.
    int AskToSaveChanges();
    bool WriteSnapshotWmf();
    QString SaveDrawingAs();

    // ---- the user symbols, copies into a layer, wall bands --------------------------------
    void FillSymbolList();
    // Copies the selection into the layer, each copy over its original.
    void CopySelectionToLayer(int16_t layer);
    // Turns every item drawn since the wall command began (WallBaseCount)
    // into a solid band 2 units wide on the layer drawn into.
    void LinesToWalls();

    // ---- the control's events, the rulers, the undo captions, the keys -----------------
    void cKelo1_KeyDown(int16_t& KeyCode, int16_t& Shift);
    void cKelo1_MouseDown(int16_t& Button, int16_t& Shift, float& X, float& Y);
    void cKelo1_ZoomChange(float& xMin, float& yMin, float& xMax, float& yMax);
    void cKelo1_Change();
    void cKelo1_Click();
    // The points of a pick, elements 1 to lPointNumber.
    void cKelo1_SelectedPoints(const QString& SelectId, int32_t lPointNumber, const std::vector<float>& x1,
                               const std::vector<float>& y1);
    void cKelo1_BeforeMove(bool& fCancel);
    void cKelo1_SetExternalLines(const QString& sName, std::array<std::vector<float>, 6>& lines);
    // Enter moves on as Tab; Delete released without Shift, Ctrl or Alt erases.
    void Form_KeyPress(int& KeyAscii) override;
    void Form_KeyUp(int KeyCode, int Shift);
    void ShowCursorPosition();
    // The Greek names of the kinds of the control's next undo and redo step.
    bool GetUndoRedo(KeloCalls::Target& Ctrl, QString& sUndoMsg, QString& sRedoMsg);

    // ---- the side panel's click actions ----------------------------------------------
    // What the pending action does with a click (false: the click handler
    // ends without its redraw), and with the right button.
    bool RunClickAction();
    void RightButtonAction();
    void EndClickAction();
    void ResetSideKeys();
    void RestoreSelectCursor();
    void DrawDoorArc(float& x1, float& y1, float& x2, float& y2, int16_t d);
    void CutLine(int32_t hLine, int32_t hCut);
    void Command1_Click(int Index);
    void Command3_Click(int Index);
    void Command4_Click();
    void List1_DblClick();
    // ---- the menu bar ------------------------------------------------------------------
    // The rows of the menu bar for the window's table.
    static std::vector<forms::ControlDef> MenuRows();
    // An entry of the menu bar by name (and index in its array); a top menu.
    forms::MenuItem* Entry(const char* name, int index = -1) const;
    forms::Menu* TopMenu(const char* name) const;
    void UndoRedo(int32_t command);
    void Menu_Clipboard_Copy_Click();
    void Menu_insert_block_Click();
    // "Με άκρα" and "Ολόκληρο": the command, then the zoom value from the new view.
    void ZoomToWindow(int32_t command);
    void Menu_Select_Add_Click();
    void SnapEntry(forms::MenuItem* chosen, int32_t command);
    void Menu_Tile_Click();
    void menu_rotate_angle_Click();
    void Menu_Grammatoseira_Click();
    void Menu_Color_Click();
    // The palette dialog with the control's twelve colours: the index chosen,
    // or empty when it was closed without a choice.
    QString AskPaletteEntry();
    void Menu_Width_Click();
    void Menu_Line_type_Click();
    // "Εισαγωγή": the file named in the open dialog, brought in by the
    // routine of its extension at the drawing extent's lower-left corner;
    // false when nothing was imported.
    bool ImportFromFile();
    static QString FParseExt(const QString& sImpFile);
    static bool IsFile(const QString& sFile);
    bool ImportKloFile(const QString& sFile);
    bool ImportDxfFile(const QString& sFile);
    bool ImportDwgFile(const QString& sFile);
    bool ImportShpFile(const QString& sFile);
    bool ImportPltFile(const QString& sFile);
    bool ImportPcxFile(const QString& sFile);
    bool ImportPictureFile(const QString& sFile);
    bool ImportRtfFile(const QString& sFile);
    // The picture inserted last by ImportPictureFile; 0 before any.
    int32_t LastPictureHandle = 0;
    // Entries whose routines come with the editor's later parts: they do nothing yet.
    // "Εξαγωγή": the target named in the save dialog, written by the
    // routine of its extension; false when nothing was written.
    bool ExportToFile();
    bool ExportDXFFile(const QString& sFile);
    bool ExportDWGFile(const QString& sFile);
    bool ExportWMFFile(const QString& sFile);
    bool ExportBMPFile(const QString& sFile);
    bool ExportJPGFile(const QString& sFile);
    bool ExportRTFFile(const QString& sFile);
    bool ExportSVGFile(const QString& sFile);
    bool ExportPLTFile(const QString& sFile);
    bool ExportPICFile(const QString& sFile);
    bool ExportPDFFile(const QString& sFile);
    bool ExportXMLFile(const QString& sFile);
    // The selected polylines, shapes and ellipses rebuilt as shapes of the
    // fill chosen, as one undo step; True when one was replaced.
    bool ChangeSelectionFill();
    void PrintPreview();
    // "Εκτύπωση": the save, then the sheet print.
    void Menu_Print_Click();
    void SheetPrint();
    void Epipeda_bitmap_Click(int Index);
    void mezoneta_Click(int Index);
    void Metafora();
    void zoom1_Click(int Index);

    // ---- the side panel's settings ----------------------------------------------------
    void slider1_Change(int Index);
    void Option5_Click(int Index);
    void Spin1_Change(int Index);
    void Slider2_Change();
    void Option3_Click(int Index);
    void Text2_GotFocus(int Index);
    void Text2_KeyPress(int Index, int& KeyAscii);
    void Text2_LostFocus(int Index);
    void option4_Click(int Index);
    void Option1_Click(int Index);
    void Option1_GotFocus(int Index);
    // Alt+1, the access key of Label3: the focus to the first line kind.
    void Label3_AccessKey();
    // The line kinds' rename (a double click on the box).
    void Option1_Rename(int Index);
    // A swatch's colour from the palette dialog (a double click on the swatch).
    void Panel2_ChooseColour(int Index);
    void Spin2_Change(int Index);
    void Spin2_LostFocus(int Index);
    void SSPanel1_Click(int Index);

    // ---- palette colours, alignment, user-symbol list, pictures ----------------------
    void Color2_Click(int Index);
    // The pen colour chosen last, as the colour frame's foreground.
    void ShowPenColour(long colour);
    void Color2_Change(int Index);
    void Command2_Click(int Index);
    void DeleteUserSymbol();
    void List1_MouseDown(int Button);

    // ---- the side keys of user symbols ---------------------------------------------------
    void SSPanel2_Click(int Index);
    void SSPanel2_MouseDown(int Index, int Button);

    // ---- block creation and text editing -------------------------------------------------
    void CreateUserBlock();
    void ReplaceSelectedText();
    void ChangeSelectedTextFont();

    // A key shown chosen (raised, light orange) or not (flat, button face).
    static void ShowKeyChosen(forms::CommandButton* key, int& bevelOuter, bool chosen);

    // The inner size of the window (without the menu bar) in twips, and a
    // control's top within it.
    int ScaleWidth() const;
    int ScaleHeight() const;
    int ClientTop(const QWidget* w) const;

protected:
    void Form_Unload(int& Cancel) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int MenuTwips() const;
    // The apartment and ground-floor names of the job's print-position row;
    // the row's defaults when the job database is not there.
    QString PrintPositionName(const QString& field);
    // The balloon of the window, pointing from the drawing control.
    void ShowWindowBalloon(const QString& text);
    // The drawing's cursor: the cursor file found in App.Path, with the custom pointer.
    void SetSelectCursor(const QString& file);
    void DrawDoor(float x1, float y1, float x2, float y2);
    void DrawArcThroughTwo(float x1, float y1, float x2, float y2);
    bool CutLineClick();
    // Once the click's step has ended: takes the selected line for cutting;
    // cuts it by the cutting line just drawn.
    bool CutLineTake();
    void CutLineEnd();
    void ConnectEvents();
    void ConnectMenus();
    void ConnectPanel();
    void EnableWhenSelected(std::initializer_list<const char*> names);
    // False when the user left the name empty: the block keeps its stamp and nothing more happens.
    bool NameUserBlock();
    void CutLineCancel();
    bool keyUpFilter_ = false;
    bool built_ = false;
    bool ended_ = false;
    bool shuttingDown_ = false;
    int32_t sinkCookie_ = 0;
    // The geometry library of the wall bands, made when first needed.
    std::unique_ptr<com::Object> geomLib_;
    // "Μεταφορά εικόνας", loaded at its first opening and let go only by a
    // move: after "Επιστροφή" it opens again as it was left.
    std::unique_ptr<SX_AntigrafhEikonvn> pictureMove_;
};

// The start of the program: ends at once (null) while another copy of the
// editor works in the same folder, or when the hand-over file is missing or
// incomplete (the user is told); otherwise the main window, loaded.
std::unique_ptr<SX_kentrikh> StartEditor();

} // namespace ruzadu
