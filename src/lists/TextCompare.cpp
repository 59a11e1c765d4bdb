/*
 * Folds text to lower case with ё merged into е, then tests a cell against an already folded
 * wanted text by prefix, equality or containment.
 */
#include "lists/TextCompare.h"

QString TTextCompare::Fold(const QString& text) {
    QString folded = text.toLower();
    folded.replace(QChar(0x0451), QChar(0x0435));  // ё → е
    return folded;
}

bool TTextCompare::Matches(const QString& cell, const QString& foldedWanted, TTextMatch match) {
    const QString folded = Fold(cell);
    switch (match) {
        case TTextMatch::Start:
            return folded.startsWith(foldedWanted);
        case TTextMatch::Whole:
            return folded == foldedWanted;
        case TTextMatch::Part:
            // Part leaves the switch and reaches the containment test below.
            break;
    }
    return folded.contains(foldedWanted);
}
