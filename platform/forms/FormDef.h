#pragma once
// A form described as data: one FormDef for the window and one ControlDef
// per control, in a table the Form base builds (Form::Build). Written with
// designated initialisers, in the order the fields are declared here:
//
//   const forms::ControlDef Controls[] = {
//       {.kind = forms::Kind::Panel, .name = "SSPanel1", .rect = {120, 120, 5700, 3000}},
//       {.kind = forms::Kind::TextBox, .name = "Text1", .index = 1, .container = "SSPanel1",
//        .rect = {2200, 800, 3200, 420}, .passwordChar = u'*', .selectOnFocus = 200},
//   };
//
// Texts are UTF-8. Geometry is in twips, relative to the container.

namespace forms {

constexpr int TwipsPerPixel = 15;          // 96 dots per inch, both ways

enum class Kind {
    Frame,          // a frame with a caption; holds controls
    Panel,          // a 3D panel; holds controls
    Label,
    TextBox,
    CommandButton,
    CheckBox,
    ListBox,
    DBList,         // list fed by a data control (rowSource, listField)
    FlexGrid,
    Data,           // data control (not a widget)
    Balloon,        // the balloon control, set up at load (SetBalloonSetUp)
    Menu,           // a top-level menu of the form's menu bar; with a container,
                    // a submenu of that menu, in the order of the table
    MenuItem,       // an entry of the menu named by container; caption "-" is a separator
    TreeView,       // a tree; its pictures from the image list named by imageList
    ImageList,      // pictures (not a widget), from the files or resources in pictures
    Line,           // a line from (rect.left, rect.top) to (rect.left + rect.width,
                    // rect.top + rect.height); a width or height of -1 counts as 0
    CheckListBox,   // list box with a tick box per item
    ProgressBar,
    DriveListBox,   // the places a user keeps files in
    DirListBox,     // the folders of a place
    TabStrip,       // tabs; the form adds them (TabStrip::AddTab)
    MultiLineTextBox,   // a text box of several lines (maxLength, toolTip as TextBox)
    ColourBox,      // a colour swatch; a click opens the colour dialog
    ComboBox,       // a combo box; comboStyle 0 drop-down, 2 drop-down list
    OptionButton,   // an option; the options of one container are one group
    DateEdit,       // a date editor ("dd-mm-yy")
    PictureBox,     // a surface with a back colour (backColor) and a picture; Click
    CommonDialog,   // the file, colour and font dialogs (not a widget)
    TabControl,     // tabs with pages ("|"-separated captions); controls name it as container and a page in `tab`
    CheckEdit,      // a check editor (Value 1/0, GroupIndex)
    UpDown,         // up-down arrows; the form gives them their buddy box
    HScrollBar,     // a horizontal scroll bar
    VScrollBar,     // a vertical scroll bar
    SpinEdit,       // a spin editor (Value, Min, Max, Increment)
    Slider,         // a horizontal slider (Value, Min, Max, SmallChange, LargeChange)
    StatusBar       // a status bar; its panels from the "|"-separated caption
};

// Text alignment of labels and text boxes, with the runtime's values.
enum class Alignment { Left = 0, Right = 1, Center = 2 };

// The form's border, with the runtime's values. The fixed styles cannot be
// resized by the user.
enum class BorderStyle { None = 0, FixedSingle = 1, Sizable = 2, FixedDialog = 3,
                         FixedToolWindow = 4, SizableToolWindow = 5 };

enum class StartUpPosition { Manual = 0, CenterWorkArea = 1 };

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = -1;                        // -1: the widget's own size
    int height = -1;
};

struct FontDef {
    const char* name = nullptr;            // null: inherited from the container
    double size = 0;                       // points; 0: inherited
    bool bold = false;
    bool regular = false;                  // not bold, though the container's font is
};

// The font of a form whose table gives none.
constexpr FontDef DesignFont = {.name = "MS Sans Serif", .size = 8.25};

struct ControlDef {
    Kind kind = Kind::Label;
    const char* name = nullptr;            // the control's name ("Text1")
    int index = -1;                        // element of the control array; -1: no array
    const char* container = nullptr;       // "Frame1(1)", "SSPanel1"; null: the form.
                                           // A menu entry: its menu ("mnuArxeio")
    TwipsRect rect = {};
    const char* caption = nullptr;
    FontDef font = {};                     // reaches the controls inside a frame or panel
    int maxLength = 0;                     // text box: 0 = no limit
    char16_t passwordChar = 0;             // text box: shown for every character
    const char* toolTip = nullptr;
    bool numericOnly = false;              // text box: digits only
    bool upperCase = false;                // text box: letters become capitals
    int selectOnFocus = -1;                // text box: characters selected on focus; -1 none
    bool enabled = true;
    bool visible = true;
    Alignment alignment = Alignment::Left;
    int tabIndex = -1;                     // order of the focus within the form; -1: table order
    int picture = -1;                      // button: a QStyle::StandardPixmap; -1 none
    int pictureSize = 0;                   // button: picture size in pixels; 0 style default
    const char* shortcut = nullptr;        // menu entry: "Ctrl+E"
    const char* rowSource = nullptr;       // DBList: its data control, "Data1(0)"
    const char* listField = nullptr;       // DBList: the field shown
    long backColor = -1;                   // 0x00BBGGRR; -1: the default
    const char* imageList = nullptr;       // TreeView: its image list, "Image1(0)"
    const char* pictures = nullptr;        // ImageList: ";"-separated files, e.g. ":/forms/node1.png";
                                           // CommandButton: its one picture file, e.g. ":/forms/pencil.png"
    int comboStyle = 2;                    // ComboBox: 0 drop-down (typing allowed), 2 list only
    bool checked = false;                  // MenuItem: carries a check mark at first
    int tab = 0;                           // in a TabControl: the page (from 0) the control lies on
};

struct FormDef {
    const char* caption = "";              // the window's caption, exactly
    int width = 0;                         // twips, borders included; 0 keeps the size
    int height = 0;
    BorderStyle borderStyle = BorderStyle::Sizable;
    bool controlBox = true;                // false: no system menu, no close, minimise or maximise
    bool minButton = true;
    bool maxButton = true;
    bool showInTaskbar = true;
    bool keyPreview = false;               // Form_KeyPress sees every key first
    StartUpPosition startUpPosition = StartUpPosition::Manual;   // centring happens at Load
    FontDef font = {};                     // reaches every control without a font of its own
    long backColor = -1;                   // 0x00BBGGRR; -1: the default
};

} // namespace forms
