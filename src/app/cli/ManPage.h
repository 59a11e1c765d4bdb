#pragma once

#include <QString>

// The manual page zaro(1) in roff, written from the same table as `zaro --help`.
class TManPage {
public:
    static QString Text();
    // Text made safe for roff: backslashes, minus signs and a leading dot or quote.
    static QString Escape(const QString& text);
};
