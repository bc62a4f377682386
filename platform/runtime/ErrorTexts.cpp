// The Greek texts of the errors a user may be shown. The errors keep the
// engine's English descriptions (the programs and their tests compare them);
// what reaches a message box or a balloon goes through GreekDescription.
#include "platform/runtime/Runtime.h"

namespace rt {

namespace {

// Decides what GreekDescription does with the part of the English description that the table row
// does not spell out: keep it at the end, or pick one name out of it.
enum class ErrorDetail {
    Rest,     // what follows the English text (a path, a reason) follows the Greek one
    Quoted    // the first '...' of the English text takes the place of %1
};

// One translation rule. It applies when the number is equal and the description begins with
// `english`. The Greek text is UTF-8, while the English one is read as Latin-1, so it must stay
// plain ASCII.
struct ErrorText {
    int number;
    const char* english;   // the start of the English description
    const char* greek;
    ErrorDetail detail;
};

// GreekDescription takes the first row that fits, so of two rows with the same number whose
// English starts overlap, the longer one has to stand first. The two rows for 75 begin differently
// and do not compete. The runtime rows repeat the wording of StandardDescription in Runtime.cpp;
// if one side changes alone, the match fails and the user sees the English text.
const ErrorText ErrorTexts[] = {
    // The runtime's own errors.
    {5, "Invalid procedure call or argument", "Μη έγκυρη κλήση διαδικασίας ή όρισμα", ErrorDetail::Rest},
    {6, "Overflow", "Υπερχείλιση", ErrorDetail::Rest},
    {7, "Out of memory", "Δεν υπάρχει αρκετή μνήμη", ErrorDetail::Rest},
    {9, "Subscript out of range", "Δείκτης εκτός ορίων", ErrorDetail::Rest},
    {11, "Division by zero", "Διαίρεση με το μηδέν", ErrorDetail::Rest},
    {13, "Type mismatch", "Ασυμβατότητα τύπων", ErrorDetail::Rest},
    {52, "Bad file name or number", "Λάθος όνομα ή αριθμός αρχείου", ErrorDetail::Rest},
    {53, "File not found", "Το αρχείο δεν βρέθηκε", ErrorDetail::Rest},
    {54, "Bad file mode", "Λάθος τρόπος πρόσβασης στο αρχείο", ErrorDetail::Rest},
    {55, "File already open", "Το αρχείο είναι ήδη ανοιχτό", ErrorDetail::Rest},
    {57, "Device I/O error", "Σφάλμα εισόδου/εξόδου της συσκευής", ErrorDetail::Rest},
    {58, "File already exists", "Το αρχείο υπάρχει ήδη", ErrorDetail::Rest},
    {61, "Disk full", "Ο δίσκος είναι γεμάτος", ErrorDetail::Rest},
    {62, "Input past end of file", "Ανάγνωση πέρα από το τέλος του αρχείου", ErrorDetail::Rest},
    {67, "Too many files", "Πάρα πολλά αρχεία", ErrorDetail::Rest},
    {68, "Device unavailable", "Η συσκευή δεν είναι διαθέσιμη", ErrorDetail::Rest},
    {70, "Permission denied", "Δεν επιτρέπεται η πρόσβαση", ErrorDetail::Rest},
    {71, "Disk not ready", "Ο δίσκος δεν είναι έτοιμος", ErrorDetail::Rest},
    {75, "Path/File access error", "Σφάλμα πρόσβασης σε διαδρομή ή αρχείο", ErrorDetail::Rest},
    {75, "Cannot write ", "Δεν γράφτηκε το αρχείο ", ErrorDetail::Rest},
    {76, "Path not found", "Η διαδρομή δεν βρέθηκε", ErrorDetail::Rest},
    {91, "Object variable or With block variable not set", "Δεν έχει οριστεί μεταβλητή αντικειμένου", ErrorDetail::Rest},
    {94, "Invalid use of Null", "Μη έγκυρη χρήση κενής τιμής (Null)", ErrorDetail::Rest},
    {380, "Invalid property value", "Μη έγκυρη τιμή ιδιότητας", ErrorDetail::Rest},
    {381, "Invalid property array index", "Μη έγκυρος δείκτης πίνακα ιδιότητας", ErrorDetail::Rest},
    {424, "Object required", "Απαιτείται αντικείμενο", ErrorDetail::Rest},
    // The file system's disk-full code.
    {-2147024784, "There is not enough space on the disk.", "Δεν υπάρχει αρκετός χώρος στον δίσκο.", ErrorDetail::Rest},
    // The database engine.
    {3021, "No current record.", "Δεν υπάρχει τρέχουσα εγγραφή.", ErrorDetail::Rest},
    {3022, "The changes you requested to the table were not successful",
     "Η αλλαγή δεν έγινε, γιατί θα έδινε διπλή τιμή σε ευρετήριο ή πρωτεύον κλειδί.", ErrorDetail::Quoted},
    {3024, "Could not find file", "Δεν βρέθηκε το αρχείο «%1».", ErrorDetail::Quoted},
    {3027, "Cannot update. Database or object is read-only.",
     "Δεν γίνεται ενημέρωση: η βάση δεδομένων ή το αντικείμενο είναι μόνο για ανάγνωση.", ErrorDetail::Rest},
    {3043, "Disk or network error.", "Σφάλμα δίσκου ή δικτύου.", ErrorDetail::Rest},
    {3044, "'", "Η διαδρομή «%1» δεν είναι έγκυρη.", ErrorDetail::Quoted},
    {3045, "Could not use", "Το αρχείο «%1» χρησιμοποιείται ήδη.", ErrorDetail::Quoted},
    {3049, "Cannot open database",
     "Δεν ανοίγει η βάση δεδομένων «%1». Ίσως δεν είναι βάση δεδομένων του προγράμματος ή το αρχείο είναι "
     "κατεστραμμένο.",
     ErrorDetail::Quoted},
    {3051, "The database engine cannot open the file",
     "Δεν ανοίγει το αρχείο «%1». Το έχει ανοίξει αποκλειστικά άλλος χρήστης ή δεν έχετε δικαίωμα πρόσβασης.",
     ErrorDetail::Quoted},
    {3058, "Index or primary key cannot contain a Null value.",
     "Το ευρετήριο ή το πρωτεύον κλειδί δεν μπορεί να είναι κενό (Null).", ErrorDetail::Rest},
    // A file of another kind lacks a field that a statement or a search names.
    {3061, "Too few parameters. Expected ", "Πολύ λίγες παράμετροι. Αναμένονται ", ErrorDetail::Rest},
    {3070, "The database engine does not recognize",
     "Η μηχανή της βάσης δεδομένων δεν αναγνωρίζει το «%1» ως έγκυρο όνομα πεδίου ή έκφραση.", ErrorDetail::Quoted},
    {3078, "The database engine cannot find the input table or query", "Δεν βρέθηκε ο πίνακας ή το ερώτημα «%1».",
     ErrorDetail::Quoted},
    {3163, "The field is too small to accept the amount of data you attempted to add.",
     "Το πεδίο είναι πολύ μικρό για τα δεδομένα που δόθηκαν.", ErrorDetail::Quoted},
    {3218, "Could not update; currently locked.", "Η ενημέρωση δεν έγινε: τα δεδομένα είναι κλειδωμένα.",
     ErrorDetail::Rest},
    {3260, "Could not update; currently locked by another session of this program.",
     "Η ενημέρωση δεν έγινε: τα δεδομένα είναι κλειδωμένα από άλλη εργασία του προγράμματος.", ErrorDetail::Rest},
    {3265, "Item not found in this collection.", "Το στοιχείο δεν βρέθηκε.", ErrorDetail::Rest},
    {3343, "Unrecognized database format", "Η μορφή της βάσης δεδομένων «%1» δεν αναγνωρίζεται.",
     ErrorDetail::Quoted},
    {3349, "Numeric field overflow.", "Υπερχείλιση αριθμητικού πεδίου.", ErrorDetail::Rest},
    {3421, "Data type conversion error.", "Σφάλμα μετατροπής τύπου δεδομένων.", ErrorDetail::Rest},
};

// One character from the Greek and Coptic block, U+0370 to U+03FF, is enough. The quotes « and »
// lie outside that block and do not count.
bool HasGreekLetter(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x0370 && c.unicode() <= 0x03FF)
            return true;
    return false;
}

} // namespace

