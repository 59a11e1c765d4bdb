#pragma once

#include <QString>

// The form of a Russian word after a whole number, chosen by the number's last digits:
// "one" after 1, 21, 101 ("1 час", "21 день"), "few" after 2–4, 22–24 ("2 часа"), "many" after
// 0, 5–20, 25–30, 111 ("5 часов", "11 дней"). The sign of the number does not matter.
QString RussianPlural(qint64 count, const QString& one, const QString& few, const QString& many);

// The number and the word after it: "2 часа".
QString RussianCount(qint64 count, const QString& one, const QString& few, const QString& many);
