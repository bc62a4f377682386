// Qt's own texts of the standard dialogs in Greek. Debian's catalogue of
// Qt's translations (qtbase_el.qm) is loaded when it is there; the texts of
// the dialogs the programs show (file dialogs, button boxes, input and
// message boxes, the colour chooser) are also carried here, so that no English button is left
// where the catalogue lacks them.
#include "platform/forms/Forms.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <cstring>
#include <memory>

namespace forms {

namespace {

// One text to replace. Context is the Qt class name the lookup passes in, source the English text
// exactly as Qt's code holds it, greek its replacement in UTF-8. All three point at string
// literals, so nothing is owned or freed.
struct GreekQtText {
    const char* context;
    const char* source;
    const char* greek;
};

// Source must equal Qt's text byte for byte, with its ampersands, line breaks and closing dots; a
// small difference makes the entry silently miss. That is why "Save" for QPlatformTheme and
// "&Save" for QFileDialog are separate entries. The Greek text must keep %1 and %2, since Qt fills
// them in after the translation, and its & marks the letter that becomes the keyboard shortcut.
const GreekQtText GreekQtTexts[] = {
    // Buttons of button boxes, message boxes and input dialogs.
    {"QPlatformTheme", "OK", "Εντάξει"},
    {"QPlatformTheme", "Cancel", "Άκυρο"},
    {"QPlatformTheme", "Save", "Αποθήκευση"},
    {"QPlatformTheme", "Save All", "Αποθήκευση όλων"},
    {"QPlatformTheme", "Open", "Άνοιγμα"},
    {"QPlatformTheme", "Close", "Κλείσιμο"},
    {"QPlatformTheme", "&Yes", "&Ναι"},
    {"QPlatformTheme", "Yes to &All", "Ναι σε ό&λα"},
    {"QPlatformTheme", "&No", "&Όχι"},
    {"QPlatformTheme", "N&o to All", "Όχι σε όλ&α"},
    {"QPlatformTheme", "Apply", "Εφαρμογή"},
    {"QPlatformTheme", "Discard", "Απόρριψη"},
    {"QPlatformTheme", "Don't Save", "Χωρίς αποθήκευση"},
    {"QPlatformTheme", "Close without Saving", "Κλείσιμο χωρίς αποθήκευση"},
    {"QPlatformTheme", "Help", "Βοήθεια"},
    {"QPlatformTheme", "Abort", "Διακοπή"},
    {"QPlatformTheme", "Retry", "Επανάληψη"},
    {"QPlatformTheme", "Ignore", "Παράβλεψη"},
    {"QPlatformTheme", "Reset", "Επαναφορά"},
    {"QPlatformTheme", "Restore Defaults", "Προεπιλογές"},
    {"QMessageBox", "Show Details...", "Εμφάνιση λεπτομερειών..."},
    {"QMessageBox", "Hide Details...", "Απόκρυψη λεπτομερειών..."},
    {"QInputDialog", "Enter a value:", "Δώστε μια τιμή:"},
    // The file dialog.
    {"QFileDialog", "Look in:", "Αναζήτηση σε:"},
    {"QFileDialog", "File &name:", "Όνομα &αρχείου:"},
    {"QFileDialog", "Files of type:", "Αρχεία τύπου:"},
    {"QFileDialog", "&Save", "&Αποθήκευση"},
    {"QFileDialog", "&Open", "Ά&νοιγμα"},
    {"QFileDialog", "&Choose", "&Επιλογή"},
    {"QFileDialog", "Back", "Πίσω"},
    {"QFileDialog", "Forward", "Εμπρός"},
    {"QFileDialog", "Go back", "Μετάβαση πίσω"},
    {"QFileDialog", "Go forward", "Μετάβαση εμπρός"},
    {"QFileDialog", "Parent Directory", "Γονικός φάκελος"},
    {"QFileDialog", "Go to the parent directory", "Μετάβαση στον γονικό φάκελο"},
    {"QFileDialog", "Create New Folder", "Νέος φάκελος"},
    {"QFileDialog", "Create a New Folder", "Δημιουργία νέου φακέλου"},
    {"QFileDialog", "New Folder", "Νέος φάκελος"},
    {"QFileDialog", "&New Folder", "&Νέος φάκελος"},
    {"QFileDialog", "List View", "Λίστα"},
    {"QFileDialog", "Detail View", "Λεπτομέρειες"},
    {"QFileDialog", "Change to list view mode", "Προβολή λίστας"},
    {"QFileDialog", "Change to detail view mode", "Προβολή λεπτομερειών"},
    {"QFileDialog", "List of places and bookmarks", "Θέσεις και σελιδοδείκτες"},
    {"QFileDialog", "Sidebar", "Θέσεις"},
    {"QFileDialog", "Recent Places", "Πρόσφατες θέσεις"},
    {"QFileDialog", "Directory:", "Φάκελος:"},
    {"QFileDialog", "Directories", "Φάκελοι"},
    {"QFileDialog", "Files", "Αρχεία"},
    {"QFileDialog", "All Files (*)", "Όλα τα αρχεία (*)"},
    {"QFileDialog", "&Delete", "&Διαγραφή"},
    {"QFileDialog", "&Rename", "&Μετονομασία"},
    {"QFileDialog", "Show &hidden files", "Εμφάνιση &κρυφών αρχείων"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", "Το %1 υπάρχει ήδη.\nΘέλετε να το αντικαταστήσετε;"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     "%1\nΤο αρχείο δεν βρέθηκε.\nΕλέγξτε ότι το όνομα του αρχείου είναι σωστό."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     "%1\nΟ φάκελος δεν βρέθηκε.\nΕλέγξτε ότι το όνομα του φακέλου είναι σωστό."},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     "Το «%1» προστατεύεται από εγγραφή.\nΘέλετε να διαγραφεί παρ' όλα αυτά;"},
    {"QFileDialog", "Are you sure you want to delete '%1'?", "Θέλετε σίγουρα να διαγραφεί το «%1»;"},
    {"QFileDialog", "Could not delete directory.", "Ο φάκελος δεν διαγράφηκε."},
    {"QFileSystemModel", "Name", "Όνομα"},
    {"QFileSystemModel", "Size", "Μέγεθος"},
    {"QFileSystemModel", "Type", "Τύπος"},
    {"QFileSystemModel", "Kind", "Είδος"},
    {"QFileSystemModel", "Date Modified", "Ημερομηνία τροποποίησης"},
    {"QFileSystemModel", "Computer", "Υπολογιστής"},
    {"QAbstractFileIconProvider", "Folder", "Φάκελος"},
    {"QAbstractFileIconProvider", "Drive", "Μονάδα δίσκου"},
    {"QAbstractFileIconProvider", "File", "Αρχείο"},
    // The colour chooser.
    {"QColorDialog", "Select Color", "Επιλογή χρώματος"},
    {"QColorDialog", "&Basic colors", "&Βασικά χρώματα"},
    {"QColorDialog", "&Custom colors", "Προσαρμοσμέ&να χρώματα"},
    {"QColorDialog", "&Add to Custom Colors", "Π&ροσθήκη στα προσαρμοσμένα χρώματα"},
    {"QColorDialog", "&Pick Screen Color", "&Λήψη χρώματος από την οθόνη"},
    {"QColorDialog", "Hu&e:", "&Απόχρωση:"},
    {"QColorDialog", "&Sat:", "&Κορεσμός:"},
    {"QColorDialog", "&Val:", "&Φωτεινότητα:"},
    {"QColorDialog", "&Red:", "Κόκκ&ινο:"},
    {"QColorDialog", "&Green:", "&Πράσινο:"},
    {"QColorDialog", "Bl&ue:", "&Μπλε:"},
    {"QColorDialog", "A&lpha channel:", "&Διαφάνεια:"},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", "Δείκτης στο %1, %2\nΠατήστε Esc για ακύρωση"},
};

// Answers from the table above instead of a loaded .qm file. Disambiguation and plural number are
// ignored, so one entry serves each use of the same text in the same context.
class GreekQtTranslator : public QTranslator {
public:
    // Qt calls this for each text looked up while the translator is installed and no translator
    // asked earlier had an answer.
    QString translate(const char* context, const char* source, const char* /*disambiguation*/, int /*n*/) const override
    {
        // strcmp needs two real strings; a null pointer is answered as "no translation".
        if (!context || !source)
            return QString();
        // A plain scan in which both context and source must match and the first hit wins. For
        // "QFileDialog" with "&Open" it passes over the QPlatformTheme entry "Open" and returns
        // "Ά&νοιγμα".
        for (const GreekQtText& t : GreekQtTexts)
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, source) == 0)
                return QString::fromUtf8(t.greek);
        // A null string, not merely an empty one, tells Qt to ask the next translator and at last
        // to show the source text. An empty but non-null string would count as a translation and
        // leave the label blank.
        return QString();
    }
    // No catalogue is loaded into the base class, so its own answer would be true, and
    // installTranslator sends no LanguageChange event for an empty translator.
    bool isEmpty() const override { return false; }
};

// Qt keeps only plain pointers to installed translators, so these two objects must live as long as
// they are installed. This one also serves as the mark that installation has been done.
std::unique_ptr<QTranslator> g_greekOwn;
// Stays null when the catalogue could not be loaded.
std::unique_ptr<QTranslator> g_greekQt;

} // namespace