// Translates by looking up the number and the start of the description together. A description
// with no fitting row comes back as it was, so the caller has something to show in each case.
QString GreekDescription(int number, const QString& description)
{
    // A text of the program's own is Greek already.
    if (HasGreekLetter(description))
        return description;
    // A linear search is enough here: the table is short and is read when an error is about to be
    // shown.
    for (const ErrorText& t : ErrorTexts) {
        const QString english = QString::fromLatin1(t.english);
        // Both tests are needed. Number 75 has two rows that differ in their text, and the row for
        // 3044 begins with a mere quote, which would fit many descriptions if the number were not
        // compared.
        if (t.number != number || !description.startsWith(english))
            continue;
        QString greek = QString::fromUtf8(t.greek);
        // Keeps what follows the matched start. "File not found: a.txt" under 53 matches 14
        // characters, and the remaining ": a.txt" is put after the Greek text.
        if (t.detail == ErrorDetail::Rest)
            return greek + description.mid(english.size());
        // Some Quoted rows, such as 3022 and 3163, have a complete Greek sentence without %1.
        // Returning here drops the rest of the English text, which would otherwise trail behind
        // the Greek sentence.
        if (!greek.contains(QLatin1String("%1")))
            return greek;
        const qsizetype open = description.indexOf(u'\'');
        // The search for the closing quote starts one past the opening one, or it would find the
        // same quote again. Without an opening quote, close becomes -1 as well, so one test covers
        // both cases.
        const qsizetype close = open < 0 ? -1 : description.indexOf(u'\'', open + 1);
        // No quoted name to insert, so the placeholder goes together with its « » and the blank
        // before it: the text for 3024 then reads "Δεν βρέθηκε το αρχείο." and no bare %1 is
        // shown.
        if (close < 0)
            return greek.replace(QStringLiteral(" «%1»"), QString());
        // Takes the text between the two quotes without the quotes themselves. With open at 20 and
        // close at 26, the five characters from 21 to 25 take the place of %1.
        return greek.arg(description.mid(open + 1, close - open - 1));
    }
    // No row fits: the English description is shown rather than nothing.
    return description;
}

// Unpacks the error for the overload above. An Error made from a number alone carries its standard
// description, so it finds its row too.
QString GreekDescription(const Error& e)
{
    return GreekDescription(e.Number(), e.Description());
}

} // namespace rt
