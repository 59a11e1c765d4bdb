#pragma once

#include <QString>

enum class TSortOrder { None, Ascending, Descending };

// The sort marker of a grid: the field of the marked column and its direction.
struct TSortMarker {
    QString Field;
    TSortOrder Order = TSortOrder::None;

    bool operator==(const TSortMarker&) const = default;
};