// Needs the application object to exist, because Qt keeps the list of translators there. Texts
// fetched before this call keep their old language unless their widgets react to the
// LanguageChange event.
void InstallGreekTranslations()
{
    // A second call would otherwise replace the first translator and load the catalogue again.
    if (g_greekOwn)
        return;
    // Searched last to first: Qt's catalogue, when it has a text, comes first.
    g_greekOwn = std::make_unique<GreekQtTranslator>();
    // Installed before the catalogue because Qt asks the translator installed last first; swapping
    // the two would let this table override the catalogue.
    QCoreApplication::installTranslator(g_greekOwn.get());
    // Held locally until the load succeeds, so a failed load destroys it here and leaves g_greekQt
    // null.
    auto qt = std::make_unique<QTranslator>();
    // QTranslator::load adds the .qm suffix itself and returns false when no such file is found;
    // the table then works alone.
    if (qt->load(QStringLiteral("qtbase_el"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        g_greekQt = std::move(qt);
        QCoreApplication::installTranslator(g_greekQt.get());
    }
}

// Undoes the installation and can be called without one, since both pointers are checked.
// Afterwards InstallGreekTranslations can run again.
void RemoveGreekTranslations()
{
    if (g_greekQt)
        QCoreApplication::removeTranslator(g_greekQt.get());
    if (g_greekOwn)
        QCoreApplication::removeTranslator(g_greekOwn.get());
    // Destroyed only after Qt has dropped its pointers to them; the reset to null also clears the
    // installed mark.
    g_greekQt.reset();
    g_greekOwn.reset();
}

} // namespace forms
