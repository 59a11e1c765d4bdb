#pragma once

#include <QString>

// A file size as a person reads it: "512 байт", "12,5 КБ", "3,2 МБ", "1,1 ГБ" (units of 1024).
QString FileSizeText(qint64 bytes);
