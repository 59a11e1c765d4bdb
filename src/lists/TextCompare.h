#pragma once

#include <QString>

// How a cell's text has to agree with the text looked for.
enum class TTextMatch { Start, Part, Whole };

// Compares the texts of list cells as a person reads them: letter case ignored, Russian included,
// and "ё" taken for "е".
class TTextCompare {
public:
    // The text in the form compared.
    static QString Fold(const QString& text);
    // Whether the cell's text agrees with the wanted one, given already folded.
    static bool Matches(const QString& cell, const QString& foldedWanted, TTextMatch match);
};
