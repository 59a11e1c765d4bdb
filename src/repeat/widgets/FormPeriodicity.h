#pragma once

#include <array>

#include "ui/widgets/FormBase.h"
#include "repeat/PeriodicityRule.h"
#include "repeat/RuleEditing.h"

class QDateEdit;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class TFrameRepeatPage;

// Editor of a job's repeat rule: the kind with its page, the first date and how the series ends.
// Closes with Accepted ("OK"), Rejected ("Отмена") or ResultRemove ("Удалить повторение").
class TFormPeriodicity : public TFormBase {
    Q_OBJECT
public:
    static constexpr int ResultRemove = 2;

    explicit TFormPeriodicity(QWidget* parent = nullptr);

    void SetBaseDate(TDateTime date);
    void SetRule(const TPeriodicityRule& rule);
    TPeriodicityRule GetRule() const;

    void SetKind(int kind);
    void SetEndMode(int mode);
    int Kind() const { return FKind; }
    int EndMode() const { return FEndMode; }

    TFrameRepeatPage* Page(int kind) const { return FPages[kind]; }
    QRadioButton* KindButton(int kind) const { return FKindButtons[kind]; }
    QRadioButton* EndButton(int mode) const { return FEndButtons[mode]; }

    QDateEdit* const DateBegin;
    QSpinBox* const SpinCount;
    // The word after the count, in the form its number asks for ("1 повторения", "5 повторений").
    QLabel* const LabelCount;
    QDateEdit* const DateEnd;
    QPushButton* const ButtonOk;
    QPushButton* const ButtonCancel;
    QPushButton* const ButtonRemove;

private:
    void CloseWith(int result);
    void ShowEndDate(TDateTime date);
    void ShowCalculatedEnd();
    void ShowCountWord();
    void InitPages(TDateTime date);

    std::array<TFrameRepeatPage*, 4> FPages{};
    std::array<QRadioButton*, 4> FKindButtons{};
    std::array<QRadioButton*, 3> FEndButtons{};
    QStackedWidget* FPageStack;
    int FKind = pkDaily;
    int FEndMode = emNoEnd;
    TDateTime FBaseDate = 0;
    bool FShowingEnd = false;
};
