#pragma once

#include <QList>

class QGridLayout;
class QRadioButton;
class QWidget;
class TFrameRepeatPage;

// The two halves of the monthly and yearly pages: a radio button leading a row of controls.

// Puts the widgets of one half on a row of the grid, left to right.
void AddHalf(QGridLayout* layout, int row, const QList<QWidget*>& widgets);
// A change in any control of the half selects its radio button; every change is reported by the page.
void FollowHalf(TFrameRepeatPage* page, QRadioButton* radio, const QList<QWidget*>& controls);
