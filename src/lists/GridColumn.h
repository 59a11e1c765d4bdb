#pragma once

#include <QString>

enum class TFooterKind { None, Sum, Count, Text };

// One column of a list grid. DisplayFormat: "*HH:MM" a duration with hours past 24, "HH:MM" a clock
// time, a date pattern in Qt's notation ("dd.MM.yy"), "0.00" a number with that many decimals,
// empty the value as it is. A "|" in the title splits it into lines.
struct TGridColumn {
    QString Field{};
    QString Title{};
    int Width = 80;
    QString DisplayFormat{};
    bool CheckBox = false;
    // Qt::AlignmentFlag values; left and vertically centred when 0.
    int Alignment = 0;
    bool Visible = true;
    bool Sortable = true;
    TFooterKind Footer = TFooterKind::None;
    QString FooterText{};
    // Footer of a sum in another format than the cells; DisplayFormat when empty.
    QString FooterFormat{};
};
