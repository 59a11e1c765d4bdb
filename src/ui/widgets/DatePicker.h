#pragma once

class QDateEdit;
class QWidget;

// A date field with a calendar to drop down, "dd.MM.yyyy", whose typed digits count once the date
// is complete (Enter or leaving the field), not at every key.
QDateEdit* NewDatePicker(QWidget* parent);
